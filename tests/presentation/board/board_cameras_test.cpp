#include "presentation/board/board_cameras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "board_test_support.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

using Projection = Camera3D::Projection;

Json grid_level(int rows, int cols, const std::string& theme = "village") {
  Json level = Json::object();
  level["rows"] = rows;
  level["cols"] = cols;
  level["theme"] = theme;
  return level;
}

Json route_of(std::initializer_list<std::pair<int, int>> cells) {
  Json route = Json::array();
  for (auto [r, c] : cells) route.push_back(Json::array({r, c}));
  return route;
}

void expect_vec(const glm::vec3& got, const glm::vec3& want, float eps, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// The camera's viewing direction (its -z) in the board view's space.
glm::vec3 forward(const Camera3D& camera) {
  return glm::normalize(-camera.transform().orthonormalized().basis[2]);
}

struct CameraFixture {
  SceneTree tree;
  VelmorBoardView* view;
  explicit CameraFixture(const Json& level = grid_level(5, 5), glm::vec2 viewport = {1600, 900}) {
    view = tree.root()->add_child(std::make_unique<VelmorBoardView>(
        "BoardView", std::make_unique<testing::FakeModelSource>()));
    state().level = level;
    state().current_theme = json::get_text(level, "theme", "village");
    state().viewport_size = viewport;
    cams().fit_camera();
  }
  BoardState& state() { return view->state(); }
  BoardCameras& cams() { return view->cameras(); }
  Camera3D& camera() { return *state().camera.get(); }
  // A van under a board root, at `position`, its front (-z) turned to `yaw`.
  Node3D* add_van(glm::vec3 position, float yaw = 0.0f) {
    auto* root = view->make_child<Node3D>("Board");
    state().board_root = root;
    auto* van = root->make_child<Node3D>("Van");
    van->set_position(position);
    van->set_rotation({0.0f, yaw, 0.0f});
    state().player = van;
    return van;
  }
  void run(double seconds, double step) {
    for (double t = 0.0; t < seconds - 1e-9; t += step) cams().update_drive_camera(step);
  }
};

// ---- the fitted overview

TEST(BoardCameras, FitShowsTheWholeMapForEveryShape) {
  struct Case {
    const char* what;
    int rows, cols;
    glm::vec2 viewport;
    double side;
    double fitted;
    float focus_z;
  };
  const Case cases[] = {
      {"5x5 landscape: depth decides", 5, 5, {1600, 900}, 0.0, 12.4, 0.25f},
      {"5x5 portrait: width decides", 5, 5, {900, 1600}, 0.0, 22.4, 0.65f},
      {"9x9 at 1280x800", 9, 9, {1280, 800}, 0.0, 19.5424, 0.25f},
      // A side HUD takes a share of each side and the flatter vertical factor.
      {"9x9 with side HUDs", 9, 9, {1280, 800}, 0.2, 20.6 / (1.6 * 0.6), 0.25f},
      {"15x15 landscape", 15, 15, {1600, 900}, 0.0, ((28 + 2) * 0.72 + 2.8) * 1.24, 0.25f},
      {"15x15 portrait", 15, 15, {900, 1600}, 0.0, (28 + 2 + 2.6) / 0.5625, 0.65f},
      // A very tall window counts as aspect 0.4 at least.
      {"5x5 tall strip", 5, 5, {300, 1200}, 0.0, 12.6 / 0.4, 0.65f},
      {"no rows or cols: 5x5", 0, 0, {1600, 900}, 0.0, 12.4, 0.25f},
  };
  for (const Case& c : cases) {
    Json level = c.rows ? grid_level(c.rows, c.cols) : Json::object({{"theme", "village"}});
    CameraFixture f(level, c.viewport);
    f.cams().set_side_hud_fraction(c.side);
    EXPECT_NEAR(f.state().overview_camera_size, c.fitted, 1e-4) << c.what;
    EXPECT_NEAR(f.state().overview_size_target, c.fitted, 1e-4) << c.what;
    EXPECT_NEAR(f.camera().size(), c.fitted, 1e-3) << c.what;
    EXPECT_EQ(f.camera().projection(), Projection::ORTHOGONAL) << c.what;
    expect_vec(f.state().overview_focus, {0, 0, c.focus_z}, 1e-6f, c.what);
    const glm::vec3 want = f.state().overview_focus + BoardCameras::OVERVIEW_DIRECTION *
                                                          float(f.state().overview_camera_distance);
    expect_vec(f.camera().position(), want, 1e-4f, c.what);
    expect_vec(forward(f.camera()), -glm::normalize(BoardCameras::OVERVIEW_DIRECTION), 1e-4f,
               c.what);
  }
}

TEST(BoardCameras, FitNeedsALevelAndKeepsAHandMadeZoomWithinTheLimits) {
  CameraFixture empty(Json::object());
  EXPECT_DOUBLE_EQ(empty.state().overview_camera_size, 16.0);

  CameraFixture f(grid_level(5, 5), {1600, 900});  // fitted 12.4
  ASSERT_TRUE(f.cams().move_map_under_fingers({800, 450}, {800, 450}, 2.0));
  EXPECT_NEAR(f.state().overview_size_target, 6.2, 1e-4);
  EXPECT_TRUE(f.cams().manual_map_framing());
  // A bigger window refits at the same share of the new fitted size, focus kept.
  const glm::vec3 focus = f.state().overview_focus;
  f.cams().set_viewport_size({900, 1600});  // fitted 22.4
  EXPECT_NEAR(f.state().overview_size_target, 11.2, 1e-3);
  expect_vec(f.state().overview_focus, focus, 1e-6f, "hand framing keeps the focus");
  // A multiplier raises the lower share limit so the shown size never drops under 0.4 x fitted.
  f.cams().set_mobile_map_scale(1.45);
  f.state().overview_size_target = 0.1;  // far under the limit
  f.cams().fit_camera();
  EXPECT_NEAR(f.state().overview_size_target * 1.45, 22.4 * 0.4, 1e-3);
}

TEST(BoardCameras, SideHudFractionIsClampedAndOnlyARealChangeRefits) {
  CameraFixture f(grid_level(9, 9), {1280, 800});
  f.cams().set_side_hud_fraction(0.5);
  EXPECT_DOUBLE_EQ(f.cams().side_hud_fraction(), 0.32);
  EXPECT_NEAR(f.state().overview_camera_size, 20.6 / (1.6 * 0.36), 1e-4);
  f.state().overview_camera_size = 1.0;  // a refit would overwrite this
  f.cams().set_side_hud_fraction(0.320005);
  EXPECT_DOUBLE_EQ(f.state().overview_camera_size, 1.0);
  f.cams().set_side_hud_fraction(-1.0);
  EXPECT_DOUBLE_EQ(f.cams().side_hud_fraction(), 0.0);
  EXPECT_NEAR(f.state().overview_camera_size, 19.5424, 1e-4);
}

// ---- the HUD band

TEST(BoardCameras, HudBandKeepsTheFittedMapBetweenTheBars) {
  struct Case {
    const char* what;
    int rows, cols;
    glm::vec2 viewport;
    double top, bottom, scale;
  };
  const Case cases[] = {
      {"9x9 under desktop bars", 9, 9, {1280, 800}, 0.1, 0.2, 1.0},
      {"10x10 under a tall mobile bar", 10, 10, {800, 700}, 0.17, 0.41, 1.0},
      {"7x11 short touch, zoomed out", 7, 11, {650, 520}, 0.2, 0.35, 1.42},
      {"7x7 with one bar folded", 7, 7, {800, 700}, 0.0, 0.41, 0.95},
      {"9x9 portrait", 9, 9, {412, 915}, 0.13, 0.27, 1.0},
  };
  for (const Case& c : cases) {
    CameraFixture f(grid_level(c.rows, c.cols), c.viewport);
    f.cams().set_mobile_map_scale(c.scale);
    f.cams().set_hud_band(c.top, c.bottom);
    const float h = c.viewport.y;
    // The north edge seen at a roof's height, the south edge on the ground.
    const glm::vec2 north =
        f.camera().unproject_position({float(c.cols), 2.0f, -float(c.rows)}, c.viewport);
    const glm::vec2 south =
        f.camera().unproject_position({-float(c.cols), 0.0f, float(c.rows)}, c.viewport);
    EXPECT_GE(north.y, c.top * h) << c.what;
    EXPECT_LE(south.y, (1.0 - c.bottom) * h) << c.what;
    EXPECT_GE(south.x, 0.0f) << c.what;
    EXPECT_LE(north.x, c.viewport.x) << c.what;
    // Framed, not lost in the middle: the map fills most of the free height or the width.
    const double free_height = (1.0 - c.top - c.bottom) * h;
    EXPECT_TRUE(south.y - north.y > 0.65 * free_height || north.x - south.x > 0.8 * c.viewport.x)
        << c.what;
  }
}

TEST(BoardCameras, HudBandShiftsOnlyTheOverviewAndKeepsGesturesTrue) {
  CameraFixture f(grid_level(9, 9, "city"), {1280, 800});
  f.cams().set_hud_band(0.1, 0.3);
  EXPECT_NEAR(f.camera().v_offset(), -0.1 * f.camera().size(), 1e-4);
  EXPECT_FLOAT_EQ(f.camera().h_offset(), 0.0f);

  // The ground point under the finger follows it; a gesture that changes nothing refuses.
  const glm::vec2 from{500, 300}, to{700, 420};
  const glm::vec3 grabbed = f.cams().map_surface_at(from);
  ASSERT_TRUE(f.cams().move_map_under_fingers(from, to, 1.3));
  expect_vec(f.cams().map_surface_at(to), grabbed, 2e-3f, "the grabbed point follows the finger");
  EXPECT_NEAR(f.camera().v_offset(), -0.1 * f.camera().size(), 1e-4);
  const glm::vec3 focus = f.state().overview_focus;
  EXPECT_FALSE(f.cams().move_map_under_fingers(to, to, 1.0));
  expect_vec(f.state().overview_focus, focus, 1e-5f, "no drift");

  // The chase view keeps the van the same share of the height higher up.
  CameraFixture plain(grid_level(9, 9, "city"), {1280, 800});
  for (CameraFixture* c : {&f, &plain}) {
    c->add_van({2, 0, 2});
    c->cams().set_navigation_overview(false);
    c->cams().set_drive_camera(true);
    c->run(1.0, 1.0 / 30.0);
  }
  const glm::vec2 high = f.camera().unproject_position({2, 0, 2}, {1280, 800});
  const glm::vec2 low = plain.camera().unproject_position({2, 0, 2}, {1280, 800});
  EXPECT_NEAR(low.y - high.y, 0.1 * 800, 6.0);
  EXPECT_NEAR(low.x, high.x, 0.5);

  // The menu backdrop has offsets of its own; without a band the offsets are gone.
  CameraFixture menu(grid_level(9, 9, "city"), {1280, 800});
  menu.cams().set_hud_band(0.1, 0.3);
  ASSERT_TRUE(menu.cams().set_city_menu_composition(true, false));
  EXPECT_FLOAT_EQ(menu.camera().v_offset(), 0.0f);
  EXPECT_NEAR(menu.camera().h_offset(), -0.31 * menu.state().overview_camera_size, 1e-4);
  menu.cams().set_city_menu_composition(false, false);
  menu.cams().set_hud_band(0.0, 0.0);
  EXPECT_FLOAT_EQ(menu.camera().v_offset(), 0.0f);
  EXPECT_NEAR(menu.state().overview_camera_size, 19.5424, 1e-4);

  // A side HUD takes precedence: its own fit, no shift.
  CameraFixture side(grid_level(9, 9), {1280, 800});
  side.cams().set_hud_band(0.1, 0.3);
  side.cams().set_side_hud_fraction(0.2);
  EXPECT_NEAR(side.state().overview_camera_size, 20.6 / (1.6 * 0.6), 1e-4);
  EXPECT_FLOAT_EQ(side.camera().v_offset(), 0.0f);
}

// ---- the map under the fingers

TEST(BoardCameras, PinchStopsAtTheZoomLimits) {
  struct Case {
    double scale, zoom, shown_over_fitted;
  };
  const Case cases[] = {{1.0, 10.0, 0.4},
                        {1.0, 0.01, 1.25},
                        {1.45, 0.01, 1.25 * 1.45},
                        {1.45, 100.0, 0.4},
                        {1.0, 1.6, 1.0 / 1.6}};
  for (const Case& c : cases) {
    CameraFixture f(grid_level(7, 7), {1280, 800});
    f.cams().set_mobile_map_scale(c.scale);
    const double fitted = f.state().overview_camera_size;
    f.cams().move_map_under_fingers({640, 400}, {640, 400}, c.zoom);
    const std::string what = "scale " + std::to_string(c.scale) + " zoom " + std::to_string(c.zoom);
    EXPECT_NEAR(f.camera().size(), fitted * c.shown_over_fitted, 1e-3) << what;
    EXPECT_NEAR(f.state().overview_size_target, f.camera().size() / c.scale, 1e-3) << what;
    EXPECT_TRUE(f.cams().navigation_overview()) << what;
  }
}

TEST(BoardCameras, DragKeepsTheGroundUnderTheFingerAndStaysNearTheMap) {
  CameraFixture f(grid_level(7, 9), {1280, 800});
  const glm::vec2 from{500, 300}, to{700, 420};
  const glm::vec3 grabbed = f.cams().map_surface_at(from);
  ASSERT_TRUE(f.cams().move_map_under_fingers(from, to, 1.3));
  expect_vec(f.cams().map_surface_at(to), grabbed, 2e-3f, "the grabbed point follows the finger");
  EXPECT_TRUE(f.cams().manual_map_framing());

  // A far drag stops 10% past the map's edge.
  for (glm::vec2 far : {glm::vec2{-40000, -40000}, glm::vec2{40000, 40000}}) {
    f.cams().move_map_under_fingers({640, 400}, far, 1.0);
    EXPECT_NEAR(std::fabs(f.state().overview_focus.x), 9 * 2.0 * 0.55, 1e-4);
    EXPECT_NEAR(std::fabs(f.state().overview_focus.z), 7 * 2.0 * 0.55, 1e-4);
    EXPECT_FLOAT_EQ(f.state().overview_focus.y, 0.0f);
  }
}

TEST(BoardCameras, GestureRefusals) {
  // Same point, zoom 1, size within the limits: nothing to do.
  CameraFixture f(grid_level(7, 7), {1280, 800});
  const Transform3D before = f.camera().transform();
  EXPECT_FALSE(f.cams().move_map_under_fingers({300, 200}, {300, 200}, 1.0));
  EXPECT_TRUE(f.camera().transform().is_equal_approx(before));
  EXPECT_FALSE(f.cams().manual_map_framing());
  EXPECT_FALSE(f.cams().navigation_overview());

  // The chase camera is showing.
  f.cams().set_drive_camera(true);
  EXPECT_FALSE(f.cams().move_map_under_fingers({300, 200}, {320, 200}, 1.0));

  // No level; the menu backdrop.
  CameraFixture none(Json::object());
  EXPECT_FALSE(none.cams().move_map_under_fingers({300, 200}, {320, 200}, 1.0));
  CameraFixture menu(grid_level(7, 7, "city"));
  ASSERT_TRUE(menu.cams().set_city_menu_composition(true, false));
  EXPECT_FALSE(menu.cams().move_map_under_fingers({300, 200}, {320, 200}, 1.0));
}

TEST(BoardCameras, ScreenRayParallelToTheGroundGivesItsOrigin) {
  CameraFixture f;
  f.camera().set_transform(Transform3D().looking_at({0, 0, -1}));  // looking north, level
  f.camera().set_position({1, 2, 3});
  const glm::vec3 origin = f.camera().project_ray_origin({800, 450}, f.state().viewport_size);
  expect_vec(f.cams().map_surface_at({800, 450}), origin, 1e-5f, "level ray");
}

// ---- navigation overview, recentring and leg framing

TEST(BoardCameras, NavigationOverviewRecentresOnlyWhenSwitchedOn) {
  CameraFixture f(grid_level(9, 9), {1280, 800});
  f.cams().move_map_under_fingers({640, 400}, {500, 300}, 1.5);
  const glm::vec3 left = f.state().overview_focus;
  const double size = f.state().overview_size_target;
  f.cams().set_navigation_overview(true);  // already on
  expect_vec(f.state().overview_focus, left, 1e-6f, "second switch on");
  EXPECT_DOUBLE_EQ(f.state().overview_size_target, size);

  f.cams().set_navigation_overview(false);
  EXPECT_FALSE(f.cams().manual_map_framing());
  f.cams().set_navigation_overview(true);
  expect_vec(f.state().overview_focus, glm::vec3(0.0f), 0.0f, "switched on");
  EXPECT_DOUBLE_EQ(f.state().overview_size_target, f.state().overview_camera_size);

  f.cams().move_map_under_fingers({640, 400}, {500, 300}, 1.5);
  f.cams().recenter_overview();
  EXPECT_FALSE(f.cams().manual_map_framing());
  EXPECT_TRUE(f.cams().navigation_overview());
  expect_vec(f.state().overview_focus, glm::vec3(0.0f), 0.0f, "recentred");
  // A plain fit frames 0.25 south of the centre instead.
  f.cams().fit_camera();
  expect_vec(f.state().overview_focus, {0, 0, 0.25f}, 0.0f, "fit");
}

TEST(BoardCameras, LegFramingFollowsTheRouteBetweenTwoCells) {
  // A 7x7 map whose route runs along row 3 from the west edge to the east edge, then down.
  Json level = grid_level(7, 7);
  level["route"] = route_of({{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {4, 6}});
  struct Case {
    const char* what;
    GridCell from, to;
    glm::vec2 viewport;
    double target;
    glm::vec3 focus;
  };
  const Case cases[] = {
      // The van on its target: one cell, at least 8.2.
      {"single cell", {3, 2}, {3, 2}, {1280, 800}, 8.2, {-2, 0, 0.25f}},
      // Target only before the van on the route: the two cells alone.
      {"target behind", {3, 4}, {3, 1}, {1280, 800}, 8.2, {-1, 0, 0.25f}},
      // Row 3 col 0..6 (12 wide): width (12 + 4.8) / 1.6 = 10.5 beats depth 5.2 x 1.22.
      {"whole row", {3, 0}, {3, 6}, {1280, 800}, 10.5, {0, 0, 0.25f}},
      // Portrait: (12 + 4.8) / 0.5625 = 29.87 is over the fitted 16.6 / 0.5625: capped.
      {"whole row portrait", {3, 0}, {3, 6}, {900, 1600}, 16.8 / 0.5625, {0, 0, 0.55f}},
      // Cells off the route: just the two (the box is deeper than the fitted map shows).
      {"off route", {0, 0}, {6, 6}, {1280, 800}, (12 + 5.2) * 1.22, {0, 0, 0.25f}},
  };
  for (const Case& c : cases) {
    CameraFixture f(level, c.viewport);
    const double fitted = f.state().overview_camera_size;
    const Transform3D before = f.camera().transform();
    f.cams().set_overview_focus(c.from, c.to);
    EXPECT_NEAR(f.state().overview_size_target, std::min(c.target, fitted), 1e-4) << c.what;
    expect_vec(f.state().overview_focus, c.focus, 1e-5f, c.what);
    EXPECT_TRUE(f.camera().transform().is_equal_approx(before)) << c.what << ": eases, no jump";
  }
}

TEST(BoardCameras, ALegFramedUnderTheBarsShowsEveryCellOfIt) {
  // A 6x6 map (framed leg by leg) whose route snakes from the north-west corner to the
  // south-east one; each leg, once the camera has eased to it, lies whole in the free band.
  Json level = grid_level(6, 6, "city");
  level["route"] = route_of({{0, 0},
                             {0, 1},
                             {0, 2},
                             {0, 3},
                             {0, 4},
                             {0, 5},
                             {1, 5},
                             {2, 5},
                             {2, 4},
                             {2, 3},
                             {3, 3},
                             {4, 3},
                             {5, 3},
                             {5, 4},
                             {5, 5}});
  struct Case {
    glm::vec2 viewport;
    double top, bottom;
  };
  const Case cases[] = {{{1280, 800}, 0.1, 0.2}, {{412, 915}, 0.17, 0.3}, {{800, 700}, 0.12, 0.4}};
  const std::pair<GridCell, GridCell> legs[] = {
      {{0, 0}, {0, 5}}, {{0, 5}, {2, 3}}, {{2, 3}, {5, 5}}, {{5, 3}, {5, 5}}, {{0, 0}, {5, 5}}};
  for (const Case& c : cases) {
    for (const auto& [from, to] : legs) {
      CameraFixture f(level, c.viewport);
      f.cams().set_hud_band(c.top, c.bottom);
      f.cams().set_overview_focus(from, to);
      f.run(4.0, 1.0 / 60.0);
      const std::string what = std::to_string(int(c.viewport.x)) + "x" +
                               std::to_string(int(c.viewport.y)) + " leg " +
                               std::to_string(from.row) + "," + std::to_string(from.col) + " to " +
                               std::to_string(to.row) + "," + std::to_string(to.col);
      bool on_leg = false;
      for (const Json& step : level["route"]) {
        const GridCell cell{int(step[0]), int(step[1])};
        if (cell == from) on_leg = true;
        if (!on_leg) continue;
        const glm::vec3 centre = f.state().world(cell);
        for (float dx : {-0.6f, 0.6f}) {
          for (float dz : {-0.6f, 0.6f}) {
            const glm::vec2 p = f.camera().unproject_position(
                centre + glm::vec3(dx, float(board::ROAD_SURFACE_Y), dz), c.viewport);
            EXPECT_GE(p.x, 0.0f) << what;
            EXPECT_LE(p.x, c.viewport.x) << what;
            EXPECT_GE(p.y, c.top * c.viewport.y) << what;
            EXPECT_LE(p.y, (1.0 - c.bottom) * c.viewport.y) << what;
          }
        }
        if (cell == to) break;
      }
    }
  }
}

TEST(BoardCameras, LegFramingNeverExceedsTheFittedSize) {
  Json level = grid_level(13, 13);
  level["route"] = route_of({{0, 0}, {12, 12}});
  CameraFixture f(level, {900, 1600});
  f.cams().set_overview_focus({0, 0}, {12, 12});
  EXPECT_DOUBLE_EQ(f.state().overview_size_target, f.state().overview_camera_size);
}

// ---- zoom multiplier and the chase preference

TEST(BoardCameras, MapScaleIsClampedAndAppliedAtOnceToTheOverview) {
  CameraFixture f(grid_level(5, 5), {1600, 900});
  for (auto [asked, kept] : {std::pair{0.2, 0.9}, {1.2, 1.2}, {3.0, 1.45}}) {
    f.cams().set_mobile_map_scale(asked);
    EXPECT_DOUBLE_EQ(f.state().mobile_map_scale, kept);
    EXPECT_NEAR(f.camera().size(), 12.4 * kept, 1e-4);
  }
  // While the chase camera shows, the size is left to the easing.
  f.cams().set_drive_camera(true);
  const float size = f.camera().size();
  f.cams().set_mobile_map_scale(1.0);
  EXPECT_FLOAT_EQ(f.camera().size(), size);
}

// ---- per-frame easing and the chase camera, on a fake clock

TEST(BoardCameras, OverviewEasingIsTheSameAtAnyFrameRate) {
  CameraFixture a(grid_level(9, 9), {1280, 800}), b(grid_level(9, 9), {1280, 800});
  for (CameraFixture* f : {&a, &b}) {
    f->cams().set_overview_focus({4, 4}, {4, 4});
  }
  a.run(0.5, 0.5);
  b.run(0.5, 0.01);
  EXPECT_NEAR(a.camera().size(), b.camera().size(), 1e-3);
  expect_vec(a.camera().position(), b.camera().position(), 1e-3f, "position");
  // Exponential: after 0.5 s the remaining gap is exp(-1.8) of the first.
  const double gap0 = 19.5424 - 8.2;
  EXPECT_NEAR(a.camera().size() - 8.2, gap0 * std::exp(-3.6 * 0.5), 1e-3);
}

TEST(BoardCameras, ChaseCameraRisesAndFallsAtItsRate) {
  CameraFixture f(grid_level(7, 7), {1280, 800});
  f.add_van({2, 0.3775f, 2}, 0.0f);  // facing north, its back to the south
  const float ortho_size = f.camera().size();

  f.cams().set_drive_camera(true);
  EXPECT_EQ(f.camera().projection(), Projection::PERSPECTIVE);
  EXPECT_FLOAT_EQ(f.camera().fov(), 52.0f);
  EXPECT_FLOAT_EQ(f.camera().size(), ortho_size);  // survives the switch
  expect_vec(f.camera().position(),
             f.state().overview_focus + BoardCameras::OVERVIEW_DIRECTION * (1.02515f * ortho_size),
             2e-3f, "perspective overview position");

  // 2.6 per second: 0.26 after 0.1 s, complete after 0.4 s.
  f.run(0.1, 0.1);
  EXPECT_NEAR(f.state().drive_camera_blend, 0.26, 1e-9);
  f.run(0.3, 0.1);
  EXPECT_DOUBLE_EQ(f.state().drive_camera_blend, 1.0);
  f.run(1.0, 0.02);
  // Behind the van (south of it: +z), 4.8 back and 2.9 up, aimed at its front.
  expect_vec(f.camera().position(), {2, 0.3775f + 2.9f, 2 + 4.8f}, 1e-3f, "follow position");
  const glm::vec3 aim = glm::vec3{2, 0.3775f + 0.48f, 2 - 1.25f} - f.camera().position();
  expect_vec(forward(f.camera()), glm::normalize(aim), 1e-3f, "aim");

  // The free overview holds the chase camera back; at the bottom it is orthographic again.
  f.cams().set_navigation_overview(true);
  f.run(0.2, 0.1);
  EXPECT_NEAR(f.state().drive_camera_blend, 0.48, 1e-9);
  EXPECT_EQ(f.camera().projection(), Projection::PERSPECTIVE);
  f.run(0.2, 0.1);
  EXPECT_DOUBLE_EQ(f.state().drive_camera_blend, 0.0);
  EXPECT_EQ(f.camera().projection(), Projection::ORTHOGONAL);
}

TEST(BoardCameras, TheVanStaysInThePictureWhileTheChaseCameraBlends) {
  // A 5x7 map whose route runs along row 2 with a stop half-way, at (2, 3). Under the HUD's bars,
  // every frame of the rise into the chase view and of the fall back to the overview (the next
  // leg's framing, or the whole map) shows the van well inside the free part of the picture.
  Json level = grid_level(5, 7, "city");
  level["route"] = route_of({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}});
  constexpr GridCell NONE{-1, -1};  // the free overview of the whole map
  struct Case {
    const char* what;
    glm::vec2 viewport;
    double top, bottom;
    GridCell van;
    float yaw;
    GridCell leg_to_van, leg_after;
  };
  const float EAST = float(-M_PI / 2), SOUTH = float(M_PI);
  const Case cases[] = {
      {"desktop, at the stop, next leg", {1280, 800}, 0.1, 0.2, {2, 3}, EAST, {2, 0}, {2, 6}},
      {"desktop, at the stop, whole map", {1280, 800}, 0.1, 0.2, {2, 3}, EAST, {2, 0}, NONE},
      {"desktop, west edge, whole map", {1280, 800}, 0.1, 0.2, {2, 0}, EAST, NONE, NONE},
      {"desktop, heading south", {1280, 800}, 0.1, 0.2, {0, 6}, SOUTH, NONE, {2, 6}},
      {"portrait, at the stop, next leg", {412, 915}, 0.13, 0.27, {2, 3}, EAST, {2, 0}, {2, 6}},
      {"portrait, at the stop, whole map", {412, 915}, 0.13, 0.27, {2, 3}, EAST, {2, 0}, NONE},
      {"portrait, heading south", {412, 915}, 0.13, 0.27, {0, 6}, SOUTH, NONE, NONE},
  };
  for (const Case& c : cases) {
    CameraFixture f(level, c.viewport);
    f.cams().set_hud_band(c.top, c.bottom);
    Node3D* van = f.add_van(f.state().world(c.van) + glm::vec3(0, 0.3775f, 0), c.yaw);
    const float margin = 0.04f * c.viewport.x;
    const auto inside = [&](const std::string& when) {
      ASSERT_FALSE(f.camera().is_position_behind(van->global_position())) << c.what << when;
      const glm::vec2 p = f.camera().unproject_position(van->global_position(), c.viewport);
      EXPECT_GE(p.x, margin) << c.what << when;
      EXPECT_LE(p.x, c.viewport.x - margin) << c.what << when;
      EXPECT_GE(p.y, c.top * c.viewport.y + margin) << c.what << when;
      EXPECT_LE(p.y, (1.0 - c.bottom) * c.viewport.y - margin) << c.what << when;
    };
    const auto frame = [&](GridCell leg_to) {
      if (leg_to == NONE) {
        f.cams().set_navigation_overview(true);
      } else {
        f.cams().set_navigation_overview(false);
        f.cams().set_overview_focus(c.van, leg_to);
      }
    };
    frame(c.leg_to_van);
    f.run(3.0, 1.0 / 60.0);
    inside(": overview");
    f.cams().set_navigation_overview(false);
    if (c.leg_to_van != NONE) f.cams().set_overview_focus(c.leg_to_van, c.van);
    f.cams().set_drive_camera(true);
    for (int i = 0; i < 60; ++i) {
      f.cams().update_drive_camera(1.0 / 60.0);
      inside(": rising, frame " + std::to_string(i));
    }
    ASSERT_DOUBLE_EQ(f.state().drive_camera_blend, 1.0);
    // The stop: back to the overview.
    f.cams().set_drive_camera(false);
    frame(c.leg_after);
    for (int i = 0; i < 60; ++i) {
      f.cams().update_drive_camera(1.0 / 60.0);
      inside(": falling, frame " + std::to_string(i));
    }
    ASSERT_DOUBLE_EQ(f.state().drive_camera_blend, 0.0);
  }
}

TEST(BoardCameras, ChaseOptionOffWhileDrivingSnapsTheProjectionThenEasesBack) {
  CameraFixture f(grid_level(7, 7), {1280, 800});
  f.add_van({0, 0.3775f, 0});
  f.cams().set_drive_camera(true);
  f.run(0.5, 0.05);
  ASSERT_DOUBLE_EQ(f.state().drive_camera_blend, 1.0);
  const glm::vec3 chase_position = f.camera().position();

  EXPECT_FALSE(f.cams().set_car_camera_preference(false));
  EXPECT_EQ(f.camera().projection(), Projection::ORTHOGONAL);
  EXPECT_NEAR(f.camera().size(), f.state().overview_size_target, 1e-5);
  EXPECT_DOUBLE_EQ(f.state().drive_camera_blend, 0.0);
  EXPECT_FALSE(f.state().drive_camera_active);
  expect_vec(f.camera().position(), chase_position, 0.0f, "the position is not snapped");
  f.cams().set_drive_camera(true);  // refused while the option is off
  EXPECT_FALSE(f.state().drive_camera_active);
  f.run(0.05, 0.05);
  const glm::vec3 home = f.state().overview_focus + BoardCameras::OVERVIEW_DIRECTION *
                                                        float(f.state().overview_camera_distance);
  const float e = float(1.0 - std::exp(-3.6 * 0.05));
  expect_vec(f.camera().position(), chase_position + (home - chase_position) * e, 1e-4f, "eases");
  EXPECT_TRUE(f.cams().set_car_camera_preference(true));
}

TEST(BoardCameras, ResetForBuildKeepsTheSettingsThatSpanMaps) {
  CameraFixture f(grid_level(7, 7));
  f.cams().set_mobile_map_scale(1.2);
  f.cams().set_side_hud_fraction(0.1);
  f.cams().set_car_camera_preference(false);
  f.cams().move_map_under_fingers({10, 10}, {40, 40}, 1.0);
  f.cams().reset_for_build();
  EXPECT_FALSE(f.cams().manual_map_framing());
  EXPECT_FALSE(f.cams().navigation_overview());
  EXPECT_DOUBLE_EQ(f.state().mobile_map_scale, 1.2);
  EXPECT_DOUBLE_EQ(f.cams().side_hud_fraction(), 0.1);
  EXPECT_FALSE(f.cams().car_camera_enabled());
}

// ---- the menu backdrop

TEST(BoardCameras, CityMenuBackdrop) {
  CameraFixture village(grid_level(7, 7, "village"));
  village.cams().set_mobile_map_scale(1.3);
  EXPECT_FALSE(village.cams().set_city_menu_composition(true, false));
  EXPECT_DOUBLE_EQ(village.state().mobile_map_scale, 1.0);
  EXPECT_FLOAT_EQ(village.camera().h_offset(), 0.0f);

  CameraFixture f(grid_level(7, 7, "city"));
  auto* marker = f.view->make_child<Node3D>("Marker");
  auto* guide = f.view->make_child<Node3D>("Guide");
  f.state().endpoint_nodes = {marker};
  f.state().route_nodes = {guide};
  int guides_hidden = 0;
  f.cams().hide_traffic_guides = [&] { ++guides_hidden; };
  f.cams().move_map_under_fingers({10, 10}, {40, 40}, 1.0);

  ASSERT_TRUE(f.cams().set_city_menu_composition(true, false));
  const double fitted = f.state().overview_camera_size;
  EXPECT_FALSE(f.cams().manual_map_framing());  // hand framing given up for the backdrop
  EXPECT_DOUBLE_EQ(f.state().mobile_map_scale, 1.17);
  EXPECT_NEAR(f.camera().h_offset(), -0.31 * fitted, 1e-4);
  EXPECT_FLOAT_EQ(f.camera().v_offset(), 0.0f);
  EXPECT_FALSE(marker->visible());
  EXPECT_FALSE(guide->visible());
  EXPECT_EQ(guides_hidden, 1);
  // The drawn point moves, the node itself does not.
  expect_vec(f.camera().eye_transform().origin - f.camera().position(),
             f.camera().transform().basis[0] * float(-0.31 * fitted), 1e-4f, "offset");

  ASSERT_TRUE(f.cams().set_city_menu_composition(true, true));
  EXPECT_DOUBLE_EQ(f.state().mobile_map_scale, 1.08);
  EXPECT_FLOAT_EQ(f.camera().h_offset(), 0.0f);
  EXPECT_NEAR(f.camera().v_offset(), -0.14 * fitted, 1e-4);

  EXPECT_FALSE(f.cams().set_city_menu_composition(false, true));
  EXPECT_DOUBLE_EQ(f.state().mobile_map_scale, 1.0);
  EXPECT_FLOAT_EQ(f.camera().v_offset(), 0.0f);
  EXPECT_TRUE(marker->visible());
}

// ---- the replay cameras

TEST(BoardCameras, ReplayCameras) {
  CameraFixture f(grid_level(7, 9), {1280, 800});
  Node3D* van = f.add_van({2, 0.3775f, -2}, float(M_PI / 2));  // facing west, back to the east

  f.cams().set_replay_camera(false, 0.1, false);
  EXPECT_EQ(f.camera().projection(), Projection::ORTHOGONAL);
  EXPECT_NEAR(f.camera().size(), std::max((7 * 1.8 + 2.2) * 1.2, (18 + 2.4) / 1.6), 1e-4);
  expect_vec(f.camera().position(), {0, 24, 13.38f}, 1e-4f, "replay overview");
  expect_vec(forward(f.camera()), glm::normalize(glm::vec3{0, -24, -13}), 1e-4f, "aim");

  f.cams().set_replay_camera(true, 0.1, false);
  EXPECT_EQ(f.camera().projection(), Projection::PERSPECTIVE);
  EXPECT_FLOAT_EQ(f.camera().fov(), 58.0f);
  expect_vec(f.camera().position(), {2 + 5.8f, 0.3775f + 4.7f, -2}, 1e-3f, "behind the van");

  // The heading is damped: a half turn of the van swings the camera over several frames, and a
  // cut jumps it behind at once.
  van->set_rotation({0.0f, float(-M_PI / 2), 0.0f});  // facing east now
  f.cams().set_replay_camera(true, 0.1, false);
  EXPECT_GT(f.camera().position().x, 2.0f);
  f.cams().set_replay_camera(true, 0.0, true);
  expect_vec(f.camera().position(), {2 - 5.8f, 0.3775f + 4.7f, -2}, 1e-3f, "cut");
}

// ---- the yaw follower

TEST(FollowOrbit, SwingsLikeACriticallyDampedSpring) {
  FollowOrbit orbit;
  // The first call (and the first after clear) takes the target exactly.
  expect_vec(orbit.direction({1, 5, 0}, 0.1), {1, 0, 0}, 1e-6f, "first call");
  expect_vec(orbit.direction({0, 1, 0}, 0.1), {1, 0, 0}, 1e-6f, "no horizontal part: stays");
  expect_vec(orbit.direction({0, 0, 1}, 0.0), {1, 0, 0}, 1e-6f, "delta 0: stays");

  // Toward +z from +x: a quarter turn, approached without overshoot.
  double last = orbit.angle;
  for (int i = 0; i < 200; ++i) {
    orbit.direction({0, 0, 1}, 1.0 / 60.0);
    EXPECT_LE(orbit.angle, last + 1e-12) << "frame " << i;
    EXPECT_GE(orbit.angle, -1e-9) << "frame " << i;
    last = orbit.angle;
  }
  EXPECT_NEAR(orbit.angle, 0.0, 1e-3);

  // The shorter arc across the back: from just left of -z to just right of it.
  orbit.clear();
  orbit.direction({std::sin(3.0f), 0, std::cos(3.0f)}, 0.1);
  orbit.direction({std::sin(-3.0f), 0, std::cos(-3.0f)}, 0.05);
  EXPECT_GT(std::fabs(orbit.angle), 3.0);  // went through pi, not back through 0
  orbit.clear();
  expect_vec(orbit.direction({0, 0, -1}, 0.1), {0, 0, -1}, 1e-6f, "after clear");
}

}  // namespace
}  // namespace velmor
