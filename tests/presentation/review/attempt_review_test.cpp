// The attempt review against a real delivery session, a stand-in board that draws frames from
// the session the way the board view does, and a recording game UI; the main loop's clock is a
// fixed frame step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/session/session_test_maps.h"
#include "domain/session_move.h"
#include "domain/traffic_lanes.h"
#include "engine/render/camera3d.h"
#include "presentation/board/board_replay_view.h"
#include "presentation/board/board_test_support.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/review/attempt_review_controller.h"
#include "shell/main_review_port.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using testing::E;
using testing::N;
using testing::order;
using testing::S;
using testing::strip_level;
using testing::traffic_level;
using Queue = std::vector<GridCell>;

constexpr double FRAME = 1.0 / 60.0;
constexpr double SIM_DT = VelmorSession::SIM_DT;

glm::vec3 ground(const LanePose& pose) { return {float(pose.x), 0.0f, float(pose.y)}; }

// Draws frames straight from the session, the way the board view does.
class FakeBoard : public ReplayBoard {
 public:
  ReplayFrame collision_replay_frame(const VelmorSession& s, bool impact,
                                     bool whole_tick) override {
    ++frames_asked;
    if (building) return {};
    ReplayFrame f;
    f.valid = true;
    f.time = (double(s.sim_tick()) + (whole_tick ? 0.0 : s.traffic_fraction())) * SIM_DT;
    f.player = Transform3D::from_translation(ground(s.travel_pose(s.movement_progress())));
    for (const TrafficVehicleState& state : s.traffic_states()) {
      f.traffic.push_back({true,
                           Transform3D::from_translation(ground(TrafficLanes::traffic_pose(state))),
                           state.active});
    }
    f.phase = s.phase();
    f.queue = s.queue();
    f.active = s.active_direction();
    f.collected.assign(s.collected().begin(), s.collected().end());
    f.checkpoints.assign(s.reached_checkpoints().begin(), s.reached_checkpoints().end());
    f.target = s.active_target_cell();
    if (impact) {
      f.time = double(s.sim_tick()) * SIM_DT;
      const Json& contact = s.last_traffic_contact();
      if (json::get_int(contact, "ordinal", 0) == s.collision_count() &&
          s.collision_kind() == "veículo em movimento") {
        f.time = contact["time"].get<double>();
      }
    }
    return f;
  }
  bool begin_collision_replay(const VelmorSession&) override {
    if (refuse || open) return false;
    open = true;
    return true;
  }
  void show_collision_replay_frame(const ReplaySample& sample, bool follow_car, double delta,
                                   bool cut) override {
    shown.push_back(sample);
    followed = follow_car;
    camera_delta = delta;
    camera_cut = cut;
  }
  void end_collision_replay() override {
    open = false;
    ++ended;
  }
  bool web_presentation() const override { return web; }

  bool building = false;
  bool refuse = false;
  bool web = false;
  bool open = false;
  int frames_asked = 0;
  int ended = 0;
  std::vector<ReplaySample> shown;
  bool followed = false;
  double camera_delta = -1.0;
  bool camera_cut = false;
};

class FakeUi : public ReplayUi {
 public:
  std::string screen() const override { return current; }
  void set_collision_replay_available(bool value) override { available = value; }
  void show_collision_replay(bool order) override {
    overlay = true;
    has_order = order;
  }
  void close_collision_replay() override { overlay = false; }
  void update_collision_replay(const ReplaySample&, double at, double length, double rate,
                               bool is_paused) override {
    ++updates;
    elapsed = at;
    duration = length;
    speed = rate;
    paused = is_paused;
  }
  void set_collision_replay_following_car(bool value) override { following = value; }

  std::string current = "game";
  bool available = false;
  bool overlay = false;
  bool has_order = false;
  int updates = 0;
  double elapsed = -1.0, duration = -1.0, speed = 0.0;
  bool paused = false;
  std::optional<bool> following;
};

// One attempt wired the way the main controller wires it: every change notification is
// captured, every frame is sampled, every accepted launch is announced first.
struct Attempt {
  explicit Attempt(const Json& level, bool allow_extra = false, bool board_building = false)
      : session(level, allow_extra),
        changed(session.changed.connect([this] { review.capture_state(session); })) {
    review.configure(&board, &ui);
    board.building = board_building;
    session.begin_planning();
  }

