// The renderer on an offscreen GL context: instancing, materials, shader files, views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/platform/sdl_platform.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer3d.h"
#include "offscreen_gl_test.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// Draws small scenes through Renderer3D into a 128 by 128 offscreen target, then judges them by
// the renderer's counters and by captured pixels. SetUp builds the common scene: a blue
// background, full white ambient light and an orthographic camera at z = 10 looking at the origin.
// A test adds nodes to the world, calls render, and then reads stats() or captures the image, so
// the render has to come before either reading. Tests that need other light swap the environment,
// and those that need a clean scene replace the world.
class RendererTest : public testing::OffscreenGlTest {
 protected:
  void SetUp() override {
    device = gl_device();
    // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
    // TearDown checks the device for null.
    ASSERT_NE(device, nullptr);
    renderer = std::make_unique<Renderer3D>(*device);
    target = std::make_unique<GlRenderTarget>(128, 128);
    // The device keeps the bare pointer, so the target has to stay alive until another one, or
    // null, is bound.
    device->bind_target(target.get());
    world = std::make_unique<Node>("World");
    auto env = std::make_shared<Environment>();
    env->background = BackgroundMode::COLOR;
    env->background_color = Color(0, 0, 1);
    env->ambient_color = Color(1, 1, 1);
    env->ambient_energy = 1.0f;
    world->make_child<WorldEnvironment>("Env")->environment = env;
    camera = world->make_child<Camera3D>("Camera");
    camera->set_orthogonal(4.0f, 0.1f, 50.0f);
    camera->look_at_from_position({0, 0, 10}, {0, 0, 0});
  }
  void TearDown() override {
    // The order matters: the world and the renderer go while the device still has its target, and
    // the target is unbound before it is freed so that the device is not left pointing at a dead
    // object.
    world.reset();
    renderer.reset();
    if (device) device->bind_target(nullptr);
    target.reset();
  }
  // Captures the image anew on each call, so it shows the latest render; on the 128 by 128 target
  // it reads pixel (64, 64), where the camera's axis meets the scene.
  Color centre() {
    Image img = renderer->capture();
    return img.pixel(img.width() / 2, img.height() / 2);
  }

  GlDevice* device = nullptr;
  std::unique_ptr<Renderer3D> renderer;
  std::unique_ptr<GlRenderTarget> target;
  std::unique_ptr<Node> world;
  // Points at a node of the world, so it dies with that world. A test that replaces the world must
  // take a new camera before using this member again.
  Camera3D* camera = nullptr;
};

TEST_F(RendererTest, IdenticalMeshAndMaterialDrawAsOneInstancedCall) {
  auto red = StandardMaterial::make(Color(1, 0, 0));
  auto green = StandardMaterial::make(Color(0, 1, 0));
  auto cube = primitives::make_mesh(primitives::box({0.1f, 0.1f, 0.1f}), red);
  auto ball = primitives::make_mesh(primitives::sphere(0.05f, 0.1f), green);
  // Lays the cubes out in 10 rows of 20: i = 199 gives column 19 and row 9, so x = 1.35 and y =
  // 0.65. The grid has to stay in view, because the exact instance count below allows no culling.
  for (int i = 0; i < 200; ++i) {
    world->make_child<MeshInstance3D>("Cube", cube)
        ->set_position({(i % 20) * 0.15f - 1.5f, (i / 20) * 0.15f - 0.7f, 0});
  }
  for (int i = 0; i < 30; ++i) {
    auto* b = world->make_child<MeshInstance3D>("Ball", ball);
    b->set_position({i * 0.1f - 1.5f, 1.2f, 0});
  }
  // Same mesh, other material: a group of its own.
  world->make_child<MeshInstance3D>("GreenCube", cube)->material_override = green;
  // The trees reuse the ball mesh and its green material, so their 40 copies join the batch of the
  // 30 plain balls instead of adding one.
  auto trees = std::make_shared<MultiMesh>();
  trees->mesh = ball;
  for (int i = 0; i < 40; ++i)
    trees->transforms.push_back(Transform3D::from_translation({i * 0.05f, -1.5f, 0}));
  world->make_child<MultiMeshInstance3D>("Trees")->multimesh = trees;

  ASSERT_TRUE(renderer->render(world.get()));
  EXPECT_EQ(renderer->stats().batches,
            3);  // red cubes, green cube, balls (instances and multimesh)
  EXPECT_EQ(renderer->stats().draw_calls, 3);
  // 200 red cubes, 1 green cube, 30 balls and 40 trees make 271; one copy culled or counted twice
  // would break the sum.
  EXPECT_EQ(renderer->stats().instances, 271);

  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-50, -30, 0});
  sun->shadow_enabled = true;
  // The green cube shares its mesh with the red ones, so a split has a cube group and a ball group
  // at most, and two splits need no more than 2 * 2 = 4 shadow draws.
  sun->shadow_splits = 2;
  ASSERT_TRUE(renderer->render(world.get()));
  // Shadow casters group by mesh alone: two meshes per split.
  EXPECT_LE(renderer->stats().shadow_draw_calls, 4);
  // An upper limit, since a split may have fewer groups to draw: 3 colour batches plus at most 4
  // shadow draws.
  EXPECT_LE(renderer->stats().draw_calls, 3 + 4);
}

