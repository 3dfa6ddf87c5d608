/*
 * Checks how model files are found under the root folders, kept in a cache and loaded in the
 * background. The cache turns a resource path into a file, loads it once and returns the same
 * object afterwards. The background loader sits on top of a cache: a request starts a load, status
 * reports on it, and take hands the model over and puts it in the cache. Small one-node models
 * written to temporary folders tell the tests by name which file was read.
 */
#include "engine/render/resource_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render/background_loader.h"
#include "engine/render/gltf_loader.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// Makes the smallest useful model, a single triangle on one node. The node's name is what later
// shows which file a load came from.
ModelData one_box(const std::string& name) {
  ModelData m;
  ModelSurface s;
  s.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  s.indices = {0, 1, 2};
  m.meshes.push_back({name + "Mesh", {s}});
  m.nodes.push_back({name, glm::mat4(1.0f), 0, -1, {}});
  m.roots = {0};
  return m;
}

// A resource folder with two good models and one damaged file.
struct Package {
  TempDir dir;
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  Package() {
    EXPECT_TRUE(save_glb(one_box("Road"), dir / "assets/kit/road.glb"));
    EXPECT_TRUE(save_glb(one_box("Lamp"), dir / "assets/kit/lamp.glb"));
    write_text(dir / "assets/kit/broken.glb", "not a model");
  }
};

TEST(ResourceCache, LooksInItsRootsInOrderAndRefusesPathsOutOfThem) {
  Package pkg;
  TempDir first;
  ASSERT_TRUE(save_glb(one_box("Front"), first / "assets/kit/road.glb"));
  // Order matters: road.glb exists under both roots and the first must win, while lamp.glb is
  // found only by going on to the second.
  ResourceCache cache(std::vector<std::filesystem::path>{first.path(), pkg.dir.path()});
  EXPECT_EQ(*cache.resolve("res://assets/kit/road.glb"), first / "assets/kit/road.glb");
  EXPECT_EQ(*cache.resolve("assets/kit/lamp.glb"), pkg.dir / "assets/kit/lamp.glb");
  // The path would end at a real file inside the root, yet any ".." in it is enough for a refusal.
  EXPECT_FALSE(cache.resolve("assets/kit/../kit/lamp.glb"));
  // An absolute path is refused too, even when it points into a root.
  EXPECT_FALSE(cache.resolve((pkg.dir / "assets/kit/lamp.glb").string()));
  EXPECT_EQ(cache.load_model("assets/kit/road.glb")->nodes.at(0).name, "Front");
}

