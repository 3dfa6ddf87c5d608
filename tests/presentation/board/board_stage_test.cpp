/*
 * Checks that a level's theme, lighting and biome turn into the right background, fog, lights,
 * shadow settings and night street lamps. A look goes in through the view's apply_look as a small
 * JSON level, and the tests then read back the environment and light nodes reached through the
 * stage. Most tests use a fixture that puts a view with a fake model source into a scene tree. The
 * lamp tests build a bare view instead, give it a board root by hand and call the lamp builder
 * directly, so the look has to be applied before each build.
 */
#include "presentation/board/board_stage.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// Alpha is not compared. The tolerance absorbs float rounding from blended colours but is far
// below one 8-bit channel step, 1/255 or about 0.0039.
void expect_color(const Color& got, const Color& want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-4) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4) << what;
}

// Compares component by component without normalising, so it also serves for offsets and positions
// further down. The tolerance covers expected vectors that are written to three decimals, and a
// vector of the wrong length fails too.
void expect_direction(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 2e-3) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3) << what;
  EXPECT_NEAR(got.z, want.z, 2e-3) << what;
}

// The tree owns the view from add_child on, so view is a plain pointer that is good for as long as
// the fixture lives. The profile is set in the constructor, before a test can apply its first
// look.
struct BoardFixture {
  SceneTree tree;
  VelmorBoardView* view;
  explicit BoardFixture(board::RenderProfile profile = {}) {
    auto fake = std::make_unique<testing::FakeModelSource>();
    view = tree.root()->add_child(std::make_unique<VelmorBoardView>("BoardView", std::move(fake)));
    view->stage().set_profile(profile);
  }
  // Looked up again on every call, so a test sees the environment as the latest look left it, even
  // if that look put a new object in place.
  const Environment& env() const { return *view->stage().environment_node()->environment; }
  const DirectionalLight3D& sun() const { return *view->stage().sun(); }
  const DirectionalLight3D& fill() const { return *view->stage().fill_light(); }
};

// One expected outcome: the first three strings are the input, the rest is what the environment
// and the two lights must hold afterwards. An empty biome means that the level carries no biome
// key at all.
struct Look {
  const char* theme;
  const char* lighting;
  const char* biome;
  // environment
  bool sky;
  uint32_t background;  // flat colour, or the sky's top
  uint32_t ambient;
  float ambient_energy;
  float exposure;
  ToneMapper tonemap;
  // Expected for the night theme and for biome maps at night; the plain city night goes without
  // it.
  bool glow;
  bool fog;
  // sun and fill light
  glm::vec3 sun_direction;
  uint32_t sun_color;
  // Mist rows hold the energy in clear air times 0.74, for example 1.05 * 0.74 = 0.777 for the
  // village and 1.14 * 0.74 = 0.8436 for the city.
  float sun_energy;
  uint32_t fill_color;
  float fill_energy;
};

// Unit vectors in the direction the light travels, so a negative y shines downward.
const glm::vec3 PLAIN_SUN{0.314f, -0.743f, -0.591f};
const glm::vec3 CITY_SUN{0.612f, -0.602f, -0.513f};
// Used beyond the city as well: the biome rows at night expect this direction under the village
// and night themes too.
const glm::vec3 CITY_NIGHT_SUN{0.395f, -0.755f, -0.524f};