// The shared material is white and unshaded and leaves vertex_color unset, so red and green on
// screen can come from nowhere but the per-copy colours.
TEST_F(RendererTest, InstanceColoursTintMaterialsWithoutVertexColours) {
  auto white = StandardMaterial::make(Color(1, 1, 1));
  white->unshaded = true;
  auto mm = std::make_shared<MultiMesh>();
  mm->mesh = primitives::make_mesh(primitives::box({0.9f, 0.9f, 0.1f}), white);
  mm->transforms = {Transform3D::from_translation({-1, 0, 0}),
                    Transform3D::from_translation({1, 0, 0})};
  // Colours pair with transforms by index: the copy at x = -1 is red and the one at x = 1 is
  // green.
  mm->colors = {Color(1, 0, 0), Color(0, 1, 0)};
  world->make_child<MultiMeshInstance3D>("Pair")->multimesh = mm;
  ASSERT_TRUE(renderer->render(world.get()));
  Image img = renderer->capture();
  // Despite its name, unproject_position is used here to take a world point to a pixel of an image
  // of the given size. The z of 0.05 is the front face of a box 0.1 deep centred on z = 0.
  glm::vec2 left = camera->unproject_position({-1, 0, 0.05f}, {128, 128});
  glm::vec2 right = camera->unproject_position({1, 0, 0.05f}, {128, 128});
  Color l = img.pixel(int(left.x), int(left.y)), r = img.pixel(int(right.x), int(right.y));
  EXPECT_GT(l.r, 0.95f);
  EXPECT_LT(l.g, 0.05f);
  EXPECT_GT(r.g, 0.95f);
  EXPECT_LT(r.r, 0.05f);
}

TEST_F(RendererTest, TransparentCopiesDrawTogetherFarthestFirst) {
  // Three panes of one half-transparent material, one behind the other: one draw, and the
  // nearest (green-tinted) pane ends on top.
  auto glass = StandardMaterial::make(Color(1, 1, 1, 0.6f));
  glass->unshaded = true;
  glass->transparency = Transparency::ALPHA;
  glass->cull_mode = CullMode::DISABLED;
  auto pane = primitives::make_mesh(primitives::box({2, 2, 0.01f}), glass);
  auto mm = std::make_shared<MultiMesh>();
  mm->mesh = pane;
  // Listed nearest first, so drawing in list order would leave the far red pane on top.
  mm->transforms = {Transform3D::from_translation({0, 0, 2}),
                    Transform3D::from_translation({0, 0, 0}),
                    Transform3D::from_translation({0, 0, -2})};
  // Same order as the transforms: green is 8 m from the camera, white 10 m and red 12 m.
  mm->colors = {Color(0, 1, 0), Color(1, 1, 1), Color(1, 0, 0)};
  world->make_child<MultiMeshInstance3D>("Panes")->multimesh = mm;
  ASSERT_TRUE(renderer->render(world.get()));
  // One draw call shows that the copies are sorted inside their batch rather than split into a
  // draw for each pane.
  EXPECT_EQ(renderer->stats().draw_calls, 1);
  Color px = centre();
  // The pane drawn last dominates. Counting each pane as one plain blended layer of alpha 0.6 over
  // blue, far to near gives about 0.34 red and 0.84 green, while list order would swap the two.
  EXPECT_GT(px.g, px.r + 0.2f) << px.r << " " << px.g << " " << px.b;
}

