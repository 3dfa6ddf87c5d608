/*
 * Plays short scripted drives on a board view fed by a fake model source, then reads, opens, shows
 * and closes the collision replay and compares the result with the live picture. The session is
 * the source of truth: frames are taken from it, blended as a left and right pair inside a sample,
 * and applied to the same board nodes that live play uses. Opening therefore has to come before
 * showing, and closing has to put back the camera, the van and node visibility. The last test
 * works on packaged campaign maps instead and measures on screen where the van's tag lands.
 */
#include "presentation/board/board_replay_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "board_screen_support.h"
#include "board_test_support.h"
#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

using testing::E;
using testing::S;

// A session tick counts as 0.12 s in the checks below, so one tick spans 3.6 of these frames and
// many frames fall between ticks.
constexpr double FRAME = 1.0 / 30.0;

// A bus shuttles along row 1 of an open 3 x 6 board; coins wait at (0, 1).
Json crossing_level() {
  return testing::strip_level(6,
                              {{"traffic", Json::parse("[[[1, 0], [1, 5]]]")},
                               {"traffic_types", Json::array({"bus"})},
                               {"traffic_beats", 1},
                               {"pickups", Json::array({testing::pickup({0, 1}, "coins")})}},
                              3);
}

// Couples a session to a board view. The tree owns the view, so `view` is a plain pointer valid as
// long as `tree`. Members are destroyed in reverse order: `link` goes first, then the session, and
// the tree with the view last.
struct ReplayFixture {
  SceneTree tree;
  VelmorBoardView* view;
  VelmorSession session;
  Connection link;
  explicit ReplayFixture(const Json& level) : session(level) {
    view = tree.root()->add_child(std::make_unique<VelmorBoardView>(
        "BoardView", std::make_unique<testing::FakeModelSource>()));
    view->show_level(level);
    // Connected before begin_planning, so changes signalled from there on reach the board. The
    // moving flag is set before the drawing update, so the update runs with the flag of the
    // current phase.
    link = session.changed.connect([this] {
      view->session_drawing().set_vehicle_moving(session.phase() == SessionPhase::DRIVING);
      view->session_drawing().update_session(session);
    });
    session.begin_planning();
  }
  BoardState& state() { return view->state(); }
  BoardReplayView& replay() { return view->replay(); }
  void frame() {
    // The order matters: the session advances, its new state is drawn, then the board takes its
    // own step on that state.
    session.tick(FRAME);
    view->session_drawing().update_session(session);
    tree.process_frame(FRAME);
  }
  // Idles until the session reaches `wait_ticks`, queues the moves as one order and runs frames
  // until the phase leaves DRIVING. The wait sets where traffic stands when the van departs. The
  // loop is capped at 2000 frames, about 67 s of session time. A failed ASSERT leaves this helper
  // but not the calling test.
  void drive(std::initializer_list<GridCell> moves, int wait_ticks = 0) {
    while (session.sim_tick() < wait_ticks) frame();
    for (GridCell m : moves) session.enqueue(m);
    ASSERT_TRUE(session.execute_order());
    for (int i = 0; i < 2000 && session.phase() == SessionPhase::DRIVING; ++i) frame();
  }
};

// Compares with a tolerance of 1e-4 and does not stop the test, so several mismatches can be
// reported from one run.
void expect_same(const Transform3D& a, const Transform3D& b, const std::string& what) {
  EXPECT_TRUE(a.is_equal_approx(b, 1e-4f)) << what;
}

TEST(BoardReplayView, ImpactFrameOfACrashIntoAMovingVehicle) {
  ReplayFixture f(crossing_level());
  // The 20 ticks of waiting time the van's turn south to meet the bus on row 1. The kind is
  // asserted next, so a change in timing fails there and not in the pose checks.
  f.drive({E, E, S, S}, 20);
  ASSERT_EQ(f.session.collision_kind(), "veículo em movimento");
  const ReplayFrame live = f.replay().collision_replay_frame(f.session);
  const ReplayFrame impact = f.replay().collision_replay_frame(f.session, true);
  ASSERT_FALSE(impact.empty());
  // Session time in seconds at 0.12 per tick: at tick 25 it is 3.0, and the impact must lie
  // between 2.88 and 3.0. The 1e-9 below absorbs rounding.
  const double now = f.session.sim_tick() * 0.12;
  EXPECT_LE(impact.time, now);
  EXPECT_GE(impact.time, now - 0.12 - 1e-9) << "at most one tick back";
  // Flat on its lane: no roll or pitch, ride height.
  const glm::vec3 euler = impact.player.euler();
  EXPECT_NEAR(euler.x, 0.0f, 1e-5);
  EXPECT_NEAR(euler.z, 0.0f, 1e-5);
  EXPECT_NEAR(impact.player.origin.y, board::VEHICLE_RIDE_Y, 1e-5);
  // The bus at its lane pose of that instant.
  const Json& states = json::get_array(f.session.last_traffic_contact(), "traffic");
  // Both sizes are asserted because element 0 is read right after; the level has one bus.
  ASSERT_EQ(impact.traffic.size(), 1u);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(impact.traffic[0].visible);
  EXPECT_NEAR(impact.traffic[0].transform.origin.y, board::VEHICLE_RIDE_Y, 1e-5);
  EXPECT_EQ(impact.phase, live.phase);
}