  void frames(int count) {
    for (int i = 0; i < count && !is_final(session.phase()); ++i) frame(FRAME);
  }
  void frame(double delta) {
    session.tick(delta);
    review.sample_live(session);
  }
  bool go() {
    if (session.can_execute_order()) review.before_order(session);
    return session.execute_order();
  }
  void drive_out(int max_frames = 4000) {
    for (int i = 0; i < max_frames && session.phase() == SessionPhase::DRIVING; ++i) frame(FRAME);
  }
  // To the result screen and into the review.
  void open_review() {
    ui.current = "result";
    review.open();
  }
  const std::vector<ReplayFrame>& history() const { return review.recording().history(); }

  VelmorSession session;
  FakeBoard board;
  FakeUi ui;
  AttemptReview review;
  Connection changed;
};

// An open strip whose van starts on its top row: an order north runs off the board's edge.
Json edge_level() { return strip_level(6, {{"seconds", 600}}, 2); }

// ---------------------------------------------------------------- recording

TEST(AttemptReviewRecording, QueueEditsMergeIntoTheLatestFrame) {
  Attempt a(strip_level(6));
  a.frames(10);  // 1/6 s of planning: ordinary frames a fraction into the tick
  const size_t before = a.history().size();
  const double latest = a.history().back().time;
  ASSERT_GT(latest, double(a.session.sim_tick()) * SIM_DT);

  a.session.enqueue(E);
  ASSERT_EQ(a.history().size(), before);  // merged, not dropped and not appended
  EXPECT_DOUBLE_EQ(a.history().back().time, latest);
  EXPECT_EQ(a.history().back().queue_edits, (std::vector<Queue>{{E}}));
  EXPECT_TRUE(a.history().back().preserve);

  a.session.enqueue(E);
  a.session.undo();
  a.session.clear_queue();
  EXPECT_EQ(a.history().back().queue_edits, (std::vector<Queue>{{E}, {E, E}, {E}, {}}));

  // A notification while paused records nothing.
  a.session.set_paused(true);
  a.session.set_paused(false);
  EXPECT_EQ(a.history().back().queue_edits.size(), 4u);
}

TEST(AttemptReviewRecording, ALaunchReplacesThePlanningFramesOfItsTick) {
  Attempt a(strip_level(6));
  a.frames(30);  // half a second of planning: a sixth of the way into tick 4
  const double tick_time = double(a.session.sim_tick()) * SIM_DT;
  a.session.enqueue(E);
  a.frames(3);  // another ordinary frame inside the same tick
  ASSERT_EQ(double(a.session.sim_tick()) * SIM_DT, tick_time);
  const size_t after_tick =
      size_t(std::count_if(a.history().begin(), a.history().end(),
                           [&](const ReplayFrame& f) { return f.time > tick_time; }));
  ASSERT_EQ(after_tick, 2u);
  a.session.enqueue(E);

  ASSERT_TRUE(a.go());
  // The launch frame (merged with the session's own notification of the launch) ends the
  // history at the launch's whole tick and carries the edits of the frames it replaced.
  const ReplayFrame& launch = a.history().back();
  EXPECT_DOUBLE_EQ(launch.time, tick_time);
  EXPECT_EQ(launch.phase, SessionPhase::DRIVING);
  EXPECT_FALSE(launch.idle_planning);
  EXPECT_TRUE(launch.preserve);
  EXPECT_EQ(launch.queue_edits, (std::vector<Queue>{{E}, {E, E}}));
  for (size_t i = 0; i + 1 < a.history().size(); ++i) EXPECT_LT(a.history()[i].time, tick_time);
  ASSERT_EQ(a.review.recording().order_starts().size(), 1u);
  EXPECT_DOUBLE_EQ(a.review.recording().order_starts()[0], tick_time);
}