TEST_F(RendererTest, MaterialFlagsChangeWhatReachesTheScreen) {
  // setup receives a plain red material to alter, and expect judges the centre pixel of a box
  // drawn with it against the blue background.
  struct Case {
    const char* name;
    std::function<void(StandardMaterial&)> setup;
    std::function<bool(const Color&)> expect;
  };
  const Case cases[] = {
      {"unshaded albedo shows as painted", [](StandardMaterial& m) { m.unshaded = true; },
       [](const Color& c) { return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f; }},
      {"emission adds light",
       [](StandardMaterial& m) {
         // Black albedo reflects none of the white ambient light, so any green in the pixel has to
         // come from the emission.
         m.albedo = Color(0, 0, 0);
         m.emission = Color(0, 1, 0);
       },
       [](const Color& c) { return c.g > 0.9f && c.r < 0.1f; }},
      {"half-transparent blends with the background",
       [](StandardMaterial& m) {
         m.unshaded = true;
         // Half red over the blue background keeps about half of each, so both channels are
         // tested; an opaque box would lose the blue and a missing one the red.
         m.albedo = Color(1, 0, 0, 0.5f);
         m.transparency = Transparency::ALPHA;
       },
       [](const Color& c) { return c.r > 0.4f && c.b > 0.4f; }},
      {"alpha scissor cuts out",
       [](StandardMaterial& m) {
         // Alpha 0.2 has to lie under the material's default cut-off, which this case leaves
         // alone. The box is then cut away whole and the pure background shows, with no blended
         // red.
         m.albedo = Color(1, 0, 0, 0.2f);
         m.transparency = Transparency::ALPHA_SCISSOR;
       },
       [](const Color& c) { return c.b > 0.95f && c.r < 0.05f; }},
      {"front culling hides the facing side",
       [](StandardMaterial& m) {
         m.unshaded = true;
         m.cull_mode = CullMode::FRONT;
       },
       // The far inside face shows instead: still red.
       [](const Color& c) { return c.r > 0.95f; }},
  };
  // The cases share one gtest test, so without the new SetUp the boxes of earlier cases would stay
  // in the world at the same place and spoil the centre pixel.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh world and renderer per case
    auto m = StandardMaterial::make(Color(1, 0, 0));
    c.setup(*m);
    world->make_child<MeshInstance3D>("Box", primitives::make_mesh(primitives::box({2, 2, 2}), m));
    ASSERT_TRUE(renderer->render(world.get()));
    Color px = centre();
    EXPECT_TRUE(c.expect(px)) << px.r << " " << px.g << " " << px.b;
  }
}

// Seen from z = 10, the marker at z = -2 lies 3 m behind the wall and well inside its 3 by 3
// outline, so an ordinary depth test would hide it fully.
TEST_F(RendererTest, NoDepthTestDrawsThroughAndPriorityOrdersTransparents) {
  auto wall = StandardMaterial::make(Color(1, 1, 1));
  wall->unshaded = true;
  world
      ->make_child<MeshInstance3D>("Wall",
                                   primitives::make_mesh(primitives::box({3, 3, 0.1f}), wall))
      ->set_position({0, 0, 1});
  auto marker = StandardMaterial::make(Color(0, 1, 0));
  marker->unshaded = true;
  marker->no_depth_test = true;
  marker->transparency = Transparency::ALPHA;
  marker->render_priority = 1;
  world
      ->make_child<MeshInstance3D>("Marker",
                                   primitives::make_mesh(primitives::box({1, 1, 0.1f}), marker))
      ->set_position({0, 0, -2});
  ASSERT_TRUE(renderer->render(world.get()));
  Color px = centre();
  EXPECT_GT(px.g, 0.9f);
  // The green check alone would also pass on the white wall; low red is what tells the marker from
  // it.
  EXPECT_LT(px.r, 0.1f);
}

