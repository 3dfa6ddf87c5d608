// The software profile's savings drawn for real: a kept 3D picture is drawn again exactly when
// something in it changed, and the 3D view drawn small and stretched onto the window through
// the edge-smoothing pass still shows the picture a full-resolution pass shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer3d.h"
#include "engine/render/scene_pass.h"
#include "engine/render/texture.h"
#include "offscreen_gl_test.h"

namespace velmor {
namespace {

constexpr int SIZE = 96;

class ScenePassTest : public testing::OffscreenGlTest {
 protected:
  void SetUp() override {
    device = gl_device();
    ASSERT_NE(device, nullptr);
    sun = world.make_child<DirectionalLight3D>("Sun");
    sun->set_rotation_degrees({-50, 20, 0});
    sun->shadow_enabled = true;
    env->background = BackgroundMode::COLOR;
    env->background_color = Color(0.2f, 0.3f, 0.8f);
    env->ambient_color = Color(1, 1, 1);
    env->ambient_energy = 0.3f;
    world.make_child<WorldEnvironment>("Env")->environment = env;
    auto* still = world.make_child<Node3D>("Still");
    still->set_motion_hint(MotionHint::STATIC);
    still->make_child<MeshInstance3D>(
        "Ground", primitives::make_mesh(primitives::plane({20, 20}),
                                        StandardMaterial::make(Color(0.9f, 0.9f, 0.9f))));
    block_material = StandardMaterial::make(Color(0.8f, 0.2f, 0.1f));
    block = still->make_child<MeshInstance3D>(
        "Block", primitives::make_mesh(primitives::box({2, 2, 2}), block_material));
    block->set_position({0, 1, 0});
    block->set_rotation_degrees({0, 30, 0});
    Image checks(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x)
        checks.set_pixel(x, y, (x + y) % 2 ? Color(1, 1, 1) : Color(0, 0, 0));
    }
    poster_texture = Texture2D::from_image(checks);
    auto poster_material = StandardMaterial::make(Color(1, 1, 1));
    poster_material->albedo_texture = poster_texture;
    poster = world.make_child<MeshInstance3D>(
        "Poster", primitives::make_mesh(primitives::plane({3, 3}), poster_material));
    poster->set_position({-4, 0.05f, 3});
    camera = world.make_child<Camera3D>("Camera");
    camera->set_orthogonal(14.0f, 0.1f, 60.0f);
    camera->look_at_from_position({0, 12, 12}, {0, 0, 0}, {0, 1, 0});
  }

  static float mean_difference(const Image& a, const Image& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        Color d = a.pixel(x, y) - b.pixel(x, y);
        sum += (std::fabs(d.r) + std::fabs(d.g) + std::fabs(d.b)) / 3.0;
      }
    }
    return float(sum / (a.width() * a.height()));
  }

  Node world{"World"};
  std::shared_ptr<Environment> env = std::make_shared<Environment>();
  DirectionalLight3D* sun = nullptr;
  MeshInstance3D* block = nullptr;
  MeshInstance3D* poster = nullptr;
  std::shared_ptr<StandardMaterial> block_material;
  std::shared_ptr<Texture2D> poster_texture;
  Camera3D* camera = nullptr;
  GlDevice* device = nullptr;
};