// The rows run in order on one board, so each also checks that nothing lingers from the row
// before: lunar comes right after village mist and must find the fog off and the sun back at 1.05.
// The last three rows, biomes at night, share sun, fill, ambient light and exposure whatever the
// theme. Only the tone mapper still follows the theme there, ACES for the city and FILMIC for the
// others.
const Look LOOKS[] = {
    {"village", "day", "", true, 0x7DB2C9, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false, false,
     PLAIN_SUN, 0xFFE2B0, 1.05f, 0xBFD8FF, 0.18f},
    // Night lighting changes nothing outside the city; mist shows on every board, the sun dimmed
    // behind it.
    {"village", "night", "", true, 0x7DB2C9, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false,
     false, PLAIN_SUN, 0xFFE2B0, 1.05f, 0xBFD8FF, 0.18f},
    {"village", "mist", "", true, 0x7DB2C9, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false, true,
     PLAIN_SUN, 0xFFE2B0, 1.05f * 0.74f, 0xBFD8FF, 0.18f},
    // A theme without a row takes the village's.
    {"lunar", "day", "", true, 0x7DB2C9, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false, false,
     PLAIN_SUN, 0xFFE2B0, 1.05f, 0xBFD8FF, 0.18f},
    {"park", "day", "", true, 0x7FB3C8, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false, false,
     PLAIN_SUN, 0xFFE2B0, 1.05f, 0xBFD8FF, 0.18f},
    {"island", "day", "", true, 0x74B2C7, 0xDCEAF6, 0.36f, 0.94f, ToneMapper::FILMIC, false, false,
     PLAIN_SUN, 0xFFE2B0, 1.05f, 0xBFD8FF, 0.18f},
    {"city", "day", "", false, 0x829590, 0xB1CBF0, 0.31f, 0.96f, ToneMapper::ACES, false, false,
     CITY_SUN, 0xFFDCAC, 1.14f, 0xBFD8FF, 0.085f},
    {"city", "mist", "", false, 0x829590, 0xB1CBF0, 0.31f, 0.96f, ToneMapper::ACES, false, true,
     CITY_SUN, 0xFFDCAC, 1.14f * 0.74f, 0xBFD8FF, 0.085f},
    {"city", "night", "", false, 0x202E4A, 0xB6C7F4, 0.43f, 0.98f, ToneMapper::ACES, false, false,
     CITY_NIGHT_SUN, 0xBCCFFF, 0.56f, 0xF9C4A3, 0.18f},
    // The classic night theme: its own sky and glow.
    {"night", "night", "", true, 0x0D1826, 0x9FB6D4, 0.22f, 0.92f, ToneMapper::FILMIC, true, false,
     PLAIN_SUN, 0xB7C9EC, 0.42f, 0x7DA7C9, 0.12f},
    // Biomes replace background, ambient light and the sun's colour and energy.
    {"village", "day", "vila", false, 0x9AA994, 0xE9E9D5, 0.3f, 0.94f, ToneMapper::FILMIC, false,
     false, PLAIN_SUN, 0xFFE2B6, 1.03f, 0xBFD8FF, 0.18f},
    {"village", "mist", "campo", false, 0xB0AD88, 0xE9E9D5, 0.3f, 0.94f, ToneMapper::FILMIC, false,
     true, PLAIN_SUN, 0xFFE1AA, 1.03f * 0.74f, 0xBFD8FF, 0.18f},
    {"village", "mist", "neve", false, 0xA1B6C9, 0xCEDFF7, 0.36f, 0.94f, ToneMapper::FILMIC, false,
     true, PLAIN_SUN, 0xF4F8FF, 0.92f * 0.74f, 0xBFD8FF, 0.18f},
    // A biome map at night keeps the night: its sky (graded below) under a moon-blue light.
    {"night", "night", "neve", false, 0xA1B6C9, 0xAFC0EC, 0.36f, 0.98f, ToneMapper::FILMIC, true,
     false, CITY_NIGHT_SUN, 0xBCCFFF, 0.52f, 0xF9C4A3, 0.18f},
    {"village", "night", "vila", false, 0x9AA994, 0xAFC0EC, 0.36f, 0.98f, ToneMapper::FILMIC, true,
     false, CITY_NIGHT_SUN, 0xBCCFFF, 0.52f, 0xF9C4A3, 0.18f},
    {"city", "night", "vila", false, 0x9AA994, 0xAFC0EC, 0.36f, 0.98f, ToneMapper::ACES, true,
     false, CITY_NIGHT_SUN, 0xBCCFFF, 0.52f, 0xF9C4A3, 0.18f},
};

