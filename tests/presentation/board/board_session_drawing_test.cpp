#include "presentation/board/board_session_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "board_screen_support.h"
#include "board_test_support.h"
#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/board_markers.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

using testing::E;
using testing::N;
using testing::S;
using testing::W;

constexpr double FRAME = 1.0 / 30.0;

Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// The names of the board root's children that start with `prefix`.
int count_children(const Node& parent, std::string_view prefix) {
  int n = 0;
  for (size_t i = 0; i < parent.child_count(); ++i) {
    if (std::string_view(parent.child(i)->name()).substr(0, prefix.size()) == prefix) ++n;
  }
  return n;
}

// A 3 x 6 open board, the route along row 0; a bus shuttles along row 1; coins at (0, 1), stop B
// at (0, 2). The van picks the coins up, delivers them at B, turns south at (0, 3) and meets the
// bus at (1, 3).
Json attempt_level(const std::string& theme = "village") {
  Json level = testing::strip_level(6,
                                    {{"traffic", Json::parse("[[[1, 0], [1, 5]]]")},
                                     {"traffic_types", Json::array({"bus"})},
                                     {"traffic_beats", 1},
                                     {"theme", theme},
                                     {"checkpoints", Json::parse("[[0, 2]]")},
                                     {"pickups", Json::array({testing::pickup({0, 1}, "coins"),
                                                              testing::pickup({2, 4}, "oil")})}},
                                    3);
  return level;
}

struct DrawFixture {
  SceneTree tree;
  VelmorBoardView* view;
  std::unique_ptr<VelmorSession> session;
  Connection link;
  // `live`: the board is told of every change of the session, as the game does.
  // `models`: the model files that exist.
  explicit DrawFixture(const Json& level, bool live = true,
                       const std::vector<std::string>& models = {}) {
    auto source = std::make_unique<testing::FakeModelSource>();
    for (const std::string& path : models) source->add(path);
    view =
        tree.root()->add_child(std::make_unique<VelmorBoardView>("BoardView", std::move(source)));
    view->show_level(level);
    session = std::make_unique<VelmorSession>(level);
    if (live) link = session->changed.connect([this] { draw(); });
  }
  BoardState& state() { return view->state(); }
  BoardSessionDrawing& drawing() { return view->session_drawing(); }
  Node3D& root() { return *state().board_root.get(); }
  void draw() {
    const bool driving = session->phase() == SessionPhase::DRIVING && !session->paused();
    drawing().set_vehicle_moving(driving);
    view->cameras().set_drive_camera(driving);
    drawing().update_session(*session);
  }
  // One frame as the game runs it: the session, its drawing, then the board's own step.
  void frame(double dt = FRAME) {
    session->tick(dt);
    drawing().update_session(*session);
    tree.process_frame(dt);
  }
  // Frames until `done` or the attempt ends.
  template <typename Done>
  int frames_until(Done done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      frame();
    }
    return limit;
  }
  const EndpointBeacon& beacon(std::string_view kind) {
    for (const auto& b : state().endpoint_beacons) {
      if (b.kind == kind) return b;
    }
    throw std::runtime_error("no beacon");
  }
};