TEST_F(ScenePassTest, AKeptPictureIsDrawnAgainExactlyWhenSomethingInItChanged) {
  GlRenderTarget kept(SIZE, SIZE);
  Renderer3D renderer(*device);
  renderer.set_msaa_samples(0);
  renderer.keep_unchanged_in(&kept);
  auto draw = [&] {
    EXPECT_TRUE(renderer.render(&world, camera, nullptr, &kept));
    device->bind_target(&kept);
    return renderer.capture();
  };
  draw();
  EXPECT_FALSE(renderer.stats().unchanged);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  const Step steps[] = {
      {"nothing changes", [] {}, false},
      {"still nothing", [] {}, false},
      {"the block moves",
       [&] {
         block->set_position({1, 1, 0});
       },
       true},
      {"the block's colour changes", [&] { block_material->albedo = Color(0.1f, 0.7f, 0.2f); },
       true},
      {"the poster's picture changes",
       [&] {
         Image plain(4, 4);
         for (int y = 0; y < 4; ++y) {
           for (int x = 0; x < 4; ++x) plain.set_pixel(x, y, Color(1, 0.8f, 0));
         }
         poster_texture->set_image(plain);
       },
       true},
      {"the ambient light changes", [&] { env->ambient_energy = 0.6f; }, true},
      {"the sun turns",
       [&] {
         sun->set_rotation_degrees({-50, 60, 0});
       },
       true},
      {"the camera moves",
       [&] {
         camera->look_at_from_position({1, 12, 12}, {1, 0, 0}, {0, 1, 0});
       },
       true},
      {"the poster is hidden", [&] { poster->set_visible(false); }, true},
      {"and nothing after that", [] {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Image picture = draw();
    EXPECT_EQ(renderer.stats().unchanged, !step.drawn);
    if (!step.drawn) {
      EXPECT_EQ(renderer.stats().draw_calls, 0);
    }
    // Kept or drawn, the target holds what a renderer of its own draws now.
    GlRenderTarget other(SIZE, SIZE);
    Renderer3D fresh(*device);
    fresh.set_msaa_samples(0);
    ASSERT_TRUE(fresh.render(&world, camera, nullptr, &other));
    device->bind_target(&other);
    EXPECT_LE(mean_difference(picture, fresh.capture()), 0.5f / 255.0f);
  }
  // Any other target is drawn every time.
  GlRenderTarget elsewhere(SIZE, SIZE);
  renderer.render(&world, camera, nullptr, &elsewhere);
  renderer.render(&world, camera, nullptr, &elsewhere);
  EXPECT_FALSE(renderer.stats().unchanged);
  device->bind_target(nullptr);
}

// The still layer is the same picture drawn with less: a car driving past the block (its shadow
// falling on the still ground and block, the block's on it), a still surface that changes, a
// camera that moves and stops again all come out as a renderer without the layer draws them.
TEST_F(ScenePassTest, AKeptStillLayerDrawsWhatAFullDrawingDraws) {
  auto car = world.make_child<MeshInstance3D>(
      "Car", primitives::make_mesh(primitives::box({1.2f, 1.0f, 0.8f}),
                                   StandardMaterial::make(Color(0.1f, 0.4f, 0.9f))));
  auto make = [&](bool keep_still) {
    auto r = std::make_unique<Renderer3D>(*device);
    r->set_msaa_samples(0);
    r->set_shadow_atlas_size(RenderProfile::SOFTWARE_SHADOW_ATLAS);
    r->set_shadows_around_still_casters(true);
    r->set_keep_still_layer(keep_still);
    return r;
  };
  std::unique_ptr<Renderer3D> layered = make(true), plain = make(false);
  GlRenderTarget kept(SIZE, SIZE), full(SIZE, SIZE);
  layered->keep_unchanged_in(&kept);
  auto capture = [&](Renderer3D& r, GlRenderTarget& t) {
    EXPECT_TRUE(r.render(&world, camera, nullptr, &t));
    device->bind_target(&t);
    return r.capture();
  };
  int kept_frames = 0;
  size_t layered_vertices = 0, plain_vertices = 0;
  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    car->set_position({-6.0f + 0.5f * float(frame), 0.5f, 1.5f});
    if (frame == 10) block_material->albedo = Color(0.2f, 0.8f, 0.3f);
    if (frame == 15) camera->look_at_from_position({2, 12, 11}, {1, 0, 0}, {0, 1, 0});
    const Image a = capture(*layered, kept);
    const RenderStats stats = layered->stats();
    const Image b = capture(*plain, full);
    float worst = 0.0f;
    for (int y = 0; y < SIZE; ++y) {
      for (int x = 0; x < SIZE; ++x) {
        const Color d = a.pixel(x, y) - b.pixel(x, y);
        worst = std::max({worst, std::fabs(d.r), std::fabs(d.g), std::fabs(d.b)});
      }
    }
    EXPECT_LE(worst, 1.0f / 255.0f);
    if (stats.still_layer_kept) {
      ++kept_frames;
      layered_vertices += stats.vertices;
      plain_vertices += plain->stats().vertices;
    }
  }
  // Kept from the second still frame on, except right after the block and the camera changed.
  EXPECT_GE(kept_frames, 16);
  EXPECT_LT(layered_vertices, plain_vertices);
  device->bind_target(nullptr);
}

TEST_F(ScenePassTest, TheSoftwareProfileDrawsTheViewSmallAndStretchesItOntoTheWindow) {
  const glm::ivec2 window(SIZE * 2, SIZE * 2);
  GlRenderTarget full(window.x, window.y), stretched(window.x, window.y);
  int overlays = 0;
  glm::ivec2 overlay_size(0);
  auto frame = [&](const RenderProfile& profile, ScenePass& pass, Renderer3D& renderer,
                   GlRenderTarget& into) {
    device->bind_target(&into);
    const bool drew = pass.draw(
        *device, renderer, profile, window,
        [&](GlRenderTarget* t) { return renderer.render(&world, camera, nullptr, t); },
        [&](glm::ivec2 size) {
          ++overlays;
          overlay_size = size;
        });
    EXPECT_TRUE(drew);
    EXPECT_EQ(device->bound_target(), &into);
    return renderer.capture();
  };
  ScenePass gpu_pass, soft_pass;
  Renderer3D gpu(*device), soft(*device);
  const RenderProfile hardware = RenderProfile::for_renderer("", "hardware");
  const RenderProfile software = RenderProfile::for_renderer("", "software");
  gpu.set_msaa_samples(hardware.msaa_samples);
  soft.set_msaa_samples(software.msaa_samples);
  soft.set_shadow_atlas_size(software.shadow_atlas_size);

  Image sharp = frame(hardware, gpu_pass, gpu, full);
  EXPECT_EQ(overlay_size, window) << "a GPU's overlays go straight onto the window";
  EXPECT_EQ(gpu_pass.view_size(), glm::ivec2(0));

  Image soft_picture = frame(software, soft_pass, soft, stretched);
  const glm::ivec2 small(int(std::round(window.x * software.resolution_scale)),
                         int(std::round(window.y * software.resolution_scale)));
  EXPECT_EQ(soft_pass.view_size(), small);
  EXPECT_EQ(overlay_size, window) << "the overlays are drawn at the window's resolution";
  EXPECT_EQ(overlays, 2);
  EXPECT_LE(mean_difference(sharp, soft_picture), 6.0f / 255.0f);

  // The next frame keeps the small view, yet the overlays are drawn again and the window gets the
  // same picture.
  Image again = frame(software, soft_pass, soft, stretched);
  EXPECT_TRUE(soft.stats().unchanged);
  EXPECT_EQ(overlays, 3);
  EXPECT_LE(mean_difference(soft_picture, again), 0.5f / 255.0f);

  // Nothing to draw through (no camera, say) puts nothing on the window.
  Node empty("Empty");
  device->bind_target(&stretched);
  EXPECT_FALSE(soft_pass.draw(
      *device, soft, software, window,
      [&](GlRenderTarget* t) { return soft.render(&empty, nullptr, nullptr, t); },
      [](glm::ivec2) {}));
  EXPECT_EQ(device->bound_target(), &stretched);
  soft_pass.release(&soft);
  device->bind_target(nullptr);
}

TEST_F(ScenePassTest, ADrawnOnlyMeshKeepsItsVerticesOnTheGpuAlone) {
  auto merged = std::make_shared<Mesh>();
  merged->add_surface(primitives::box({1, 3, 1}), StandardMaterial::make(Color(0.2f, 0.2f, 0.9f)));
  merged->set_drawn_only(true);
  auto* tower = world.make_child<MeshInstance3D>("Tower", merged);
  tower->set_position({3, 1.5f, -2});
  GlRenderTarget target(SIZE, SIZE);
  auto draw = [&](Renderer3D& r) {
    EXPECT_TRUE(r.render(&world, camera, nullptr, &target));
    device->bind_target(&target);
    return r.capture();
  };

  // A renderer that is not told to keeps the arrays: another one may still need them.
  Renderer3D plain(*device);
  plain.set_msaa_samples(0);
  const Image before = draw(plain);
  EXPECT_FALSE(merged->arrays_released());

  Renderer3D game(*device);
  game.set_msaa_samples(0);
  game.set_release_drawn_only_meshes(true);
  EXPECT_LE(mean_difference(draw(game), before), 0.5f / 255.0f);
  EXPECT_TRUE(merged->arrays_released());
  EXPECT_TRUE(merged->surface(0).arrays.positions.empty());
  EXPECT_TRUE(merged->aabb().valid);
  // Frames without it long past the eviction of unused copies, then it shows again as it was.
  tower->hide();
  for (int i = 0; i < 700; ++i) game.render(&world, camera, nullptr, &target);
  tower->show();
  EXPECT_LE(mean_difference(draw(game), before), 0.5f / 255.0f);
  // A renderer that never had it draws the rest of the world and skips it, without failing.
  Renderer3D late(*device);
  late.set_msaa_samples(0);
  draw(late);
  device->bind_target(nullptr);
}

}  // namespace
}  // namespace velmor
