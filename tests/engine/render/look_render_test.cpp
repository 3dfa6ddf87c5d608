// How the renderer lights a scene: shadows from the first frame with soft edges and lit shade,
// multisampled edges, still shadows kept across frames without changing the picture, light
// energies and exponential fog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer3d.h"
#include "offscreen_gl_test.h"

namespace velmor {
namespace {

constexpr int SIZE = 128;

class LookTest : public testing::OffscreenGlTest {
 protected:
  void SetUp() override {
    device = gl_device();
    ASSERT_NE(device, nullptr);
    target = std::make_unique<GlRenderTarget>(SIZE, SIZE);
  }
  void TearDown() override {
    if (device) device->bind_target(nullptr);
    target.reset();
  }

  // A white ground under a block, lit by a low sun from the south, seen from straight above with
  // north up: the block's shadow falls north of it.
  struct Scene {
    std::unique_ptr<Node> world = std::make_unique<Node>("World");
    std::shared_ptr<Environment> env = std::make_shared<Environment>();
    Node3D* still = nullptr;
    MeshInstance3D* block = nullptr;
    MeshInstance3D* car = nullptr;
    Camera3D* camera = nullptr;
    DirectionalLight3D* sun = nullptr;
  };
  Scene make_scene() {
    Scene s;
    s.env->background = BackgroundMode::COLOR;
    s.env->background_color = Color(0, 0, 1);
    s.env->ambient_color = Color(1, 1, 1);
    s.env->ambient_energy = 0.3f;
    s.world->make_child<WorldEnvironment>("Env")->environment = s.env;
    s.sun = s.world->make_child<DirectionalLight3D>("Sun");
    s.sun->set_rotation_degrees({-45, 0, 0});  // shining north and down
    s.sun->energy = 0.6f;
    s.sun->shadow_enabled = true;
    s.sun->shadow_splits = 1;
    s.sun->shadow_max_distance = 30.0f;
    s.still = s.world->make_child<Node3D>("Still");
    s.still->set_motion_hint(MotionHint::STATIC);
    auto white = StandardMaterial::make(Color(1, 1, 1));
    s.still->make_child<MeshInstance3D>("Ground",
                                        primitives::make_mesh(primitives::plane({20, 20}), white));
    s.block = s.still->make_child<MeshInstance3D>(
        "Block", primitives::make_mesh(primitives::box({2, 2, 2}), white));
    s.block->set_position({0, 1, 0});
    s.car = s.world->make_child<MeshInstance3D>(
        "Car", primitives::make_mesh(primitives::box({1, 1, 1}), white));
    s.car->set_motion_hint(MotionHint::MOVING);
    s.car->set_position({4, 0.5f, 3});
    s.camera = s.world->make_child<Camera3D>("Camera");
    s.camera->set_orthogonal(16.0f, 0.1f, 50.0f);
    s.camera->look_at_from_position({0, 20, 0}, {0, 0, 0}, {0, 0, -1});
    return s;
  }
  Image render(Renderer3D& r, Scene& s) {
    device->bind_target(target.get());
    r.render(s.world.get(), s.camera);
    return r.capture();
  }
  glm::ivec2 pixel_of(const Scene& s, glm::vec3 world) {
    glm::vec2 p = s.camera->unproject_position(world, glm::vec2(SIZE));
    return {int(p.x), int(p.y)};
  }
  float luminance_at(const Image& img, const Scene& s, glm::vec3 world) {
    glm::ivec2 p = pixel_of(s, world);
    return img.pixel(p.x, p.y).luminance();
  }
  static float max_difference(const Image& a, const Image& b) {
    float worst = 0.0f;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        Color d = a.pixel(x, y) - b.pixel(x, y);
        worst = std::max({worst, std::fabs(d.r), std::fabs(d.g), std::fabs(d.b)});
      }
    }
    return worst;
  }

  GlDevice* device = nullptr;
  std::unique_ptr<GlRenderTarget> target;
};