TEST(BoardSessionDrawing, ScriptedAttemptWithPickupCheckpointDeliveryAndCrash) {
  DrawFixture f(attempt_level());
  VelmorSession& s = *f.session;
  s.begin_planning();
  f.drawing().update_session(s);
  ASSERT_TRUE(f.state().planning_grid);
  EXPECT_TRUE(f.state().planning_grid->visible());
  ASSERT_TRUE(f.state().target_compass_arrow);
  EXPECT_TRUE(f.state().target_compass_arrow->visible());
  const EndpointBeacon& b = f.beacon("checkpoint");
  EXPECT_NEAR(b.pad_mat->emission_energy, 0.55f, 1e-6) << "B is the active target";

  // First order: along row 0 over the coins to B.
  for (GridCell move : {E, E}) s.enqueue(move);
  ASSERT_TRUE(s.execute_order());
  EXPECT_FALSE(f.state().planning_grid->visible());

  // The coins are taken: hidden on the board, carried above the van.
  f.frames_until([&] { return !s.collected().empty(); });
  f.frame();
  EXPECT_FALSE(f.state().pickup_nodes[0]->visible());
  ASSERT_EQ(f.drawing().carried_item_icons().size(), 1u);
  EXPECT_EQ(f.drawing().carried_item_icons()[0]->parent(), f.state().player.get());

  // B is reached: the coins are delivered there, the marker turns green, its beam goes out.
  f.frames_until([&] { return !s.reached_checkpoints().empty(); });
  f.frame();
  EXPECT_TRUE(f.drawing().carried_item_icons().empty());
  EXPECT_EQ(f.drawing().delivered_pickup_indices(), std::set<int>{0});
  EXPECT_EQ(count_children(f.root(), "DeliveryBurst"), 1);
  EXPECT_EQ(b.pad_mat->emission, rgb(0x2FBF71));
  EXPECT_FALSE(b.beam->visible());
  EXPECT_NEAR(f.beacon("goal").pad_mat->emission_energy, 0.55f, 1e-6) << "the goal is next";

  // The trail joins the cells driven so far, one segment per step.
  f.frames_until([&] { return s.phase() == SessionPhase::PLANNING; });
  EXPECT_EQ(int(f.state().trail_nodes.size()), int(s.history().size()) - 1);
  for (const auto& seg : f.state().trail_nodes) EXPECT_EQ(seg->parent(), &f.root());

  // Second order, timed to meet the bus at (1, 3).
  const int64_t ready = s.sim_tick();
  f.frames_until([&] { return s.sim_tick() >= ready + 12; });
  for (GridCell move : {E, S, S}) s.enqueue(move);
  ASSERT_TRUE(s.execute_order());
  // While driving the van sits on its lane pose between ticks, facing its tangent.
  f.frames_until([&] { return s.history().size() >= 4 && s.visual_target() != s.position(); });
  f.frame();
  ASSERT_EQ(s.phase(), SessionPhase::DRIVING);
  const LanePose pose = s.travel_pose(s.movement_progress());
  const glm::vec3 lane = f.view->primitives().road_pose_position(pose);
  EXPECT_NEAR(f.state().player->position().x, lane.x, 1e-4);
  EXPECT_NEAR(f.state().player->position().z, lane.z, 1e-4);
  EXPECT_NEAR(f.state().player->rotation().y, BoardSessionDrawing::pose_yaw(pose), 1e-5);
  EXPECT_FALSE(f.state().target_compass_arrow->visible());

  // The crash into the bus: one collision effect and a shake.
  f.frames_until([&] { return s.collision_count() > 0; });
  ASSERT_EQ(s.collision_kind(), "veículo em movimento");
  EXPECT_GT(f.state().collision_shake_time, 0.0);
  EXPECT_EQ(count_children(f.root(), "CollisionFlash"), 1);

  // The trail fades on the visual clock and is gone 2.8 s after the last step.
  f.frames_until([&] { return is_final(s.phase()) || s.phase() == SessionPhase::PLANNING; });
  for (int i = 0; i < int(3.0 / FRAME); ++i) f.frame();
  EXPECT_TRUE(f.state().trail_nodes.empty());
}

TEST(BoardSessionDrawing, MarkersTurnToTheCameraAndFoldAwayBesideTheChaseCamera) {
  // Start at (0, 0), stop B at (0, 3), the goal at (0, 5) with its gate model.
  Json level = testing::strip_level(6, {{"checkpoints", Json::parse("[[0, 3]]")}}, 3);
  DrawFixture f(level, true, {BoardMarkers::endpoint_model_path("goal")});
  VelmorSession& s = *f.session;
  s.begin_planning();
  f.frame();
  ASSERT_TRUE(f.beacon("goal").facing_model);
  EXPECT_FALSE(f.beacon("start").facing_model);
  // The overview looks from the south: badges and gate keep their authored turn, at full size.
  for (const EndpointBeacon& b : f.state().endpoint_beacons) {
    ASSERT_TRUE(b.badge_disc) << b.label;
    EXPECT_NEAR(b.badge_disc.get()->rotation().y, 0.0f, 1e-4f) << b.label;
    EXPECT_NEAR(b.root.get()->scale().x, 1.0f, 0.09f) << b.label;
  }
  EXPECT_NEAR(f.beacon("goal").facing_model.get()->rotation().y, 0.0f, 1e-4f);

  // Driving east, the chase camera follows from the west.
  for (GridCell move : {E, E, E}) s.enqueue(move);
  ASSERT_TRUE(s.execute_order());
  f.frames_until([&] { return s.history().size() >= 3; });
  ASSERT_EQ(s.phase(), SessionPhase::DRIVING);
  ASSERT_DOUBLE_EQ(f.state().drive_camera_blend, 1.0);
  const glm::vec3 eye = f.state().camera->global_position();
  // The start, which the camera has come up to, has folded into the road; B and the goal stand.
  EXPECT_LT(f.beacon("start").root.get()->scale().x, 0.1f);
  const auto flat = [](glm::vec3 v) { return glm::normalize(glm::vec2(v.x, v.z)); };
  for (const char* kind : {"checkpoint", "goal"}) {
    const EndpointBeacon& b = f.beacon(kind);
    EXPECT_GT(b.root.get()->scale().x, 0.9f) << kind;
    // The disc's face (its cylinder axis) and the gate's front point at the camera.
    const Transform3D disc = b.badge_disc.get()->global_transform();
    EXPECT_GT(std::fabs(glm::dot(flat(disc.basis[1]), flat(eye - disc.origin))), 0.99f) << kind;
  }
  const Transform3D gate = f.beacon("goal").facing_model.get()->global_transform();
  EXPECT_GT(glm::dot(flat(gate.basis[2]), flat(eye - gate.origin)), 0.99f);
}