TEST(AttemptReviewRecording, ImpactsAreMarkedOnceWithTheSessionsCellAndKind) {
  struct Case {
    const char* what;
    Json level;
    std::vector<GridCell> arrows;
    int wait_ticks;
    std::string kind;  // "" when nothing is marked
  };
  const Case cases[] = {
      {"off the board's edge, at the whole tick", edge_level(), {N}, 0, "fim da rua"},
      {"into the moving bus, at the contact instant",
       traffic_level(Json::array()),
       {E, E, S, S},
       20,
       "veículo em movimento"},
      {"a shield absorbs the bus",
       traffic_level(Json::array({testing::pickup({0, 1}, "shield")})),
       {E, E, S, S},
       20,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Attempt a(c.level);
    a.session.advance_sim(c.wait_ticks);
    for (GridCell arrow : c.arrows) a.session.enqueue(arrow);
    ASSERT_TRUE(a.go());
    a.drive_out();
    const auto& impacts = a.review.recording().impacts();
    if (c.kind.empty()) {
      EXPECT_EQ(a.session.collision_count(), 0);
      EXPECT_TRUE(impacts.empty());
      continue;
    }
    ASSERT_EQ(a.session.collision_count(), 1);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].kind, c.kind);
    EXPECT_EQ(impacts[0].cell, a.session.collision_cell());
    const Json& contact = a.session.last_traffic_contact();
    const double expected = c.kind == "veículo em movimento" ? contact["time"].get<double>() : -1.0;
    const auto contact_frame = std::find_if(a.history().begin(), a.history().end(),
                                            [](const ReplayFrame& f) { return f.exact_contact; });
    ASSERT_NE(contact_frame, a.history().end());
    EXPECT_DOUBLE_EQ(contact_frame->time, impacts[0].time);
    if (expected >= 0.0) {
      EXPECT_DOUBLE_EQ(impacts[0].time, expected);
    } else {
      EXPECT_NEAR(impacts[0].time / SIM_DT, std::round(impacts[0].time / SIM_DT), 1e-9);
    }
    // Frames in order, none taken before the contact and kept after it.
    for (size_t i = 1; i < a.history().size(); ++i) {
      EXPECT_LE(a.history()[i - 1].time, a.history()[i].time);
    }
  }
}

TEST(AttemptReviewRecording, NothingIsRecordedWhileTheBoardBuildsOrTheSessionIsPaused) {
  Attempt a(strip_level(6));
  const size_t first = a.history().size();
  a.board.building = true;
  a.frames(20);
  a.session.enqueue(E);
  EXPECT_EQ(a.history().size(), first);
  EXPECT_EQ(a.history().back().queue_edits.size(), 0u);

  a.board.building = false;
  a.session.set_paused(true);
  const int asked = a.board.frames_asked;
  a.review.sample_live(a.session, true);
  EXPECT_EQ(a.board.frames_asked, asked);
  a.session.set_paused(false);
  a.frames(3);
  EXPECT_GT(a.history().size(), first);
}

TEST(AttemptReviewRecording, ANewSessionStartsANewRecording) {
  Attempt a(edge_level());
  order(a.session, {N});
  a.drive_out();
  ASSERT_FALSE(a.review.recording().empty());

  VelmorSession retry(edge_level());
  retry.begin_planning();
  a.ui.available = true;
  a.review.sample_live(retry);
  EXPECT_FALSE(a.ui.available);
  EXPECT_TRUE(a.review.recording().impacts().empty());
  EXPECT_LE(a.history().size(), 1u);  // at most retry's own first frame
}

// The review holds its session by a handle: a session gone is never read again, and a new one
// made in the very same place starts its own recording.
TEST(AttemptReviewRecording, ASessionInTheOldOnesPlaceIsANewOne) {
  FakeBoard board;
  FakeUi ui;
  AttemptReview review;
  review.configure(&board, &ui);
  std::optional<VelmorSession> session(std::in_place, edge_level());
  const VelmorSession* first = &*session;
  session->begin_planning();
  // Off the board's edge until the orders or the lives run out.
  for (int attempt = 0; attempt < 6 && !is_final(session->phase()); ++attempt) {
    for (int i = 0; i < 30; ++i) {
      session->tick(FRAME);
      review.sample_live(*session);
    }
    session->enqueue(N);
    if (session->can_execute_order()) review.before_order(*session);
    session->execute_order();
    for (int i = 0; i < 4000 && session->phase() == SessionPhase::DRIVING; ++i) {
      session->tick(FRAME);
      review.sample_live(*session);
    }
    review.capture_state(*session);
  }
  ASSERT_TRUE(is_final(session->phase()));
  ASSERT_FALSE(review.recording().empty());

  // The finished attempt's session is gone: the result screen's replay has nothing to read.
  session.reset();
  ui.current = "result";
  review.open();
  EXPECT_FALSE(board.open);
  EXPECT_FALSE(ui.overlay);

  // A new session at the same address, as a retry of the same map makes it.
  session.emplace(edge_level());
  ASSERT_EQ(&*session, first);
  session->begin_planning();
  ui.current = "game";
  review.sample_live(*session);
  EXPECT_TRUE(review.recording().impacts().empty());
  EXPECT_LE(review.recording().history().size(), 1u);
}