TEST(BoardStage, LooksOverThemeLightingAndBiome) {
  BoardFixture board;
  for (const Look& l : LOOKS) {
    Json level = {{"theme", l.theme}, {"lighting", l.lighting}};
    // Without a biome the key is left out, not set to an empty string.
    if (*l.biome) level["biome"] = l.biome;
    board.view->apply_look(level);
    const std::string what = std::string(l.theme) + "/" + l.lighting + "/" + l.biome;
    const Environment& env = board.env();
    EXPECT_EQ(env.background, l.sky ? BackgroundMode::SKY : BackgroundMode::COLOR) << what;
    // At night a biome's sky darkens toward the night blue.
    const bool biome_night = *l.biome && std::string(l.lighting) == "night";
    // The weight of 0.82 leaves 18 percent of the biome's colour and takes 82 percent of the night
    // blue. The table keeps the ungraded colour, which is why vila shows 0x9AA994 in its day row
    // and its night rows alike.
    const Color background =
        biome_night ? rgb(l.background).lerp(rgb(0x121C33), 0.82f) : rgb(l.background);
    // Only the field that the background mode draws from is checked: sky_top for a sky,
    // background_color for a flat colour.
    expect_color(l.sky ? env.sky_top : env.background_color, background, what);
    expect_color(env.ambient_color, rgb(l.ambient), what + " ambient");
    EXPECT_FLOAT_EQ(env.ambient_energy, l.ambient_energy) << what;
    EXPECT_FLOAT_EQ(env.exposure, l.exposure) << what;
    EXPECT_EQ(env.tonemap, l.tonemap) << what;
    EXPECT_EQ(env.glow_enabled, l.glow) << what;
    EXPECT_EQ(env.fog_enabled, l.fog) << what;
    if (l.fog) {
      expect_color(env.fog_color, rgb(0xBDC7C3), what + " fog");
      EXPECT_FLOAT_EQ(env.fog_density, BoardStage::MIST_DENSITY);
      // Clear in front, thickening over the far rows.
      EXPECT_EQ(env.fog_mode, FogMode::EXPONENTIAL_SQUARED) << what;
      // Fog begins MIST_CLEAR_AHEAD units nearer to the camera than the overview distance. The
      // start has to move with that distance, or the front rows would haze over when the camera
      // stands further back.
      EXPECT_NEAR(env.fog_start,
                  board.view->state().overview_camera_distance - BoardStage::MIST_CLEAR_AHEAD, 1e-4)
          << what;
    }
    expect_direction(board.sun().direction(), l.sun_direction, what + " sun");
    expect_color(board.sun().color, rgb(l.sun_color), what + " sun");
    // Compared with a tolerance because the mist energies are products, which may round
    // differently here and in the stage.
    EXPECT_NEAR(board.sun().energy, l.sun_energy, 1e-5) << what;
    EXPECT_TRUE(board.sun().shadow_enabled);
    expect_color(board.fill().color, rgb(l.fill_color), what + " fill");
    EXPECT_FLOAT_EQ(board.fill().energy, l.fill_energy) << what;
    EXPECT_FALSE(board.fill().shadow_enabled);
    // A biome map gets a tinted copy of the street material, other maps none.
    EXPECT_EQ(board.view->state().biome_road_material != nullptr, *l.biome != 0) << what;
  }
}

// Each case gets its own board, as the rendering weight is fixed through the profile before the
// look. Lightweight rendering drops the splits from 4 to 2 and turns off ambient occlusion and
// glow, even for the night theme that glows at full weight. It also cuts the shadow distance from
// 38 to 24, except in the city, which keeps 38 and raises the normal bias to 1.32.
TEST(BoardStage, ShadowSettingsByThemeAndRenderingWeight) {
  struct Case {
    bool lightweight;
    const char* theme;
    const char* lighting;
    int splits;
    float distance, bias, normal_bias, blur;
    bool ssao, glow;
  };
  // The city doubles the bias from 0.1 to 0.2 and has its own blur, 0.35 by day at either weight
  // and 0.8 at night. The other themes here blur by 0.6 at full weight and 0.65 when lightweight.
  const Case cases[] = {
      {false, "village", "day", 4, 38.0f, 0.1f, 1.0f, 0.6f, true, false},
      {true, "village", "day", 2, 24.0f, 0.1f, 1.0f, 0.65f, false, false},
      {false, "city", "day", 4, 38.0f, 0.2f, 1.0f, 0.35f, true, false},
      {true, "city", "day", 2, 38.0f, 0.2f, 1.32f, 0.35f, false, false},
      {false, "city", "night", 4, 38.0f, 0.2f, 1.0f, 0.8f, true, false},
      {false, "night", "night", 4, 38.0f, 0.1f, 1.0f, 0.6f, true, true},
      {true, "night", "night", 2, 24.0f, 0.1f, 1.0f, 0.65f, false, false},
  };
  for (const Case& c : cases) {
    board::RenderProfile profile;
    profile.lightweight = c.lightweight;
    BoardFixture board(profile);
    board.view->apply_look({{"theme", c.theme}, {"lighting", c.lighting}});
    const std::string what = std::string(c.theme) + (c.lightweight ? " light" : " full");
    EXPECT_EQ(board.sun().shadow_splits, c.splits) << what;
    EXPECT_FLOAT_EQ(board.sun().shadow_max_distance, c.distance) << what;
    EXPECT_FLOAT_EQ(board.sun().shadow_bias, c.bias) << what;
    EXPECT_FLOAT_EQ(board.sun().shadow_normal_bias, c.normal_bias) << what;
    EXPECT_FLOAT_EQ(board.sun().shadow_blur, c.blur) << what;
    EXPECT_EQ(board.env().ssao_enabled, c.ssao) << what;
    EXPECT_EQ(board.env().glow_enabled, c.glow) << what;
  }
}

