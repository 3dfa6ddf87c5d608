/*
 * Plays one scripted attempt without a window and writes a numbered PNG for each frame it draws.
 * The arrows and the output directory are checked first, then the board is built and the moves are
 * queued while the session is still planning. The frame loop launches the order and ticks the
 * session, and the session's change signal lets Attempt update the cameras and record crashes.
 * Samples gathered on the way feed a half-speed replay, which takes over the remaining frames once
 * a crashed attempt has settled.
 */
#include "drive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "domain/game_session.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/label_3d_renderer.h"
#include "showcase.h"

namespace velmor::board_demo {

namespace {

constexpr double FRAME = 1.0 / 30.0;

// Up and down change the first component and left and right the second, so 'U' gives {-1, 0}. For
// an unknown letter it returns false and leaves out untouched. Only capitals match, so the caller
// converts first.
bool arrow_direction(char letter, GridCell& out) {
  switch (letter) {
    case 'U':
    case 'N':
      out = {-1, 0};
      return true;
    case 'D':
    case 'S':
      out = {1, 0};
      return true;
    case 'L':
    case 'W':
      out = {0, -1};
      return true;
    case 'R':
    case 'E':
      out = {0, 1};
      return true;
  }
  return false;
}

// What the game's controller does to the board around a session, reduced to the drawing.
struct Attempt {
  // Held by reference, so the board must outlive the attempt; run_drive declares its Showcase
  // first for that reason.
  VelmorBoardView& board;
  VelmorSession session;
  std::vector<ReplayFrame> recorded;
  int drawn_collisions = 0;
  // Negative until a crash frame has been recorded; a later crash overwrites both the time and the
  // cell, so the replay centres on the last one.
  double impact_time = -1.0;
  GridCell impact_cell;

  Attempt(VelmorBoardView& view, const Json& level) : board(view), session(level) {}

