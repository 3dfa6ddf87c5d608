#pragma once
// Records a scored endless run as the inputs the verifier replays: fixed time steps of 16,667 µs
// and the moves, undos, go orders and brakes the run accepted. While attached, the journal (not
// the screen) hands time to the run, so the player's run and the replay take identical steps.

#include <cstdint>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

class EndlessRun;

class RankedJournal {
 public:
  static constexpr int64_t STEP_US = 16667;
  // Computed exactly as the verifier computes it from a time event.
  static constexpr double STEP = static_cast<double>(STEP_US) / 1000000.0;
  static constexpr int64_t MAX_TICKS = 107997;
  static constexpr size_t MAX_EVENTS = 30000;
  static constexpr int64_t REPEAT_LIMIT = 120;
  static constexpr double MAX_FRAME = 0.25;

  static constexpr int64_t KIND_TIME = 0;
  static constexpr int64_t KIND_MOVE = 1;
  static constexpr int64_t KIND_UNDO = 2;
  static constexpr int64_t KIND_GO = 3;
  static constexpr int64_t KIND_BRAKE = 4;

  using Event = std::vector<int64_t>;

  std::vector<Event> events;
  double accumulator = 0.0;
  int64_t ticks = 0;
  bool valid = true;

  // Appends an accepted input; past the event limit it only clears valid.
  void record(const Event& event);
  // Cuts the frame time into fixed steps of the run; true when any step reported a change.
  bool advance(EndlessRun& run, double delta);

  // The events as the proof's "events" array.
  Json events_json() const;
};

}  // namespace velmor