TEST_F(LookTest, TheFirstFrameHasShadowsWithSoftEdgesAndLitShade) {
  Scene s = make_scene();
  Renderer3D renderer(*device);
  renderer.set_msaa_samples(0);
  renderer.set_shadow_atlas_size(256);  // coarse texels, so the edge spans pixels
  Image img = render(renderer, s);      // a fresh renderer: everything is made this frame
  const float shade = luminance_at(img, s, {0, 0, -2.0f});
  const float lit = luminance_at(img, s, {0, 0, 4});
  EXPECT_LT(shade, lit * 0.8f) << "no shadow north of the block";
  EXPECT_GT(shade, 0.25f) << "the shade is lit by the ambient light";
  // Across the shadow's side edge the light changes over several pixels, not in one step.
  int between = 0;
  const glm::ivec2 from = pixel_of(s, {0.5f, 0, -2.5f}), to = pixel_of(s, {2.5f, 0, -2.5f});
  for (int x = from.x; x <= to.x; ++x) {
    float l = img.pixel(x, from.y).luminance();
    if (l > shade + (lit - shade) * 0.15f && l < lit - (lit - shade) * 0.15f) ++between;
  }
  EXPECT_GE(between, 2) << "a hard shadow edge";
}

TEST_F(LookTest, MultisamplingSmoothsEdgesAndCanBeTurnedOff) {
  Scene s = make_scene();
  s.block->set_rotation_degrees({0, 30, 0});  // slanted edges against the ground
  // A black block on white ground, unlit, so every pixel is one or the other but at the edges.
  auto paint = [](Color c) {
    auto m = StandardMaterial::make(c);
    m->unshaded = true;
    return m;
  };
  s.block->material_override = paint(Color(0, 0, 0));
  static_cast<MeshInstance3D*>(s.still->find_child("Ground"))->material_override =
      paint(Color(1, 1, 1));
  auto count_blended = [&](int samples) {
    Renderer3D renderer(*device);
    renderer.set_msaa_samples(samples);
    Image img = render(renderer, s);
    EXPECT_EQ(renderer.msaa_samples_used(),
              samples > 1 ? std::min(samples, device->max_samples()) : 0);
    // Along the block's outline anti-aliased pixels fall strictly between black and white.
    int blended = 0;
    for (int y = 0; y < SIZE; ++y) {
      for (int x = 0; x < SIZE; ++x) {
        float l = img.pixel(x, y).luminance();
        if (l > 0.15f && l < 0.85f) ++blended;
      }
    }
    return blended;
  };
  if (device->max_samples() < 4) GTEST_SKIP() << "this GL cannot multisample 4 times";
  int with = count_blended(4), without = count_blended(0);
  EXPECT_EQ(without, 0);
  EXPECT_GT(with, 25);  // the outline is about 64 pixels around
}