TEST(BoardReplayView, ImpactFrameOfAWallCrashKeepsTheLivePicture) {
  Json level = crossing_level();
  // From (0, 0) the third move east enters (0, 3), so the wall stops the van. Traffic and its
  // types are erased together, leaving no vehicle to crash into.
  level["walls"] = Json::parse("[[0, 3]]");
  level.erase("traffic");
  level.erase("traffic_types");
  ReplayFixture f(level);
  f.drive({E, E, E});
  ASSERT_GE(f.session.collision_count(), 1);
  ASSERT_NE(f.session.collision_kind(), "veículo em movimento");
  const ReplayFrame impact = f.replay().collision_replay_frame(f.session, true);
  const ReplayFrame live = f.replay().collision_replay_frame(f.session, false, true);
  // Nothing moving was hit, so the impact is not moved back within the tick: its time is exactly
  // the session's current time.
  EXPECT_DOUBLE_EQ(impact.time, f.session.sim_tick() * 0.12);
  expect_same(impact.player, live.player, "the van where the live board shows it");
}

TEST(BoardReplayView, FramesAreEmptyWithoutAVan) {
  SceneTree tree;
  auto* view = tree.root()->add_child(
      std::make_unique<VelmorBoardView>("BoardView", std::make_unique<testing::FakeModelSource>()));
  // Neither show_level nor update_session has run on this view, so no van exists. The frame must
  // then be empty and opening must be refused.
  VelmorSession session(crossing_level());
  EXPECT_TRUE(view->replay().collision_replay_frame(session).empty());
  EXPECT_FALSE(view->replay().begin_collision_replay(session));
}