TEST_F(RendererTest, ShaderFilesFromTheMaterialsFolderTakeNamedUniforms) {
  std::string error;
  // The name may carry the materials folder, as here, or leave it out, as the later loads do.
  auto pool = ShaderMaterial::load(testing::source_dir(), "materials/city_night_lamp_pool", &error);
  ASSERT_TRUE(pool) << error;
  // The file's own flags.
  EXPECT_EQ(pool->transparency, Transparency::ALPHA);
  EXPECT_TRUE(pool->unshaded);
  EXPECT_FALSE(pool->casts_shadow);
  auto flags = ShaderMaterial::from_source(
      "flags",
      "#pragma surface double_sided additive priority=3\nvoid surface(inout SurfaceData s) {}");
  EXPECT_EQ(flags->cull_mode, CullMode::DISABLED);
  EXPECT_TRUE(flags->additive);
  EXPECT_EQ(flags->render_priority, 3);
  pool->set_param("pool_color", Color(0, 1, 0));
  pool->set_param("pool_strength", 1.0f);
  auto* quad = world->make_child<MeshInstance3D>(
      "Pool", primitives::make_mesh(primitives::plane({3, 3}), pool));
  // The plane lies flat with its face towards +y; a quarter turn about x brings that face round to
  // +z, where the camera is.
  quad->set_rotation_degrees({90, 0, 0});  // face the camera
  ASSERT_TRUE(renderer->render(world.get()));
  Color px = centre();
  EXPECT_GT(px.g, 0.6f);
  EXPECT_LT(px.b, 0.5f);
  // Set after a frame has been drawn, so the next render must pick up the new value; it also shows
  // that a vec4 is accepted where a Color was given before.
  pool->set_param("pool_color", glm::vec4(1, 0, 0, 1));
  ASSERT_TRUE(renderer->render(world.get()));
  EXPECT_GT(centre().r, 0.6f);
  // A colour also fills a uniform declared vec3.
  auto tinted = ShaderMaterial::from_source(
      "tinted", "uniform vec3 tint;\nvoid surface(inout SurfaceData s) { s.albedo = tint; }");
  // Unshaded, so the tint reaches the screen without any lighting and can be held to a tight
  // limit.
  tinted->unshaded = true;
  tinted->set_param("tint", Color(1, 1, 0));
  quad->material_override = tinted;
  ASSERT_TRUE(renderer->render(world.get()));
  EXPECT_GT(centre().r, 0.9f);
  EXPECT_GT(centre().g, 0.9f);
  // Clearing the override brings back the mesh's own pool material. The error list is checked
  // before the broken shader below adds to it.
  quad->material_override = nullptr;
  EXPECT_TRUE(renderer->shader_errors().empty());

  EXPECT_TRUE(ShaderMaterial::load("city_night_lantern", &error)) << error;  // package roots
  EXPECT_FALSE(ShaderMaterial::load(testing::source_dir(), "../CMakeLists", &error));
  EXPECT_FALSE(ShaderMaterial::load(testing::source_dir(), "no_such_shader", &error));
  // Reads the text left by the load just above, so a call placed in between could change what is
  // tested.
  EXPECT_NE(error.find("not found"), std::string::npos);

  // A shader that does not compile is reported once and drawn as the plain surface.
  auto broken =
      ShaderMaterial::from_source("broken", "void surface(inout SurfaceData s) { nope; }");
  quad->material_override = broken;
  ASSERT_TRUE(renderer->render(world.get()));
  // The second frame uses the same broken shader, and the count of one below proves that the
  // failure is not reported again for each frame.
  ASSERT_TRUE(renderer->render(world.get()));
  EXPECT_EQ(renderer->shader_errors().size(), 1u);
}