TEST(BoardSessionDrawing, TheStartLetterClearsTheWaitingVan) {
  // Campaign maps with their kit models, under the HUD's bars as the game shows them: the "A",
  // drawn over everything, stays above the roof of the van that waits on the start.
  struct Case {
    const char* map;
    glm::vec2 viewport;
    double top, bottom;
  };
  const Case cases[] = {
      {"cidade_rua_das_janelas", {1280, 800}, 0.1, 0.2},
      {"cidade_correios_da_praca", {1280, 800}, 0.1, 0.2},
      {"cidade_correios_da_praca", {412, 915}, 0.17, 0.3},
  };
  for (const Case& c : cases) {
    const Json level = testing::packaged_level(c.map);
    ASSERT_TRUE(level.is_object()) << c.map;
    testing::BoardFixture b(true);
    VelmorSession session(level);
    testing::show_planning_under_bars(b, level, c.viewport, c.top, c.bottom, session, 120);
    const Camera3D& camera = *b.state().camera.get();
    // The van's picture (its meshes' boxes) and the letter's, outline included.
    const testing::ScreenRect van =
        testing::screen_rect(b.state().player.get(), camera, c.viewport, true);
    ASSERT_FALSE(van.empty()) << c.map;
    const Node* label = b.root()->find_child("MarkerA")->find_child("BadgeLabel");
    ASSERT_NE(dynamic_cast<const ui::Label3D*>(label), nullptr);
    const testing::ScreenRect letter = testing::screen_rect(label, camera, c.viewport);
    ASSERT_FALSE(letter.empty()) << c.map;
    const float letter_bottom = letter.hi.y, van_top = van.lo.y;
    EXPECT_LT(letter_bottom, van_top) << c.map << " at " << c.viewport.x << "x" << c.viewport.y;
  }
}

TEST(BoardSessionDrawing, CollisionsBetweenUpdatesEachShowOnceAtTheLatestCell) {
  // A wall at (0, 3): two orders crash into it with no drawing in between.
  Json level = testing::strip_level(6, {{"walls", Json::parse("[[0, 3]]")}}, 3);
  DrawFixture f(level, false);
  VelmorSession& s = *f.session;
  s.begin_planning();
  for (int crash = 0; crash < 2; ++crash) {
    for (GridCell move : {E, E, E}) s.enqueue(move);
    ASSERT_TRUE(s.execute_order());
    testing::drive_out(s);
  }
  ASSERT_EQ(s.collision_count(), 2);
  for (int i = 0; i < 3; ++i) f.drawing().update_session(s);  // repeated calls add nothing
  EXPECT_EQ(f.state().previous_collision_count, 2);
  std::vector<glm::vec3> flashes;
  for (size_t i = 0; i < f.root().child_count(); ++i) {
    if (f.root().child(i)->name().rfind("CollisionFlash", 0) == 0) {
      flashes.push_back(static_cast<Node3D*>(f.root().child(i))->position());
    }
  }
  ASSERT_EQ(flashes.size(), 2u);
  const glm::vec3 at = f.state().world(s.collision_cell());
  for (const glm::vec3& p : flashes) {
    EXPECT_NEAR(p.x, at.x, 1e-5);
    EXPECT_NEAR(p.z, at.z, 1e-5);
  }
  EXPECT_DOUBLE_EQ(f.state().collision_shake_time, 0.28);
}

TEST(BoardSessionDrawing, PausedSessionFreezesTheVan) {
  DrawFixture f(attempt_level());
  VelmorSession& s = *f.session;
  s.begin_planning();
  for (GridCell move : {E, E}) s.enqueue(move);
  ASSERT_TRUE(s.execute_order());
  for (int i = 0; i < 10; ++i) f.frame();
  s.set_paused(true);
  f.drawing().update_session(s);
  const glm::vec3 at = f.state().player->position();
  const double yaw = f.state().player_target_yaw;
  for (int i = 0; i < 10; ++i) f.frame();
  EXPECT_NEAR(f.state().player->position().x, at.x, 1e-6);
  EXPECT_NEAR(f.state().player->position().z, at.z, 1e-6);
  EXPECT_DOUBLE_EQ(f.state().player_target_yaw, yaw);
}