TEST(BoardReplayView, OpenShowCloseRestoresTheLivePictureExactly) {
  ReplayFixture f(crossing_level());
  f.drive({E, E, S, S}, 20);
  const ReplayFrame before_crash = f.replay().collision_replay_frame(f.session, true);
  // Five more frames, a sixth of a second, pass after the impact frame is taken, so the live
  // picture recorded next is a later one.
  for (int i = 0; i < 5; ++i) f.frame();

  // What the live picture shows before opening.
  Camera3D& camera = *f.state().camera.get();
  const Transform3D camera_at = camera.transform();
  const float size = camera.size(), fov = camera.fov();
  const auto projection = camera.projection();
  const Transform3D van_at = f.state().player->transform();
  // Raw pointers paired with their visibility, read again after closing. This relies on the replay
  // hiding and showing the existing nodes instead of rebuilding them.
  std::vector<std::pair<Node3D*, bool>> shown;
  for (const auto& seg : f.state().trail_nodes) shown.push_back({seg.get(), seg->visible()});
  for (auto& [i, node] : f.state().pickup_nodes) shown.push_back({node.get(), node->visible()});
  for (auto& [k, ring] : f.state().powerup_rings) shown.push_back({ring.get(), ring->visible()});
  const double clock = f.state().visual_time;

  ASSERT_TRUE(f.replay().begin_collision_replay(f.session));
  // The refused second call must leave the first opening in place, as the next check shows.
  EXPECT_FALSE(f.replay().begin_collision_replay(f.session)) << "open twice";
  EXPECT_TRUE(f.replay().is_open());
  for (const auto& seg : f.state().trail_nodes) EXPECT_FALSE(seg->visible());

  // A sample at the impact, with a pickup shown again (not yet collected then).
  ReplayFrame early = before_crash;
  early.collected.clear();
  ReplaySample sample;
  // The two sides differ only in `collected`. Blending at 0.5 therefore leaves the van at the
  // impact pose, while the left side's empty set brings the pickup back.
  sample.left = early;
  sample.right = before_crash;
  sample.weight = 0.5;
  sample.time = before_crash.time;
  // The impact carries the same time as the sample, so its marker is due to be visible.
  sample.impact = ReplayImpact{before_crash.time, f.session.collision_cell(), "x"};
  f.replay().show_collision_replay_frame(sample, true, 0.1, true);
  Node* impact_ring = f.state().board_root->find_child(BoardReplayView::IMPACT_NODE);
  ASSERT_NE(impact_ring, nullptr);
  EXPECT_TRUE(static_cast<Node3D*>(impact_ring)->visible());
  EXPECT_TRUE(f.state().pickup_nodes[0]->visible());
  EXPECT_EQ(camera.projection(), Camera3D::Projection::PERSPECTIVE);
  expect_same(f.state().player->transform(), before_crash.player, "the van at the impact");

  // Frames stand still while the view is open.
  for (int i = 0; i < 10; ++i) f.frame();
  // The session and its drawing were still called in those ten frames; the board's visual clock
  // must not have moved at all.
  EXPECT_DOUBLE_EQ(f.state().visual_time, clock);

  f.replay().end_collision_replay();
  f.replay().end_collision_replay();  // closing twice does nothing
  EXPECT_FALSE(f.replay().is_open());
  expect_same(camera.transform(), camera_at, "camera");
  EXPECT_FLOAT_EQ(camera.size(), size);
  EXPECT_FLOAT_EQ(camera.fov(), fov);
  EXPECT_EQ(camera.projection(), projection);
  expect_same(f.state().player->transform(), van_at, "van");
  for (auto [node, visible] : shown) EXPECT_EQ(node->visible(), visible) << node->name();
  f.tree.process_frame(FRAME);  // the marker and the tag are released
  EXPECT_EQ(f.state().board_root->find_child(BoardReplayView::IMPACT_NODE), nullptr);
  EXPECT_EQ(f.state().board_root->find_child(BoardReplayView::PLAYER_TAG_NODE), nullptr);
}

TEST(BoardReplayView, AVehicleAppearingShowsOnlyAtTheEndOfTheBlend) {
  ReplayFixture f(crossing_level());
  f.drive({E}, 20);
  ReplayFrame a = f.replay().collision_replay_frame(f.session);
  ASSERT_EQ(a.traffic.size(), 1u);
  // Copied before the edits, so the frames differ only in the bus: hidden in `a`, visible and
  // shifted by 2 along x in `b`.
  ReplayFrame b = a;
  a.traffic[0].visible = false;
  b.traffic[0].visible = true;
  b.traffic[0].transform = a.traffic[0].transform.translated({2.0f, 0.0f, 0.0f});
  ASSERT_TRUE(f.replay().begin_collision_replay(f.session));
  Node3D* bus = f.state().traffic_nodes[0].get();
  // At weight 0.99 a blended bus would already stand 1.98 along x. It has to stay hidden at the
  // left pose until the weight reaches 1.
  ReplaySample sample{a, b, 0.99, std::nullopt, 1, a.time};
  f.replay().show_collision_replay_frame(sample);
  EXPECT_FALSE(bus->visible());
  expect_same(bus->transform(), a.traffic[0].transform, "unblended while hidden");
  sample.weight = 1.0;
  f.replay().show_collision_replay_frame(sample);
  EXPECT_TRUE(bus->visible());
  expect_same(bus->transform(), b.traffic[0].transform, "at weight 1");
  f.replay().end_collision_replay();
}

using testing::screen_rect;
using testing::ScreenRect;