// Compiling happens when a material is drawn, so each file is loaded, put on a floor and rendered,
// and compile errors gather in the renderer until the end.
TEST_F(RendererTest, EveryPackagedShaderCompilesWithItsParameters) {
  // Each packaged shader and the parameters scene code sets on it by name.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"city_diorama_floor", {"paper_center", "paper_edge", "shadow_color", "board_half"}},
      {"city_night_lamp_pool", {"pool_color", "pool_strength"}},
      {"city_night_lantern", {"glow_color", "glow_strength"}},
      {"city_street", {"asphalt_tint", "paint_tint"}},
      {"city_water", {"water_tint", "ripple_scale"}},
      {"endless_slot_grid", {"opacity"}},
      {"grass_surface", {"tint_color", "detail_scale"}},
  };
  // Together with the lookup below this checks both directions: a file without an entry stops the
  // test, and an entry without a file makes the final counts differ.
  size_t files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing::source_dir() / "materials")) {
    if (entry.path().extension() != ".glsl") continue;
    ++files;
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    auto material = ShaderMaterial::load(testing::source_dir(), name, &error);
    ASSERT_TRUE(material) << error;
    auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << "a new shader file needs its parameters listed here";
    for (const auto& param : it->second) {
      EXPECT_NE(material->source().find("uniform"), std::string::npos);
      // A plain text search: for opacity it looks for " opacity;", so the name must follow a space
      // and end in a semicolon. A uniform declared with a default value would not match.
      EXPECT_NE(material->source().find(" " + param + ";"), std::string::npos) << param;
    }
    // Destroys the fixture's world and its camera with it, so the member camera must not be used
    // after this; the local cam takes its place.
    world = std::make_unique<Node>("World");
    auto* cam = world->make_child<Camera3D>("Camera");
    cam->set_orthogonal(4.0f, 0.1f, 50.0f);
    // The small z offset keeps the view from pointing exactly straight down, where a look-at with
    // +y as up has no defined sideways direction.
    cam->look_at_from_position({0, 10, 0.01f}, {0, 0, 0});
    world->make_child<MeshInstance3D>("Floor",
                                      primitives::make_mesh(primitives::plane({3, 3}), material));
    ASSERT_TRUE(renderer->render(world.get()));
  }
  EXPECT_EQ(files, expected.size());
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(renderer->shader_errors().empty()) << renderer->shader_errors().front();
}

TEST_F(RendererTest, ViewsDrawTheirOwnWorldAndKeepTheImage) {
  RenderView view({48, 32});
  // The pixel checks below read view.image(), so the view has to keep its picture after drawing.
  view.keep_image = true;
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::COLOR;
  env->background_color = Color(1, 1, 0);
  view.environment = env;
  auto* cam = view.world()->make_child<Camera3D>("Cam");
  cam->set_orthogonal(2.0f, 0.1f, 10.0f);
  cam->set_position({0, 0, 5});
  auto m = StandardMaterial::make(Color(1, 0, 1));
  m->unshaded = true;
  view.world()->make_child<MeshInstance3D>(
      "Box", primitives::make_mesh(primitives::box({0.5f, 0.5f, 0.5f}), m));

  EXPECT_TRUE(renderer->render_view(view));
  // The result tells whether the view was drawn: the second call finds nothing asked for and
  // returns false, until request_render makes it true again.
  EXPECT_FALSE(renderer->render_view(view));  // drawn once unless asked again
  ASSERT_EQ(view.image().width(), 48);
  ASSERT_EQ(view.image().height(), 32);
  // Yellow background and magenta box differ in green and blue: the corner must have the green
  // that the box lacks, and the middle the blue that the background lacks.
  Color corner = view.image().pixel(1, 1), mid = view.image().pixel(24, 16);
  EXPECT_GT(corner.g, 0.95f);
  EXPECT_GT(mid.b, 0.95f);
  EXPECT_LT(mid.g, 0.05f);
  ASSERT_NE(renderer->view_texture(view), nullptr);
  // The main target was left bound.
  EXPECT_EQ(device->bound_target(), target.get());
  view.request_render();
  EXPECT_TRUE(renderer->render_view(view));
}