// ---------------------------------------------------------------- the review

// Two orders that run off the board's edge, then a third that delivers.
void finish(Attempt& a) {
  for (int i = 0; i < 2; ++i) {
    a.frames(30);
    a.session.enqueue(N);
    a.go();
    a.drive_out();
  }
  a.frames(30);
  for (int i = 0; i < 5; ++i) a.session.enqueue(E);
  a.go();
  a.drive_out();
  ASSERT_EQ(a.session.phase(), SessionPhase::WON);
}

TEST(AttemptReviewControls, OpenOnlyFromTheResultOfAFinishedRecordedAttempt) {
  struct Case {
    const char* what;
    bool finish;
    const char* screen;
    bool refuse;
    bool opens;
  };
  const Case cases[] = {
      {"the result of a finished attempt", true, "result", false, true},
      {"the pause screen", true, "pause", false, false},
      {"an attempt still running", false, "result", false, false},
      {"a board that refuses its replay view", true, "result", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Attempt a(edge_level());
    if (c.finish) {
      finish(a);
    } else {
      a.frames(5);
    }
    EXPECT_EQ(a.ui.available, c.finish);
    a.ui.current = c.screen;
    a.board.refuse = c.refuse;
    a.review.open();
    EXPECT_EQ(a.review.is_active(), c.opens);
    EXPECT_EQ(a.ui.overlay, c.opens);
    EXPECT_EQ(a.board.open, c.opens);
    EXPECT_EQ(a.board.shown.size(), c.opens ? 1u : 0u);  // the first moment at once
  }

  // Nothing recorded: nothing to review.
  Attempt empty(edge_level(), false, true);
  finish(empty);
  EXPECT_FALSE(empty.ui.available);
  empty.open_review();
  EXPECT_FALSE(empty.review.is_active());
}

TEST(AttemptReviewControls, PlaybackControls) {
  Attempt a(edge_level());
  finish(a);
  a.open_review();
  ASSERT_TRUE(a.review.is_active());
  EXPECT_TRUE(a.ui.has_order);
  EXPECT_FALSE(a.review.following_car());

  // A second open while playing changes nothing.
  a.review.tick(0.5);
  const double at = a.ui.elapsed;
  a.review.open();
  EXPECT_DOUBLE_EQ(a.ui.elapsed, at);

  a.review.seek(0.5);
  EXPECT_TRUE(a.ui.paused);
  EXPECT_TRUE(a.board.camera_cut);
  EXPECT_NEAR(a.ui.elapsed, a.ui.duration * 0.5, 1e-9);
  // Paused: a frame step changes nothing on the board or the overlay.
  const size_t shown = a.board.shown.size();
  a.review.tick(FRAME);
  EXPECT_EQ(a.board.shown.size(), shown);

  a.review.last_order();
  EXPECT_FALSE(a.ui.paused);
  EXPECT_EQ(a.board.shown.back().order, 3);
  a.review.tick(FRAME);
  EXPECT_DOUBLE_EQ(a.board.camera_delta, FRAME);
  EXPECT_FALSE(a.board.camera_cut);

  a.review.pause();
  EXPECT_TRUE(a.ui.paused);
  a.review.tick(FRAME);
  EXPECT_DOUBLE_EQ(a.board.camera_delta, 0.0);

  a.review.cycle_speed();
  EXPECT_DOUBLE_EQ(a.ui.speed, 2.0);

  a.review.toggle_camera();
  EXPECT_TRUE(a.review.following_car());
  EXPECT_EQ(a.ui.following, true);
  EXPECT_TRUE(a.board.followed);

  a.review.close();
  EXPECT_FALSE(a.review.is_active());
  EXPECT_FALSE(a.ui.overlay);
  EXPECT_FALSE(a.board.open);
  EXPECT_EQ(a.board.ended, 1);

  // Closed: the controls do nothing, and a new review opens from the start, overview camera.
  const int updates = a.ui.updates;
  a.review.seek(0.2);
  a.review.pause();
  a.review.toggle_camera();
  a.review.close();
  EXPECT_EQ(a.ui.updates, updates);
  EXPECT_EQ(a.board.ended, 1);
  a.review.open();
  EXPECT_DOUBLE_EQ(a.ui.elapsed, 0.0);
  EXPECT_FALSE(a.review.following_car());
}

TEST(AttemptReviewControls, TheWebPresentationKeepsTheOverviewCamera) {
  Attempt a(edge_level());
  finish(a);
  a.board.web = true;
  a.open_review();
  a.review.toggle_camera();
  EXPECT_FALSE(a.review.following_car());
  EXPECT_FALSE(a.ui.following.has_value());
}

// ---------------------------------------------------------------- a real attempt

// Plays one checked-in winning attempt of the packaged campaign through the frame loop.
TEST(AttemptReviewReplay, ARecordedWinReplaysToTheLiveFinalBoard) {
  const std::string map_id = "cidade_avenida_do_semaforo";
  Json proof =
      Json::parse(testing::read_text(testing::fixture_path("solutions/" + map_id + ".json")));
  Json catalog = Json::parse(testing::read_text(testing::source_dir() / "data" / "levels.json"));
  Json level;
  for (const Json& entry : catalog["levels"]) {
    if (entry.value("id", "") == map_id) level = entry;
  }
  ASSERT_FALSE(level.is_null());
  VelmorLevelCatalog::normalize_cells(level);
  Attempt a(VelmorSession::setup_campaign_mode(level, "classic"), true);

  int launches = 0;
  for (const Json& event : proof["events"]) {
    std::optional<SessionMove> move = SessionMove::from_json(event);
    ASSERT_TRUE(move.has_value());
    // Frames up to the move's tick, then whole ticks for the last fraction of a frame.
    while (a.session.sim_tick() < move->tick && !is_final(a.session.phase())) {
      const double left =
          (double(move->tick - a.session.sim_tick()) - a.session.traffic_fraction()) * SIM_DT;
      if (left > FRAME + 0.001) {
        a.frame(FRAME);
      } else {
        a.session.advance_sim(move->tick - a.session.sim_tick());
        a.review.sample_live(a.session);
      }
    }
    if (move->op == SessionMove::Op::GO && a.session.can_execute_order()) {
      a.review.before_order(a.session);
      ++launches;
    }
    ASSERT_TRUE(a.session.apply(*move).taken()) << event.dump();
  }
  a.frames(20000);
  ASSERT_EQ(a.session.phase(), SessionPhase::WON);
  ASSERT_TRUE(a.ui.available);
  const ReplayFrame live = a.board.collision_replay_frame(a.session, false, true);

  a.open_review();
  ASSERT_TRUE(a.review.is_active());
  for (int i = 0; i < 100000 && a.ui.elapsed < a.ui.duration; ++i) a.review.tick(FRAME);
  ASSERT_DOUBLE_EQ(a.ui.elapsed, a.ui.duration);
  // Cut planning makes the replay shorter than the attempt, the holds make it longer.
  const CollisionReplay& r = a.review.recording();
  EXPECT_NEAR(
      a.ui.duration,
      r.history().back().time - r.history().front().time + r.inserted_time() - r.removed_time(),
      1e-9);

  const ReplaySample& end = a.board.shown.back();
  EXPECT_EQ(end.order, launches);
  EXPECT_EQ(end.left.phase, SessionPhase::WON);
  EXPECT_DOUBLE_EQ(end.left.time, live.time);
  EXPECT_EQ(end.left.player.origin, live.player.origin);
  EXPECT_EQ(end.left.queue, live.queue);
  EXPECT_EQ(end.left.collected, live.collected);
  EXPECT_EQ(end.left.checkpoints, live.checkpoints);
  EXPECT_EQ(end.left.target, live.target);
  ASSERT_EQ(end.left.traffic.size(), live.traffic.size());
  for (size_t i = 0; i < live.traffic.size(); ++i) {
    EXPECT_EQ(end.left.traffic[i].transform.origin, live.traffic[i].transform.origin);
    EXPECT_EQ(end.left.traffic[i].visible, live.traffic[i].visible);
  }
  EXPECT_EQ(r.impacts().size(), size_t(a.session.collision_count()));
  EXPECT_LE(r.history().size(), CollisionReplay::FRAME_LIMIT);

  a.review.close();
  EXPECT_FALSE(a.board.open);
}

// ---------------------------------------------------------------- the real board view

// The real board view showing a level, its session and the review recording it, joined as the
// game joins them.
struct ReviewedBoard {
  explicit ReviewedBoard(const Json& level, glm::vec2 viewport = glm::vec2(0))
      : view(tree.root()->add_child(std::make_unique<VelmorBoardView>(
            "BoardView", std::make_unique<testing::FakeModelSource>()))),
        session(level),
        board(*view) {
    if (viewport.x > 0) view->cameras().set_viewport_size(viewport);
    view->show_level(level);
    review.configure(&board, &ui);
    link = session.changed.connect([this] {
      view->set_vehicle_moving(session.phase() == SessionPhase::DRIVING);
      view->update_session(session);
      review.capture_state(session);
    });
    session.begin_planning();
  }
  // One live frame of the attempt, recorded.
  void frame() {
    session.tick(FRAME);
    view->update_session(session);
    tree.process_frame(FRAME);
    review.sample_live(session);
  }

  SceneTree tree;
  VelmorBoardView* view;
  VelmorSession session;
  BoardReplayPort board;
  FakeUi ui;
  AttemptReview review;
  Connection link;
};

TEST(AttemptReviewBoard, TheBoardViewRecordsAndReplaysAnAttempt) {
  ReviewedBoard rig(traffic_level(Json::array()));
  VelmorBoardView* view = rig.view;
  VelmorSession& session = rig.session;
  FakeUi& ui = rig.ui;
  AttemptReview& review = rig.review;
  const auto frame = [&] { rig.frame(); };
  const auto go = [&](std::initializer_list<GridCell> arrows) {
    for (GridCell a : arrows) session.enqueue(a);
    if (session.can_execute_order()) review.before_order(session);
    ASSERT_TRUE(session.execute_order());
    for (int i = 0; i < 4000 && session.phase() == SessionPhase::DRIVING; ++i) frame();
  };
  while (session.sim_tick() < 20) frame();
  go({E, E, S, S});  // into the bus
  ASSERT_EQ(session.collision_kind(), "veículo em movimento");
  for (int i = 0; i < 2 && !is_final(session.phase()); ++i) {
    for (int k = 0; k < 20; ++k) frame();
    go({N, N, N});
  }
  ASSERT_TRUE(is_final(session.phase()));
  ASSERT_TRUE(ui.available);
  ASSERT_FALSE(review.recording().impacts().empty());
  EXPECT_EQ(review.recording().impacts()[0].kind, "veículo em movimento");
  const Transform3D live = view->collision_replay_frame(session).player;

  ui.current = "result";
  review.open();
  ASSERT_TRUE(review.is_active());
  EXPECT_TRUE(view->collision_replay_open());
  // The start of the attempt puts the van back where it began.
  const Transform3D start = review.recording().history().front().player;
  EXPECT_TRUE(view->collision_replay_frame(session).player.is_equal_approx(start, 1e-4f));
  EXPECT_FALSE(start.is_equal_approx(live, 1e-3f));
  for (int i = 0; i < 100000 && ui.elapsed < ui.duration; ++i) review.tick(FRAME);
  EXPECT_TRUE(view->collision_replay_frame(session).player.is_equal_approx(live, 1e-4f));

  review.close();
  EXPECT_FALSE(view->collision_replay_open());
  EXPECT_TRUE(view->collision_replay_frame(session).player.is_equal_approx(live, 1e-4f));
}

TEST(AttemptReviewBoard, TheVanTagPointsAtTheVanAtEverySpeedAndInFollowMode) {
  // The main loop's order: the review steps the replay, then the tree processes its frame. On
  // every frame, from the start's badge to the goal's, the tag's arrow stands right over the van
  // and its words stay on the screen (the follow camera passing the start once threw them
  // thousands of pixels away, and stepping aside from a badge took the arrow off the van).
  for (const glm::vec2 viewport : {glm::vec2(1280, 800), glm::vec2(412, 915)}) {
    ReviewedBoard rig(strip_level(6, {{"seconds", 600}}, 3), viewport);
    SceneTree& tree = rig.tree;
    VelmorBoardView* view = rig.view;
    VelmorSession& session = rig.session;
    FakeUi& ui = rig.ui;
    AttemptReview& review = rig.review;
    const auto frame = [&] { rig.frame(); };
    for (int k = 0; k < 20; ++k) frame();
    for (GridCell a : {E, E, E, E, E}) session.enqueue(a);
    review.before_order(session);
    ASSERT_TRUE(session.execute_order());
    for (int i = 0; i < 4000 && !is_final(session.phase()); ++i) frame();
    ASSERT_TRUE(is_final(session.phase()));
    ui.current = "result";
    for (double speed : {1.0, 2.0}) {
      for (bool follow : {false, true}) {
        const std::string what =
            std::to_string(int(viewport.x)) + "x" + std::to_string(int(viewport.y)) + " at " +
            std::to_string(int(speed)) + "x" + (follow ? ", following" : ", overview");
        review.open();
        ASSERT_TRUE(review.is_active()) << what;
        while (ui.speed != speed) review.cycle_speed();
        if (follow) review.toggle_camera();
        int frames = 0;
        float worst_arrow = 0.0f, worst_words = 0.0f;
        for (; frames < 100000 && ui.elapsed < ui.duration; ++frames) {
          review.tick(FRAME);
          tree.process_frame(FRAME);
          const Camera3D& camera = *view->state().camera.get();
          Node* root = view->state().board_root.get();
          const auto* arrow =
              dynamic_cast<const Node3D*>(root->find_child(BoardReplayView::PLAYER_POINTER_NODE));
          const auto* words =
              dynamic_cast<const Node3D*>(root->find_child(BoardReplayView::PLAYER_TAG_NODE));
          ASSERT_NE(arrow, nullptr) << what;
          ASSERT_NE(words, nullptr) << what;
          const glm::vec2 van_at =
              camera.unproject_position(view->state().player->global_position(), viewport);
          const glm::vec2 arrow_at = camera.unproject_position(arrow->global_position(), viewport);
          const glm::vec2 words_at = camera.unproject_position(words->global_position(), viewport);
          worst_arrow = std::max(worst_arrow, std::abs(arrow_at.x - van_at.x));
          EXPECT_LT(arrow_at.y, van_at.y) << what << " at " << ui.elapsed;
          EXPECT_LT(words_at.y, arrow_at.y) << what << " at " << ui.elapsed;
          const float off = std::max({0.0f, -words_at.x, words_at.x - viewport.x});
          worst_words = std::max(worst_words, off);
        }
        EXPECT_GT(frames, 60) << what;
        EXPECT_LE(worst_arrow, 3.0f) << what;
        EXPECT_EQ(worst_words, 0.0f) << what << ": the tag's words left the screen";
        review.close();
        tree.process_frame(FRAME);  // the closed view's tag is freed
      }
    }
  }
}

// ---------------------------------------------------------------- the main controller's ports

TEST(AttemptReviewPorts, TheShellReachesTheReviewAndTheGestureReader) {
  Attempt a(edge_level());
  AttemptReviewPort review(a.review);
  finish(a);
  a.ui.current = "result";
  review.open();
  EXPECT_TRUE(review.playing());
  review.tick(FRAME);
  EXPECT_NEAR(a.ui.elapsed, FRAME, 1e-12);
  review.close();
  EXPECT_FALSE(review.playing());

  MapNavigation navigation;
  MapNavigationPort gestures(navigation);
  std::vector<glm::vec2> taps;
  gestures.configure({[] { return true; }, [](glm::vec2) { return true; },
                      [](glm::vec2, glm::vec2, double) { return true; },
                      [&](glm::vec2 p) { taps.push_back(p); }});
  EXPECT_TRUE(gestures.handle(InputEvent::touch(0, {5, 5}, true)));
  EXPECT_TRUE(gestures.gesture_active());
  EXPECT_TRUE(gestures.handle(InputEvent::touch(0, {5, 5}, false)));
  EXPECT_EQ(taps, (std::vector<glm::vec2>{{5, 5}}));
  gestures.handle(InputEvent::touch(1, {5, 5}, true));
  gestures.cancel();
  EXPECT_FALSE(gestures.gesture_active());
}

}  // namespace
}  // namespace velmor