TEST(ResourceCache, ExistsLoadsOnceAndDoesNotRememberFailures) {
  Package pkg;
  ResourceCache cache(pkg.dir.path());
  EXPECT_TRUE(cache.exists("assets/kit/road.glb"));
  EXPECT_TRUE(cache.exists("res://assets/kit/road.glb"));
  EXPECT_FALSE(cache.exists("assets/kit/missing.glb"));
  EXPECT_FALSE(cache.exists("assets/kit"));  // a folder is not a resource

  // cached_model only looks and does not load, so it finds nothing before the first load_model.
  EXPECT_FALSE(cache.cached_model("assets/kit/road.glb"));
  auto road = cache.load_model("assets/kit/road.glb");
  ASSERT_TRUE(road);
  EXPECT_EQ(road->nodes.at(0).name, "Road");
  EXPECT_EQ(cache.load_model("res://assets/kit/road.glb"), road);  // the same loaded model
  EXPECT_EQ(cache.cached_model("assets/kit/road.glb"), road);

  std::string error;
  EXPECT_FALSE(cache.load_model("assets/kit/broken.glb", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(cache.load_model("assets/kit/missing.glb", &error));
  // Only the road counts. The damaged and missing files leave no entry, which is why the next
  // lookup goes back to the disk.
  EXPECT_EQ(cache.model_count(), 1u);
  // A file that appears later is found.
  ASSERT_TRUE(save_glb(one_box("Late"), pkg.dir / "assets/kit/missing.glb"));
  EXPECT_TRUE(cache.load_model("assets/kit/missing.glb"));
  cache.clear();
  EXPECT_FALSE(cache.cached_model("assets/kit/road.glb"));
}

// Polls about once a millisecond and gives up after 2000 tries. It then returns IN_PROGRESS, so a
// stuck load fails the caller's check and does not hang the test.
BackgroundLoadStatus wait_while_loading(const BackgroundLoader& loader, const std::string& path) {
  BackgroundLoadStatus s = loader.status(path);
  for (int i = 0; i < 2000 && s == BackgroundLoadStatus::IN_PROGRESS; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s = loader.status(path);
  }
  return s;
}

TEST(BackgroundLoader, LoadsOnAThreadAndHandsOverOnTheCaller) {
  // The same expectations run with one worker thread and with none, so callers can rely on the
  // same results in both modes.
  for (int threads : {1, 0}) {
    SCOPED_TRACE(threads ? "threaded" : "plain");
    Package pkg;
    ResourceCache cache(pkg.dir.path());
    // The loader works through the cache, so it is declared after it and destroyed before it.
    BackgroundLoader loader(cache, threads);
    EXPECT_EQ(loader.threaded(), threads > 0);

    // A request that cannot be resolved is turned down at once and leaves no entry, so it does not
    // add to the count below.
    EXPECT_FALSE(loader.request("assets/kit/missing.glb"));
    EXPECT_FALSE(loader.request("../outside.glb"));
    EXPECT_EQ(loader.status("assets/kit/missing.glb"), BackgroundLoadStatus::INVALID_RESOURCE);

    ASSERT_TRUE(loader.request("assets/kit/road.glb"));
    ASSERT_TRUE(loader.request("res://assets/kit/road.glb"));  // already requested
    // Accepted because the file exists; its contents are only found to be bad during the load,
    // which then ends in FAILED.
    ASSERT_TRUE(loader.request("assets/kit/broken.glb"));
    EXPECT_EQ(loader.request_count(), 2u);
    // Without a worker nothing runs in between, so the load must be finished by the first status
    // call.
    if (threads == 0) {
      float progress = 0.0f;
      EXPECT_EQ(loader.status("assets/kit/road.glb", &progress), BackgroundLoadStatus::LOADED);
      EXPECT_FLOAT_EQ(progress, 1.0f);
    }
    EXPECT_EQ(wait_while_loading(loader, "assets/kit/road.glb"), BackgroundLoadStatus::LOADED);
    EXPECT_EQ(wait_while_loading(loader, "assets/kit/broken.glb"), BackgroundLoadStatus::FAILED);
    EXPECT_FALSE(cache.cached_model("assets/kit/road.glb"));  // not until it is taken

    auto road = loader.take("assets/kit/road.glb");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->nodes.at(0).name, "Road");
    EXPECT_EQ(cache.cached_model("assets/kit/road.glb"), road);
    // Taking a model removes its request, so the path is unknown to the loader again although the
    // cache now holds it.
    EXPECT_EQ(loader.status("assets/kit/road.glb"), BackgroundLoadStatus::INVALID_RESOURCE);

    std::string error;
    // Taking a failed load returns nothing but still drops the request, which brings the count
    // from 1 to 0.
    EXPECT_FALSE(loader.take("assets/kit/broken.glb", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(loader.request_count(), 0u);

    // A model already in the cache is handed over without reading the file again.
    ASSERT_TRUE(loader.request("assets/kit/road.glb"));
    // No waiting here, even with a worker thread: a cached model must be ready straight after the
    // request.
    EXPECT_EQ(loader.status("assets/kit/road.glb"), BackgroundLoadStatus::LOADED);
    EXPECT_EQ(loader.take("assets/kit/road.glb"), road);
  }
}

TEST(BackgroundLoader, TakeWaitsForALoadStillUnderWayAndShutdownIsClean) {
  Package pkg;
  ResourceCache cache(pkg.dir.path());
  {
    BackgroundLoader loader(cache, 2);
    ASSERT_TRUE(loader.request("assets/kit/road.glb"));
    ASSERT_TRUE(loader.request("assets/kit/lamp.glb"));
    // Taken without polling, so take itself has to wait if a worker is still reading the file.
    auto lamp = loader.take("assets/kit/lamp.glb");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->nodes.at(0).name, "Lamp");
    // The road request is left untaken; destroying the loader must not hang or crash.
  }
  // Reaching this line is the result being tested: the loader's destructor has returned with the
  // road never taken.
  SUCCEED();
}

}  // namespace
}  // namespace velmor