TEST_F(RendererTest, TargetsOfDestroyedViewsAreDropped) {
  // Held by pointer so that the view can be destroyed while the renderer lives on.
  auto view = std::make_unique<RenderView>(glm::ivec2(16, 16));
  view->world()->make_child<Camera3D>("Cam");
  ASSERT_TRUE(renderer->render_view(*view));
  uint64_t id = view->id();
  // Asking for the texture of an undrawn view gives null and must not create a target, since the
  // final count has to be zero.
  RenderView probe;  // a view never rendered has no target
  EXPECT_EQ(renderer->view_texture(probe), nullptr);
  EXPECT_NE(renderer->view_texture(*view), nullptr);
  view.reset();
  // Cleaned up with the renderer's periodic sweep.
  for (int i = 0; i < 130; ++i) renderer->render(world.get());
  // The 130 frames above must span at least one full sweep interval; if the renderer swept less
  // often, the loop would have to grow with it.
  EXPECT_EQ(renderer->view_target_count(), 0u) << id;
}

// A world that only local lights reach.
void dark_environment(Node& world) {
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::COLOR;
  env->ambient_energy = 0.0f;
  // Finds the node by the name SetUp gave it, so the world passed in must have a child called Env.
  // The fixture's white ambient light goes with the environment replaced here.
  world.get_node_as<WorldEnvironment>("Env")->environment = env;
}

TEST_F(RendererTest, OmniLightsLightOnlyWithinTheirRange) {
  dark_environment(*world);
  auto grey = StandardMaterial::make(Color(0.8f, 0.8f, 0.8f));
  world->make_child<MeshInstance3D>("Wall",
                                    primitives::make_mesh(primitives::box({4, 4, 0.1f}), grey));
  auto* lamp = world->make_child<OmniLight3D>("Lamp");
  lamp->color = Color(1, 0, 0);
  lamp->energy = 2.0f;
  lamp->range = 1.0f;
  // The wall's front face is at z = 0.05, so the lamp hangs 0.45 m off it and its 1 m range covers
  // a circle of about 0.89 m radius on the wall.
  lamp->set_position({0, 0, 0.5f});
  ASSERT_TRUE(renderer->render(world.get()));
  Image img = renderer->capture();
  // The first pixel is straight under the lamp; the second is near a corner of the image, well
  // outside the lit circle.
  Color lit = img.pixel(64, 64), far = img.pixel(10, 10);
  EXPECT_GT(lit.r, 0.3f);
  EXPECT_LT(lit.g, 0.05f);
  EXPECT_LT(far.r, 0.02f);
}

TEST_F(RendererTest, EachInstanceTakesTheLightsThatReachIt) {
  dark_environment(*world);
  // Twelve tiles of one instanced group, each under a small lamp of its own: more lamps than one
  // object may take, but every tile still gets the one above it.
  auto grey = StandardMaterial::make(Color(0.8f, 0.8f, 0.8f));
  auto tile = primitives::make_mesh(primitives::box({0.9f, 0.9f, 0.1f}), grey);
  // Tile centres are 1 m apart, with x from -1.5 to 1.5 and y from -1 to 1; index 5 is row 1,
  // column 1, at (-0.5, 0, 0).
  std::vector<glm::vec3> spots;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) spots.push_back({c - 1.5f, r - 1.0f, 0});
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    world->make_child<MeshInstance3D>("Tile", tile)->set_position(spots[i]);
    auto* lamp = world->make_child<OmniLight3D>("Lamp");
    lamp->color = i % 2 ? Color(0, 1, 0) : Color(1, 0, 0);
    lamp->energy = 2.0f;
    // The lamp is 0.25 m from its own tile's face but about 1.03 m from the centre of the next
    // one, so a range of 0.6 keeps neighbours out of the sampled pixels.
    lamp->range = 0.6f;
    lamp->set_position(spots[i] + glm::vec3(0, 0, 0.3f));
  }
  ASSERT_TRUE(renderer->render(world.get()));
  // One batch proves that lights are chosen for each instance, not for the whole draw; choosing
  // them for the batch would leave some tiles dark.
  EXPECT_EQ(renderer->stats().batches, 1);
  Image img = renderer->capture();
  for (size_t i = 0; i < spots.size(); ++i) {
    SCOPED_TRACE(i);
    glm::vec2 s = camera->unproject_position(spots[i] + glm::vec3(0, 0, 0.05f), {128, 128});
    Color px = img.pixel(int(s.x), int(s.y));
    // Odd tiles have green lamps and even ones red, so neighbours in a row differ and light taken
    // from the wrong one would show in the other channel.
    float lit = i % 2 ? px.g : px.r, other = i % 2 ? px.r : px.g;
    EXPECT_GT(lit, 0.3f);
    EXPECT_LT(other, 0.05f);
  }
}