TEST(BoardSessionDrawing, FirstPlacementFacesTheHeadingLaterTurnsEase) {
  // The first order runs undrawn; the first drawing finds the van heading east, planning.
  DrawFixture f(attempt_level(), false);
  VelmorSession& s = *f.session;
  s.begin_planning();
  s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  testing::drive_out(s);
  ASSERT_EQ(s.heading(), E);
  f.drawing().update_session(s);
  EXPECT_NEAR(f.state().player->rotation().y, -M_PI / 2, 1e-5) << "east at once";
  // A later heading is eased toward at 5.5 per second.
  f.state().player_target_yaw = 0.0;
  f.tree.process_frame(0.1);
  EXPECT_NEAR(f.state().player->rotation().y, -M_PI / 2 * std::exp(-5.5 * 0.1), 1e-4);
}

TEST(BoardSessionDrawing, CarriedItemsStackInRowsOfFourAndTrapsAreNeverCarried) {
  // Nine items along row 0 (one of them a "trap", carried like the others), then a hole pad.
  Json pickups = Json::array();
  for (int c = 1; c <= 9; ++c)
    pickups.push_back(testing::pickup({0, c}, c == 5 ? "trap" : "coins"));
  pickups.push_back(testing::pickup({2, 2}, "hole"));
  DrawFixture f(testing::strip_level(11, {{"pickups", pickups}}, 3));
  VelmorSession& s = *f.session;
  s.begin_planning();
  for (int i = 0; i < 9; ++i) s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  f.frames_until([&] { return s.phase() != SessionPhase::DRIVING; });
  f.frame();
  const auto& icons = f.drawing().carried_item_icons();
  ASSERT_EQ(icons.size(), 9u);
  EXPECT_NE(icons[4]->name().find("trap"), std::string::npos);
  // Rows of 4, 4 and 1; the last one centred above the van.
  const double xs[] = {-0.825, -0.275, 0.275, 0.825, -0.825, -0.275, 0.275, 0.825, 0.0};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_NEAR(icons[i]->position().x, xs[i], 1e-5) << i;
    EXPECT_NEAR(icons[i]->position().y, 1.32 + 0.46 * double(i / 4), 0.056) << i;
    EXPECT_NEAR(icons[i]->scale().x, 0.42, 1e-5) << i;
  }
}

TEST(BoardSessionDrawing, ADeliveryHappensOnceWhereItemsArriveAndTrapPadsAreNotTakenUp) {
  // Stop B at (0, 1) with nothing carried yet, coins at (0, 2), the goal at (0, 3).
  Json level =
      testing::strip_level(4, {{"checkpoints", Json::parse("[[0, 1]]")},
                               {"pickups", Json::array({testing::pickup({0, 2}, "coins")})}});
  DrawFixture f(level);
  VelmorSession& s = *f.session;
  s.begin_planning();
  s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  f.frames_until([&] { return s.phase() == SessionPhase::PLANNING; });
  EXPECT_EQ(f.drawing().delivered_endpoint_cells().size(), 1u) << "B is marked though empty";
  for (GridCell move : {E, E}) s.enqueue(move);
  ASSERT_TRUE(s.execute_order());
  f.frames_until([&] { return s.phase() == SessionPhase::WON; });
  f.frame();
  EXPECT_EQ(count_children(f.root(), "DeliveryBurst"), 1);
  EXPECT_EQ(f.drawing().delivered_pickup_indices(), std::set<int>{0});
  EXPECT_GT(f.state().victory_celebration_time, 0.0);
}

TEST(BoardSessionDrawing, StopBadgesReadOnTheLargestBoard) {
  // Planning at 1280 x 800 under the HUD's bars: every stop's letter stands at least 20 pixels
  // high, on the 13 x 13 finales as on a small map.
  for (const char* map :
       {"cidade_rua_das_janelas", "cidade_anel_metropolitano", "biomas_anel_da_meia_noite"}) {
    const Json level = testing::packaged_level(map);
    ASSERT_TRUE(level.is_object()) << map;
    testing::BoardFixture b(true);
    VelmorSession session(level);
    testing::show_planning_under_bars(b, level, {1280, 800}, 0.1, 0.2, session, 60);
    const Camera3D& camera = *b.state().camera.get();
    int badges = 0;
    for (const EndpointBeacon& beacon : b.state().endpoint_beacons) {
      const Node* letter = beacon.root.get()->find_child("BadgeLabel");
      ASSERT_NE(letter, nullptr);
      const testing::ScreenRect r = testing::screen_rect(letter, camera, {1280, 800});
      EXPECT_GE(r.hi.y - r.lo.y, 20.0f) << map << " " << beacon.label;
      ++badges;
    }
    EXPECT_GE(badges, 2) << map;
  }
}

}  // namespace
}  // namespace velmor
