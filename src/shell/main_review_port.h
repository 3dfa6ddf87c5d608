/*
 * Thin adapters that put concrete classes behind the interfaces their users call. Two of them face
 * the main controller, which drives the attempt review and the gesture reader through them; the
 * other two are what the review itself uses to reach the board view and the game UI. Each adapter
 * holds only a reference to its target, so it owns nothing, keeps no state of its own, and must
 * not be used after the target is destroyed.
 */
#pragma once
// The attempt review and the map gesture reader as the main controller's services.

#include <string>
#include <utility>

#include "main_core_ports.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/play/map_navigation_input.h"
#include "presentation/review/attempt_review_controller.h"
#include "presentation/ui/game_ui.h"

namespace velmor {

class AttemptReviewPort : public ShellReview {
 public:
  explicit AttemptReviewPort(AttemptReview& review) : _review(review) {}

  bool playing() const override { return _review.is_active(); }
  void tick(double delta) override { _review.tick(delta); }
  // This call and the next two pass the caller's own session by mutable reference, so the review
  // works on the live session, not on a copy.
  void sample_live(VelmorSession& session) override { _review.sample_live(session); }
  void capture_state(VelmorSession& session) override { _review.capture_state(session); }
  void before_order(VelmorSession& session) override { _review.before_order(session); }
  void open() override { _review.open(); }
  void close() override { _review.close(); }
  void seek(double progress_fraction) override { _review.seek(progress_fraction); }
  void last_order() override { _review.last_order(); }
  void pause() override { _review.pause(); }
  void cycle_speed() override { _review.cycle_speed(); }
  void toggle_camera() override { _review.toggle_camera(); }

 private:
  AttemptReview& _review;
};

class MapNavigationPort : public ShellGestures {
 public:
  explicit MapNavigationPort(MapNavigation& navigation) : _navigation(navigation) {}

  void configure(ShellGestureCallbacks callbacks) override {
    // The braces fill the reader's callbacks by position, so this order has to match what
    // configure() expects; the names on the right are not checked against it. The parameter is a
    // by-value copy, which is why its members can be moved out.
    _navigation.configure({std::move(callbacks.can_gesture), std::move(callbacks.available_at),
                           std::move(callbacks.move_map), std::move(callbacks.tap_vehicle)});
  }
  bool handle(const InputEvent& event) override { return _navigation.handle(event); }
  bool gesture_active() const override { return _navigation.has_active_gesture(); }
  void cancel() override { _navigation.cancel(); }

 private:
  MapNavigation& _navigation;
};

// The board view as the attempt review's board side: its replay frames and replay view.
class BoardReplayPort : public ReplayBoard {
 public:
  explicit BoardReplayPort(VelmorBoardView& board) : _board(board) {}

  ReplayFrame collision_replay_frame(const VelmorSession& session, bool impact,
                                     bool whole_tick) override {
    // Two flags side by side: swapped, they would still compile, so keep them in the interface's
    // order.
    return _board.collision_replay_frame(session, impact, whole_tick);
  }
  bool begin_collision_replay(const VelmorSession& session) override {
    return _board.begin_collision_replay(session);
  }
  void show_collision_replay_frame(const ReplaySample& sample, bool follow_car, double camera_delta,
                                   bool camera_cut) override {
    // bool and double convert into each other silently, so a misplaced argument here would give a
    // wrong camera and not an error.
    _board.show_collision_replay_frame(sample, follow_car, camera_delta, camera_cut);
  }
  void end_collision_replay() override { _board.end_collision_replay(); }
  // Read from the board's state at each call and not cached, so a change there is seen by the next
  // caller.
  bool web_presentation() const override { return _board.state().web_presentation; }

 private:
  VelmorBoardView& _board;
};

// The game UI as the attempt review's screen side: the screen shown and the replay overlay.
class GameUiReplayPort : public ReplayUi {
 public:
  explicit GameUiReplayPort(VelmorGameUI& ui) : _ui(ui) {}

  // Returns a copy of the screen's name as it is now; a caller that keeps it across a screen
  // change has to ask again.
  std::string screen() const override { return _ui.screen; }
  void set_collision_replay_available(bool available) override {
    _ui.set_collision_replay_available(available);
  }
  void show_collision_replay(bool has_order) override { _ui.show_collision_replay(has_order); }
  void close_collision_replay() override { _ui.close_collision_replay(); }
  void update_collision_replay(const ReplaySample& sample, double elapsed, double duration,
                               double speed, bool paused) override {
    // Elapsed, duration and speed are all doubles, so only their order tells them apart: with 2
    // and 8 swapped, a replay 2 into 8 would be reported as 8 into 2.
    _ui.update_collision_replay(sample, elapsed, duration, speed, paused);
  }
  void set_collision_replay_following_car(bool active) override {
    _ui.set_collision_replay_following_car(active);
  }

 private:
  VelmorGameUI& _ui;
};

}  // namespace velmor