  void focus_next_leg() {
    board.cameras().set_overview_focus(session.position(), session.active_target_cell());
  }
  void changed() {
    const bool driving = session.phase() == SessionPhase::DRIVING && !session.paused();
    board.cameras().set_drive_camera(driving);
    board.session_drawing().set_vehicle_moving(driving);
    board.session_drawing().update_session(session);
    // The signal can fire many times after one crash; comparing with the last count seen records
    // each increase once.
    if (session.collision_count() > drawn_collisions) {
      drawn_collisions = session.collision_count();
      ReplayFrame impact = board.replay().collision_replay_frame(session, true);
      if (!impact.empty()) {
        impact_time = impact.time;
        impact_cell = session.collision_cell();
        recorded.push_back(impact);
      }
    }
    if (!driving && !board.cameras().navigation_overview()) focus_next_leg();
  }
};

}  // namespace

int run_drive(const DriveRun& run, GlDevice& device, Renderer3D& renderer) {
  std::vector<GridCell> moves;
  for (char letter : run.arrows) {
    GridCell d;
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    if (!arrow_direction(char(std::toupper(static_cast<unsigned char>(letter))), d)) {
      std::fprintf(stderr, "board_demo: %c is not an arrow (U, D, L, R)\n", letter);
      return 2;
    }
    moves.push_back(d);
  }
  std::error_code ec;
  std::filesystem::create_directories(run.screenshot_dir, ec);
  if (ec) {
    std::fprintf(stderr, "board_demo: cannot make %s\n", run.screenshot_dir.c_str());
    return 1;
  }

  std::string error;
  ui::Label3DRenderer labels;
  GlRenderTarget target(run.size.x, run.size.y);
  if (!target.complete()) {
    std::fprintf(stderr, "board_demo: no offscreen target\n");
    return 1;
  }

  Showcase show = build_level_board(run.level, run.size);
  VelmorBoardView& board = *show.board;
  board.cameras().set_viewport_size(glm::vec2(run.size));
  board.cameras().fit_camera();
  Attempt attempt(board, run.level);
  VelmorSession& session = attempt.session;
  // The handler captures attempt by reference, so attempt must stay in place for as long as the
  // session can signal.
  Connection link = session.changed.connect([&] { attempt.changed(); });

  const int rows = board::level_rows(run.level), cols = board::level_cols(run.level);
  if (rows >= 7 || cols >= 7) board.cameras().set_navigation_overview(true);
  session.begin_planning();
  if (!board.cameras().navigation_overview()) attempt.focus_next_leg();
  board.cameras().set_suggested_route_visible(false);
  session.advance_sim(run.wait_ticks);
  for (GridCell move : moves) session.enqueue(move);
  board.session_drawing().update_session(session);

  // The picture is captured while the offscreen target is still bound, and the target is released
  // before saving so that both return paths leave it unbound. Frame 7 becomes frame_0007.png.
  auto draw = [&](int k) {
    device.bind_target(&target);
    renderer.set_time(float(k * FRAME));
    renderer.render(show.tree->root(), board.state().camera.get());
    labels.render(device, show.tree->root(), *board.state().camera.get(), run.size);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04d.png", k);
    const std::string file = run.screenshot_dir + "/" + name;
    const Image picture = renderer.capture();
    device.bind_target(nullptr);
    if (!picture.save_png(file, &error)) {
      std::fprintf(stderr, "board_demo: %s\n", error.c_str());
      return false;
    }
    return true;
  };

  // A few frames of planning, then the launch as the controller does it.
  const int launch_at = std::min(run.frames / 6, 10);
  double sample_clock = 0.0;
  bool replaying = false;
  double replay_time = 0.0;
  int settled = 0;
  for (int k = 0; k < run.frames; ++k) {
    if (k == launch_at) {
      board.cameras().set_navigation_overview(false);
      attempt.focus_next_leg();
      board.cameras().set_drive_camera(true);
      if (!session.execute_order())
        std::printf("the order was refused: %s\n", session.feedback().c_str());
    }
    if (!replaying) {
      session.tick(FRAME);
      board.session_drawing().update_session(session);
      sample_clock += FRAME;
      // At 1/30 s a frame, seven frames make about 0.233 s and eight about 0.267 s, so a sample is
      // taken every eighth frame until the phase is final.
      if (sample_clock >= 0.24 && !is_final(session.phase())) {
        sample_clock = 0.0;
        ReplayFrame frame = board.replay().collision_replay_frame(session);
        if (!frame.empty()) attempt.recorded.push_back(frame);
      }
      // A second after the van stops following a crash, replay the crash.
      settled = session.phase() == SessionPhase::DRIVING ? 0 : settled + 1;
      // Needs 31 frames in a row outside DRIVING, over 30 frames still to come, and at least two
      // recorded frames to blend between. With 90 frames, the last k that can start a replay is
      // 59.
      if (settled > 30 && attempt.drawn_collisions > 0 && k + 30 < run.frames &&
          attempt.recorded.size() > 1 && board.replay().begin_collision_replay(session)) {
        replaying = true;
        // Crash frames are appended from the signal handler, between the periodic samples, while
        // the search below relies on ascending times.
        std::stable_sort(
            attempt.recorded.begin(), attempt.recorded.end(),
            [](const ReplayFrame& a, const ReplayFrame& b) { return a.time < b.time; });
        replay_time = std::max(0.0, attempt.impact_time - 1.2);
        std::printf("replay from %.2f s\n", replay_time);
      }
    } else {
      // Half speed: each drawn frame advances the replay by 1/60 s, so a full 1.2 s lead-in takes
      // about 72 frames. The session is no longer ticked here.
      replay_time += FRAME * 0.5;
      const auto& frames = attempt.recorded;
      size_t right = 0;
      while (right + 1 < frames.size() && frames[right].time < replay_time) ++right;
      const size_t left = right == 0 ? 0 : right - 1;
      ReplaySample sample;
      sample.left = frames[left];
      sample.right = frames[right];
      const double span = frames[right].time - frames[left].time;
      // With neighbours at 1.00 and 1.24 s, a replay time of 1.06 s gives 0.25. Before the first
      // frame both sides are the same one, so the zero span gives 1.0; past the last frame the
      // clamp holds the final pose.
      sample.weight =
          span > 0.0 ? std::clamp((replay_time - frames[left].time) / span, 0.0, 1.0) : 1.0;
      sample.time = replay_time;
      if (replay_time >= attempt.impact_time && replay_time - attempt.impact_time <= 0.65) {
        sample.impact =
            ReplayImpact{attempt.impact_time, attempt.impact_cell, session.collision_kind()};
      }
      board.replay().show_collision_replay_frame(sample, true, FRAME * 0.5, false);
    }
    show.tree->process_frame(FRAME);
    if (!draw(k)) return 1;
    show.tree->frame_drawn();
  }
  if (replaying) board.replay().end_collision_replay();
  std::printf(
      "frames %d phase %s ticks %lld collisions %d collected %zu carried %zu delivered %zu\n",
      run.frames, std::string(phase_name(session.phase())).c_str(),
      static_cast<long long>(session.sim_tick()), session.collision_count(),
      session.collected().size(), board.session_drawing().carried_pickup_indices().size(),
      board.session_drawing().delivered_pickup_indices().size());
  // Shader errors are printed but do not change the exit code.
  for (const auto& e : renderer.shader_errors()) std::fprintf(stderr, "%s\n", e.c_str());
  return 0;
}

}  // namespace velmor::board_demo