TEST_F(LookTest, StillShadowsAreKeptButThePictureIsTheSameAsDrawnAfresh) {
  Scene s = make_scene();
  Renderer3D kept(*device);
  render(kept, s);
  EXPECT_EQ(kept.stats().shadow_still_redraws, 1);
  struct Step {
    const char* what;
    std::function<void()> change;
    int redraws;
  };
  const Step steps[] = {
      {"nothing changes", [] {}, 0},
      {"the car drives",
       [&] {
         s.car->set_position({-3, 0.5f, -1});
       },
       0},
      {"the car drives on",
       [&] {
         s.car->set_position({-3, 0.5f, -4});
       },
       0},
      {"the block moves",
       [&] {
         s.block->set_position({1, 1, 0});
       },
       1},
      {"the sun turns",
       [&] {
         s.sun->set_rotation_degrees({-45, 20, 0});
       },
       1},
      {"the car leaves", [&] { s.car->set_visible(false); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Image reused = render(kept, s);
    EXPECT_EQ(kept.stats().shadow_still_redraws, step.redraws);
    Renderer3D fresh(*device);
    Image drawn = render(fresh, s);
    EXPECT_LE(max_difference(reused, drawn), 2.0f / 255.0f);
  }
}

// Moving casters go into all four cascades in one call per mesh; their shadows must be the ones
// the same casters leave when they stand still (drawn cascade by cascade), with nothing spilling
// into a neighbouring cascade's quarter of the atlas.
TEST_F(LookTest, MovingCastersShadowEveryCascadeAsStillOnesDoInOneCallEach) {
  auto make = [&](MotionHint hint) {
    Scene s = make_scene();
    s.sun->shadow_splits = 4;
    s.sun->shadow_max_distance = 40.0f;
    s.sun->set_rotation_degrees({-40, 30, 0});
    s.car->set_visible(false);
    static_cast<MeshInstance3D*>(s.still->find_child("Ground"))
        ->set_scale({3, 1, 3});  // out to the last cascade
    Node3D* casters = s.world->make_child<Node3D>("Casters");
    casters->set_motion_hint(hint);
    auto white = StandardMaterial::make(Color(1, 1, 1));
    // A wall running from near the camera to far away crosses every cascade's edges.
    auto wall = casters->make_child<MeshInstance3D>(
        "Wall", primitives::make_mesh(primitives::box({0.6f, 2, 34}), white));
    wall->set_position({-2, 1, -12});
    auto post = primitives::make_mesh(primitives::box({0.8f, 3, 0.8f}), white);
    for (int i = 0; i < 4; ++i) {
      auto p = casters->make_child<MeshInstance3D>("Post" + std::to_string(i), post);
      p->set_position({2.0f + i, 1.5f, 2.0f - 8.0f * i});
    }
    s.camera->set_perspective(60.0f, 0.1f, 60.0f);
    s.camera->look_at_from_position({0, 4, 7}, {0, 0, -10}, {0, 1, 0});
    return s;
  };
  Scene still = make(MotionHint::STATIC), moving = make(MotionHint::MOVING);
  Renderer3D a(*device), b(*device);
  a.set_msaa_samples(0);
  b.set_msaa_samples(0);
  Image f1 = render(a, still);
  Image f2 = render(b, moving);
  EXPECT_LE(max_difference(f1, f2), 2.0f / 255.0f) << "the first frame";
  Image drawn_still = render(a, still);
  Image drawn_moving = render(b, moving);
  EXPECT_EQ(b.stats().shadow_still_redraws, 0);
  EXPECT_EQ(b.stats().shadow_draw_calls, 2) << "the wall and the posts, each once";
  EXPECT_LE(max_difference(drawn_still, drawn_moving), 2.0f / 255.0f);
  // And there are shadows to compare: without them a good part of the picture is lighter.
  moving.sun->shadow_enabled = false;
  Image unshadowed = render(b, moving);
  int darker = 0;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      if (drawn_moving.pixel(x, y).luminance() < unshadowed.pixel(x, y).luminance() - 0.1f) {
        ++darker;
      }
    }
  }
  EXPECT_GT(darker, SIZE * SIZE / 50);
}

TEST_F(LookTest, EnergiesScaleLinearLightAndExponentialFogHazesEverything) {
  Scene s = make_scene();
  s.sun->energy = 0.0f;
  s.sun->shadow_enabled = false;
  s.env->tonemap = ToneMapper::LINEAR;
  Renderer3D renderer(*device);
  renderer.set_msaa_samples(0);
  struct Case {
    float ambient;
    float display;  // a white surface under that much white ambient light
  };
  for (Case c : {Case{1.0f, 1.0f}, Case{0.25f, 0.533f}, Case{0.5f, 0.73f}}) {
    s.env->ambient_energy = c.ambient;
    Image img = render(renderer, s);
    EXPECT_NEAR(luminance_at(img, s, {5, 0, 5}), c.display, 0.03f) << c.ambient;
  }
  // Exponential fog: 1 - exp(-0.05 x 20) = 63% of the fog colour at the ground 20 units away.
  s.env->ambient_energy = 1.0f;
  s.env->fog_enabled = true;
  s.env->fog_mode = FogMode::EXPONENTIAL;
  s.env->fog_density = 0.05f;
  s.env->fog_color = Color(0, 0, 0);
  Image img = render(renderer, s);
  float fogged = luminance_at(img, s, {5, 0, 5});
  EXPECT_NEAR(fogged, std::pow(std::exp(-1.0f), 1.0f / 2.2f), 0.05f);
}

}  // namespace
}  // namespace velmor