// A view that has just joined the tree must already have a current camera and dim lights, before
// any level arrives.
TEST(BoardStage, FallbackStageUntilTheFirstLook) {
  BoardFixture board;
  Node3D& view = *board.view;
  std::vector<std::string> names;
  for (Node* c : view.children()) names.push_back(c->name());
  // The order of the children counts as well as their names, since the vectors are compared
  // element by element.
  EXPECT_EQ(names, (std::vector<std::string>{"WorldEnvironment", "Sun", "Camera", "FillLight",
                                             "DioramaFill"}));
  auto* camera = dynamic_cast<Camera3D*>(view.find_child("Camera"));
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->is_current());
  EXPECT_EQ(camera->projection(), Camera3D::Projection::ORTHOGONAL);
  // The camera looks along its negative z axis, the third basis column with its sign turned.
  // Dividing by the column's length removes any scale before the comparison with a unit vector.
  expect_direction(
      -camera->global_transform().basis[2] / glm::length(camera->global_transform().basis[2]),
      glm::normalize(glm::vec3(0, -12.5f, -14.5f)), "camera");
  EXPECT_EQ(board.view->state().camera.get(), camera);
  // The length of the same offset that gives the viewing direction: sqrt(12.5 * 12.5 + 14.5 *
  // 14.5), about 19.14.
  EXPECT_NEAR(board.view->state().overview_camera_distance, std::hypot(12.5, 14.5), 1e-4);
  EXPECT_FLOAT_EQ(board.sun().energy, 0.25f);
  expect_direction(board.fill().direction(), {-0.453f, -0.423f, 0.785f}, "fill");
  EXPECT_FLOAT_EQ(board.env().ambient_energy, 0.11f);
  // The first look then sets the lights like a scene's own.
  board.view->apply_look({{"theme", "coast"}});
  expect_color(board.env().sky_top, rgb(0x76B5CE), "coast");
  EXPECT_FLOAT_EQ(board.sun().energy, 1.05f);
}

// Mask bits are 1 north, 2 east, 4 south and 8 west, so 5 is a north-south straight, 3 a
// north-east corner and 15 a crossing. In the expected vectors north is -z and east is +x.
TEST(BoardStage, StreetLampSpots) {
  using Spot = std::optional<BoardStage::LampSpot>;
  // The shoulder is the side or corner of the cell where the lamp stands. The setback shifts it
  // along the road, by 0.33 on straights and by nothing at corners and T-junctions.
  struct Case {
    GridCell cell;
    int mask;
    bool lamp;
    glm::vec3 shoulder;
    glm::vec3 setback;
  };
  // p = 7 row + 11 col decides: straights at p mod 5 of 1 or 3, other roads at p mod 5 = 1 and
  // p mod 3 != 0, at the first connected corner.
  const Case cases[] = {
      {{0, 1}, 5, true, {-1, 0, 0}, {0, 0, 0.33f}},   // p 11: 1; odd sum: west side
      {{0, 3}, 10, true, {0, 0, -1}, {0.33f, 0, 0}},  // p 33: 3
      {{1, 1}, 5, true, {1, 0, 0}, {0, 0, 0.33f}},    // p 18: 3; even sum: east side
      {{2, 0}, 10, false, {}, {}},                    // p 14: 4
      {{0, 1}, 3, true, {1, 0, -1}, {}},              // p 11: corner north-east
      {{0, 1}, 12, true, {-1, 0, 1}, {}},             // south-west
      {{0, 1}, 9, true, {-1, 0, -1}, {}},             // west-north
      {{0, 1}, 7, true, {1, 0, -1}, {}},              // a T takes the first pair
      {{0, 1}, 14, true, {1, 0, 1}, {}},
      {{0, 1}, 15, false, {}, {}},  // never a crossing
      {{0, 1}, 1, false, {}, {}},   // nor a dead end
      {{0, 1}, 0, false, {}, {}},
      {{3, 0}, 3, false, {}, {}},  // p 21: 1 but a multiple of 3
  };
  for (const Case& c : cases) {
    Spot spot = BoardStage::streetlamp_spot(c.cell, c.mask);
    ASSERT_EQ(spot.has_value(), c.lamp) << c.cell.row << "," << c.cell.col << " mask " << c.mask;
    // Cases without a lamp leave shoulder and setback empty, and those are not compared.
    if (!spot) continue;
    expect_direction(spot->shoulder, c.shoulder, "shoulder");
    expect_direction(spot->setback, c.setback, "setback");
  }
}

