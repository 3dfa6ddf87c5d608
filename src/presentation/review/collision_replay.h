#pragma once
// The recording of one map attempt and its replay timeline. While the attempt runs it keeps a
// sparse list of frames with the times IR orders started and the impacts the van suffered;
// afterwards it plays them again with long idle planning stretches cut out and a short hold on
// every queue edit, so the player sees how the queue was built. Plain data: no drawing and no
// clock of its own; the attempt review feeds it and samples it frame by frame.
//
// Three clocks: source time (the attempt's own, ticks x 0.12 s), compact time (source time from
// the first frame with the cuts removed) and playback time (compact time with the holds put
// in), which elapsed(), seek() and duration() use.

#include <cstddef>
#include <vector>

#include "presentation/review/replay_frame.h"

namespace velmor {

class CollisionReplay {
 public:
  static constexpr double MIN_SAMPLE_INTERVAL = 1.0 / 24.0;
  static constexpr size_t FRAME_LIMIT = 2048;
  // How long an impact stays shown, and how long after one no planning time is cut.
  static constexpr double IMPACT_HOLD = 0.65;
  // Idle planning time kept at each end of a cut.
  static constexpr double PLANNING_EDGE = 0.3;
  static constexpr double MIN_PLANNING_CUT = 0.25;
  static constexpr double QUEUE_EDIT_HOLD = 0.16;
  static constexpr size_t MAX_EDITS_PER_SAMPLE = 24;
  static constexpr double EPSILON = 0.001;

  struct Cut {
    double from = 0.0;  // source time
    double to = 0.0;
  };
  struct Hold {
    double at = 0.0;      // playback time the hold begins
    double source = 0.0;  // its frame's source time
    double shift = 0.0;   // hold time inserted before this one
    size_t index = 0;     // its frame in the history
    std::vector<GridCell> queue;
  };

  // ---- Recording.
  // Forgets everything and stops playing.
  void reset();
  bool should_capture(double now) const;
  // Adds one frame, or merges it into the last one when they are within EPSILON.
  void capture(ReplayFrame frame, bool force = false);
  void record_order(double at) { _order_starts.push_back(at); }
  // Records an impact at the frame's time; the frame becomes the exact contact.
  void mark_impact(ReplayFrame frame, GridCell cell, const std::string& kind);

  // ---- Playback.
  // Builds the cuts and holds and plays from the start; false when already playing or nothing
  // was recorded.
  bool start();
  // Ends playback; the recording stays and can be played again.
  void stop() { _playing = false; }
  double duration() const;
  void seek(double progress);
  void jump_to_last_order();
  // At the end this rewinds and plays.
  void toggle_pause();
  void set_paused(bool paused) { _paused = paused; }
  // 1 -> 2 -> 0.5 -> 1.
  void cycle_speed();
  // Advances playback by `delta` seconds of real time and answers what to show.
  ReplaySample sample(double delta);

  // ---- State.
  const std::vector<ReplayFrame>& history() const { return _history; }
  bool empty() const { return _history.empty(); }
  const std::vector<double>& order_starts() const { return _order_starts; }
  const std::vector<ReplayImpact>& impacts() const { return _impacts; }
  const std::vector<Cut>& cuts() const { return _cuts; }
  const std::vector<Hold>& holds() const { return _holds; }
  double removed_time() const { return _removed; }
  double inserted_time() const { return _inserted; }
  double elapsed() const { return _elapsed; }
  bool playing() const { return _playing; }
  bool paused() const { return _paused; }
  double speed() const { return _speed; }

  // ---- Time maps (valid while the history is not empty).
  double compact_to_source(double compact) const;
  double source_to_compact(double source) const;

 private:
  void align_order_start(ReplayFrame& frame);
  void merge_into_last(ReplayFrame frame);
  void thin();
  void build_cuts();
  void build_holds();

  std::vector<ReplayFrame> _history;
  std::vector<double> _order_starts;
  std::vector<ReplayImpact> _impacts;
  std::vector<Cut> _cuts;
  std::vector<Hold> _holds;
  double _removed = 0.0;
  double _inserted = 0.0;
  double _elapsed = 0.0;
  bool _playing = false;
  bool _paused = false;
  double _speed = 1.0;
};

}  // namespace velmor