TEST_F(RendererTest, SpotLightsLightOnlyInsideTheirCone) {
  dark_environment(*world);
  auto grey = StandardMaterial::make(Color(0.8f, 0.8f, 0.8f));
  world->make_child<MeshInstance3D>("Wall",
                                    primitives::make_mesh(primitives::box({4, 4, 0.1f}), grey));
  auto* spot = world->make_child<SpotLight3D>("Spot");
  spot->color = Color(0, 1, 0);
  spot->energy = 2.0f;
  spot->range = 3.0f;
  spot->spot_angle_degrees = 20.0f;
  // From 1.45 m off the wall's face, a 20 degree cone lights a circle of about 0.53 m radius.
  spot->set_position({0, 0, 1.5f});  // shining along -z at the wall
  ASSERT_TRUE(renderer->render(world.get()));
  Image img = renderer->capture();
  auto at = [&](glm::vec3 p) {
    glm::vec2 s = camera->unproject_position(p, {128, 128});
    return img.pixel(int(s.x), int(s.y));
  };
  EXPECT_GT(at({0, 0, 0.05f}).g, 0.3f);
  // This point is about 1.76 m from the lamp, inside its 3 m range, so it is the cone and not the
  // distance that keeps it dark.
  EXPECT_LT(at({1.0f, 0, 0.05f}).g, 0.02f);  // 34 degrees off the axis
}

TEST_F(RendererTest, VertexColoursAboveOneReachTheSurfaceUnclipped) {
  // The GPU copy packs colours in [0, 1] and unit normals tightly; anything beyond keeps floats,
  // so a colour above one (brightening a dark albedo) is not clipped on its way.
  struct Case {
    const char* what;
    float vertex;  // every vertex's colour
    float albedo;
  };
  // Both products are 0.5: 0.5 * 1 and 2 * 0.25. Were the vertex colour clipped to one, the second
  // quad would come out at 0.25 and look darker.
  const Case cases[] = {
      {"within [0, 1]", 0.5f, 1.0f},
      {"above one on a darker albedo, the same product", 2.0f, 0.25f},
  };
  std::vector<Color> seen;
  for (const Case& c : cases) {
    // Only the scene is rebuilt; the renderer stays, so both quads go through the same one. The
    // camera member is set again because the old one went with its world.
    world = std::make_unique<Node>("World");
    auto env = std::make_shared<Environment>();
    env->background = BackgroundMode::COLOR;
    env->background_color = Color(0, 0, 1);
    env->ambient_color = Color(1, 1, 1);
    env->ambient_energy = 1.0f;
    world->make_child<WorldEnvironment>("Env")->environment = env;
    camera = world->make_child<Camera3D>("Camera");
    camera->set_orthogonal(4.0f, 0.1f, 50.0f);
    camera->look_at_from_position({0, 0, 10}, {0, 0, 0});
    MeshArrays quad = primitives::box({3.0f, 3.0f, 0.1f});
    // One colour for each position, as the two arrays are matched by index.
    quad.colors.assign(quad.positions.size(), glm::vec4(c.vertex, c.vertex, c.vertex, 1.0f));
    auto material = StandardMaterial::make(Color(c.albedo, c.albedo, c.albedo));
    material->vertex_color = true;
    material->unshaded = true;
    world->make_child<MeshInstance3D>("Quad", primitives::make_mesh(std::move(quad), material));
    ASSERT_TRUE(renderer->render(world.get())) << c.what;
    seen.push_back(centre());
    // The quad is grey, so its blue equals its red, whereas the background is pure blue.
    EXPECT_NEAR(seen.back().b, seen.back().r, 0.02f) << c.what << ": the quad, not the sky";
  }
  // Keeps the comparison honest: two black quads would also match each other.
  EXPECT_GT(seen[0].r, 0.2f);
  EXPECT_NEAR(seen[1].r, seen[0].r, 0.02f);
  EXPECT_NEAR(seen[1].g, seen[0].g, 0.02f);
}

}  // namespace
}  // namespace velmor