// Cell (0, 1) with mask 5 is a spot the lamp rule accepts, as p = 11 and 11 mod 5 = 1. So the look
// alone decides here whether a lamp appears.
TEST(BoardStage, NightLampsLightTheCityAndBiomeMapsAtNight) {
  testing::ModelPackage package(
      {std::string(CityKit::PACK) + std::string(CityKit::NIGHT_STREETLAMP)});
  SceneTree tree;
  auto* view = tree.root()->make_child<VelmorBoardView>();
  auto* root = view->make_child<Node3D>("Board");
  // No level is shown, so the root that the lamps are attached to has to be set by hand.
  view->state().board_root = root;
  struct Case {
    Json look;
    bool lamp;
  };
  const Case cases[] = {
      {{{"theme", "village"}, {"lighting", "night"}, {"biome", "vila"}}, true},
      {{{"theme", "night"}, {"lighting", "night"}, {"biome", "neve"}}, true},
      {{{"theme", "village"}, {"lighting", "day"}, {"biome", "vila"}}, false},
      {{{"theme", "village"}, {"lighting", "night"}}, false},
  };
  for (const Case& c : cases) {
    // Nodes of the previous case go first; otherwise a lamp from a night case would still be found
    // by name in a day case.
    root->free_children();
    view->apply_look(c.look);
    view->stage().build_city_night_streetlamp({0, 1}, glm::vec3(0), 5, "");
    EXPECT_EQ(root->find_child("NightStreetlamp_0_1") != nullptr, c.lamp) << c.look.dump();
  }
}

// Four calls are made, by day and by night, each with and without a sidewalk. Only the night call
// beside a sidewalk may add nodes.
TEST(BoardStage, NightLampsOnlyInTheCityAtNightAndBesideSidewalks) {
  testing::ModelPackage package(
      {std::string(CityKit::PACK) + std::string(CityKit::NIGHT_STREETLAMP)});
  SceneTree tree;
  auto* view = tree.root()->make_child<VelmorBoardView>();
  auto* root = view->make_child<Node3D>("Board");
  view->state().board_root = root;
  // A centre away from the origin shows that positions are built from the argument: the lamp lands
  // at (1.18, 0.3825, -3.67).
  const glm::vec3 centre(2, 0, -4);
  for (const char* lighting : {"day", "night"}) {
    view->apply_look({{"theme", "city"}, {"lighting", lighting}});
    view->stage().build_city_night_streetlamp({0, 1}, centre, 5, "without_sidewalk");
    view->stage().build_city_night_streetlamp({0, 1}, centre, 5, "");
  }
  // The lamp and its pool of light are all there is, so the other three calls left nothing behind,
  // not even a pool without a lamp.
  ASSERT_EQ(root->child_count(), 2u);
  auto* lamp = dynamic_cast<Node3D*>(root->find_child("NightStreetlamp_0_1"));
  auto* pool = dynamic_cast<MeshInstance3D*>(root->find_child("NightLampPool_0_1"));
  ASSERT_TRUE(lamp && pool);
  // The odd sum of row and column picks the west shoulder, here 0.82 from the middle, and the
  // setback of 0.33 runs along z.
  expect_direction(lamp->position(), centre + glm::vec3(-0.82f, 0.3825f, 0.33f), "lamp");
  EXPECT_FLOAT_EQ(lamp->scale().x, 0.79f);
  // The pool is shifted from the lamp toward the middle of the road, to x = -0.65 from the centre.
  expect_direction(pool->position(), lamp->position() + glm::vec3(0.17f, 0.015f, 0), "pool");
  EXPECT_FALSE(pool->cast_shadow);
  EXPECT_EQ(pool->material_override, KitMaterials::night_lamp_pool());
  // The lantern material covers the lamp's vertex-coloured surfaces.
  auto* quad = dynamic_cast<MeshInstance3D*>(lamp->child(0));
  EXPECT_EQ(quad->surface_override_material(0), KitMaterials::night_lantern());
}

}  // namespace
}  // namespace velmor
