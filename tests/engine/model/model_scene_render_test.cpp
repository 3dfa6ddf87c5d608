// A model file drawn by the renderer: vertex colours show, named materials keep their colour,
// and copies of one model draw as one instanced group per surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/sdl_platform.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/renderer3d.h"
#include "engine/render/resource_cache.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// Two unit quads facing +z: the left one vertex-coloured red, the right one a plain green material.
ModelData two_quads() {
  // The quads are 1 wide and centred at x = -0.6 and 0.6, so they cover -1.1 to -0.1 and 0.1 to
  // 1.1 with a gap between them.
  ModelData m;
  ModelMaterial paint;
  paint.name = "Kit_Paint";
  ModelMaterial green;
  green.name = "Signal_Green";
  green.base_color = {0.0f, 1.0f, 0.0f, 1.0f};
  m.materials = {paint, green};
  auto quad = [](int material, bool colored) {
    ModelSurface s;
    s.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    s.normals.assign(4, glm::vec3(0, 0, 1));
    // Without this the colour list stays empty and the quad can show only its material's base
    // colour.
    if (colored) s.colors.assign(4, glm::vec4(1, 0, 0, 1));
    s.indices = {0, 1, 2, 0, 2, 3};
    s.material = material;
    return s;
  };
  m.meshes = {{"PaintQuad", {quad(0, true)}}, {"GreenQuad", {quad(1, false)}}};
  m.nodes = {{"Left", glm::translate(glm::mat4(1.0f), glm::vec3(-0.6f, 0, 0)), 0, -1, {}},
             {"Right", glm::translate(glm::mat4(1.0f), glm::vec3(0.6f, 0, 0)), 1, -1, {}}};
  m.roots = {0, 1};
  return m;
}

TEST(ModelSceneRender, VertexColoursAndMaterialsShowAndCopiesShareDraws) {
  // SDL picks its video driver when video starts, so this must come before platform.init. The
  // offscreen driver lets the test run without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPlatform platform;
  PlatformConfig config;
  config.hidden = true;
  config.vsync = false;
  config.window_size = {64, 64};
  std::string error;
  ASSERT_TRUE(platform.init(config, &error)) << error;
  {
    // The inner scope destroys the cache, renderer and target before platform.shutdown, while the
    // GL device they use still exists.
    TempDir dir;
    ASSERT_TRUE(save_glb(two_quads(), dir / "assets/quads.glb", &error)) << error;
    ResourceCache cache(dir.path());
    auto scene = cache.load_scene("assets/quads.glb", &error);
    ASSERT_TRUE(scene) << error;

    GlDevice* device = platform.gl_device();
    Renderer3D renderer(*device);
    GlRenderTarget target(160, 80);
    device->bind_target(&target);
    Node world("World");
    auto env = std::make_shared<Environment>();
    env->background = BackgroundMode::COLOR;
    // A blue background makes a missed quad visible: both samples below require little blue.
    env->background_color = Color(0, 0, 1);
    env->ambient_color = Color(1, 1, 1);
    // No light node is added, so the white ambient light at full energy is what makes the quads
    // visible.
    env->ambient_energy = 1.0f;
    world.make_child<WorldEnvironment>("Env")->environment = env;
    auto* camera = world.make_child<Camera3D>("Camera");
    camera->set_orthogonal(1.5f, 0.1f, 50.0f);
    camera->look_at_from_position({0, 0, 10}, {0, 0, 0});
    world.add_child(scene->instantiate("First"));

    ASSERT_TRUE(renderer.render(&world));
    Image img = renderer.capture();
    // Thirty pixels either side of the centre clears the gap and lands inside one quad each.
    Color left = img.pixel(img.width() / 2 - 30, img.height() / 2);
    Color right = img.pixel(img.width() / 2 + 30, img.height() / 2);
    EXPECT_GT(left.r, 0.5f);
    EXPECT_LT(left.g, 0.2f);
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.g, 0.5f);
    EXPECT_LT(right.r, 0.2f);
    EXPECT_LT(right.b, 0.2f);
    // Taken with a single copy, this is the baseline the ten-copy render must not exceed.
    int draws_one = renderer.stats().draw_calls;

    // Nine more copies, behind the first: still one draw per model surface.
    for (int i = 0; i < 9; ++i) {
      auto copy = scene->instantiate("Copy");
      // The position is set first because the next line moves the node into the world and leaves
      // copy empty. The copies sit at z = -1 to -9, at most 19 units from the camera and inside
      // its far limit of 50.
      copy->set_position({0, 0, -1.0f - i});
      world.add_child(std::move(copy));
    }
    ASSERT_TRUE(renderer.render(&world));
    EXPECT_EQ(renderer.stats().draw_calls, draws_one);
    // Ten copies of a model with two surfaces make 20 instances.
    EXPECT_EQ(renderer.stats().instances, 20);
    // The target is a local about to be destroyed, so the device must let go of its pointer first.
    device->bind_target(nullptr);
  }
  platform.shutdown();
}

}  // namespace
}  // namespace velmor
