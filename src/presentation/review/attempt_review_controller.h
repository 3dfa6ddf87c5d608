#pragma once
// The attempt review: ties a running map attempt to its recording and, from the result screen,
// plays the recording back on the board while the game UI shows the replay overlay. It never
// changes a session; it reads it, asks the board for frames and feeds the board only through
// its replay drawing operations.
//
// The main controller feeds it while the attempt runs (before_order just before an IR order
// executes, capture_state after every change notification, sample_live every frame on the game
// screen) and, while is_active(), calls tick with the frame time instead of advancing the
// session.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/life_handle.h"
#include "presentation/review/collision_replay.h"
#include "presentation/review/replay_frame.h"

namespace velmor {

class VelmorSession;

// What the review asks of the board view: its frames of the present moment and its replay view.
class ReplayBoard {
 public:
  virtual ~ReplayBoard() = default;
  // The present moment of the session as drawn, or with `impact` the moment of its latest
  // collision; an empty frame while a level is being built or without a van.
  virtual ReplayFrame collision_replay_frame(const VelmorSession& session, bool impact,
                                             bool whole_tick) = 0;
  // Opens the replay view over the live board; false when it cannot.
  virtual bool begin_collision_replay(const VelmorSession& session) = 0;
  virtual void show_collision_replay_frame(const ReplaySample& sample, bool follow_car,
                                           double camera_delta, bool camera_cut) = 0;
  // Closes the replay view and restores the live picture.
  virtual void end_collision_replay() = 0;
  virtual bool web_presentation() const = 0;
};

// What the review asks of the game UI: the screen's name and the replay overlay.
class ReplayUi {
 public:
  virtual ~ReplayUi() = default;
  virtual std::string screen() const = 0;
  virtual void set_collision_replay_available(bool available) = 0;
  virtual void show_collision_replay(bool has_order) = 0;
  virtual void close_collision_replay() = 0;
  virtual void update_collision_replay(const ReplaySample& sample, double elapsed, double duration,
                                       double speed, bool paused) = 0;
  virtual void set_collision_replay_following_car(bool active) = 0;
};

class AttemptReview {
 public:
  void configure(ReplayBoard* board, ReplayUi* ui) {
    _board = board;
    _ui = ui;
  }

  const CollisionReplay& recording() const { return _recording; }
  bool is_active() const { return _recording.playing(); }
  bool following_car() const { return _following_car; }

  // ---- While the attempt runs.
  void before_order(const VelmorSession& session);
  void capture_state(const VelmorSession& session);
  void sample_live(const VelmorSession& session, bool force = false, bool starting_order = false,
                   bool queue_edited = false);

  // ---- The review.
  void open();
  void close();
  void tick(double delta, bool camera_cut = false);
  void seek(double progress_fraction);
  void last_order();
  void pause();
  void cycle_speed();
  void toggle_camera();

 private:
  // Makes `session` the tracked one; a different session starts a new recording.
  void track(const VelmorSession& session);
  bool finished_with_recording() const;

  ReplayBoard* _board = nullptr;
  ReplayUi* _ui = nullptr;
  CollisionReplay _recording;
  LifeHandle<const VelmorSession> _session;
  bool _session_final = false;
  int _collision_count = 0;
  bool _following_car = false;
  bool _observing_planning = false;
  std::vector<GridCell> _last_planned_queue;
};

}  // namespace velmor