TEST(BoardReplayView, TheVanTagStandsClearOfTheStopsBadges) {
  // Campaign maps with their kit models, under the review's bars: every review begins with the
  // van on the start, whose badge floats low over it (map 1's start lies on the top row, map 3's
  // in the middle). The tag must not cover a badge (it read "S[A]VAN"), must stay by the van
  // and must come back once the van has left the stop.
  struct Case {
    const char* map;
    glm::vec2 viewport;
    // Shares of the window height taken by the bars: at 800 pixels, 0.1 and 0.2 take 80 and 160
    // and leave 560.
    double top, bottom;
  };
  const Case cases[] = {
      {"cidade_rua_das_janelas", {1280, 800}, 0.1, 0.2},
      {"cidade_rua_das_janelas", {412, 915}, 0.17, 0.3},
      {"cidade_correios_da_praca", {1280, 800}, 0.1, 0.2},
      {"cidade_correios_da_praca", {412, 915}, 0.17, 0.3},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.map) + " at " + std::to_string(int(c.viewport.x)) +
                              "x" + std::to_string(int(c.viewport.y));
    const Json level = testing::packaged_level(c.map);
    ASSERT_TRUE(level.is_object()) << c.map;
    testing::BoardFixture b(true);
    VelmorSession session(level);
    testing::show_planning_under_bars(b, level, c.viewport, c.top, c.bottom, session, 60);
    BoardReplayView& replay = b.view->replay();
    ASSERT_TRUE(replay.begin_collision_replay(session)) << where;
    const ReplayFrame at_start = replay.collision_replay_frame(session);
    ReplayFrame away = at_start;  // two cells east of the start, clear of every stop's badge
    // The difference of two cell positions is a pure offset, so it moves the van two cells east
    // from whatever cell it starts on.
    away.player = at_start.player.translated(b.state().world({0, 2}) - b.state().world({0, 0}));

    for (bool follow : {false, true}) {
      // Pointers, not copies, because the checks below tell the two frames apart by address.
      for (const ReplayFrame* frame : std::array<const ReplayFrame*, 2>{&at_start, &away}) {
        const std::string what = where + (follow ? ", following" : ", overview") +
                                 (frame == &at_start ? ", on the start" : ", away");
        // The same frame on both sides at weight 0 shows that frame without any blending.
        replay.show_collision_replay_frame({*frame, *frame, 0.0, std::nullopt, 0, frame->time},
                                           follow, 0.1, true);
        const Camera3D& camera = *b.state().camera.get();
        Node3D* tag = static_cast<Node3D*>(b.root()->find_child(BoardReplayView::PLAYER_TAG_NODE));
        ASSERT_NE(tag, nullptr);
        const ScreenRect tag_rect = screen_rect(tag, camera, c.viewport);
        // Counts badge parts, two for each visible stop. Requiring 4 afterwards means at least two
        // stops were compared, so the overlap check cannot pass on an empty set.
        int badges = 0;
        for (const EndpointBeacon& beacon : b.state().endpoint_beacons) {
          if (!beacon.root.get()->is_visible_in_tree()) continue;
          const std::array<const Node*, 2> parts = {beacon.root.get()->find_child("BadgeLabel"),
                                                    beacon.badge_disc.get()};
          for (const Node* part : parts) {
            ASSERT_NE(part, nullptr) << what;
            ++badges;
            EXPECT_FALSE(tag_rect.overlaps(screen_rect(part, camera, c.viewport)))
                << what << ": the tag covers " << beacon.label;
          }
        }
        EXPECT_GE(badges, 4) << what;
        // Over the van or right beside it, no higher than it stands at rest (room above a top-row
        // stop lies under the review's top bar), and at its own spot once no badge is in the way.
        const glm::vec3 van = b.state().player->global_position();
        const glm::vec2 van_at = camera.unproject_position(van, c.viewport);
        // Horizontal distance from the van's screen point to the tag, 0 when the point lies within
        // its width. With a tag from 600 to 680 and the van at 700 it is 20, below the half width
        // of 40; at 730 it would be 50 and fail.
        const float aside = std::max({0.0f, tag_rect.lo.x - van_at.x, van_at.x - tag_rect.hi.x});
        EXPECT_LT(aside, 0.5f * (tag_rect.hi.x - tag_rect.lo.x)) << what;
        // Screen y grows downward, so the tag's lower edge has to lie above the van's point.
        EXPECT_LT(tag_rect.hi.y, van_at.y) << what;
        EXPECT_GE(tag_rect.lo.x, 0.0f) << what;
        EXPECT_LE(tag_rect.hi.x, c.viewport.x) << what;
        // Avoiding a badge may shift the tag sideways but not change its height over the van.
        EXPECT_NEAR(tag->position().y - b.state().player->position().y,
                    BoardReplayView::PLAYER_TAG_HEIGHT, 1e-3f)
            << what;
        if (frame == &away && !follow) {
          // With the height already checked, a total distance equal to that height means there is
          // no sideways shift left.
          EXPECT_NEAR(glm::length(tag->position() - b.state().player->position()),
                      BoardReplayView::PLAYER_TAG_HEIGHT, 1e-3f)
              << what;
        }
      }
    }
    replay.end_collision_replay();
  }
}

}  // namespace
}  // namespace velmor
