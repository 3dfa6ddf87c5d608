#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "domain/session_level.h"
#include "domain/session_move.h"
#include "domain/session_phase.h"
#include "engine/core/json_util.h"

namespace velmor {

// What the map proof needs of a delivery session to replay an attempt: the moves go through the
// session's one move entry, and the proof reads back only these. The verifier drives a real
// session through this; the proof's own rules never depend on more.
class MapReplay {
 public:
  virtual ~MapReplay() = default;

  virtual void set_campaign_pace_enabled(bool enabled) = 0;
  virtual void begin_planning() = 0;
  virtual void advance_sim(int64_t ticks) = 0;
  // Applies the move at the session's current tick: taken, or why not.
  virtual MoveResult apply(const SessionMove& move) = 0;

  virtual SessionPhase phase() const = 0;
  virtual int64_t sim_tick() const = 0;
  virtual size_t queue_size() const = 0;
  virtual int64_t official_score() const = 0;
  virtual Json score_summary() const = 0;
  virtual int64_t stars() const = 0;

  // A delivery session on the level with the extra-order offer allowed, or none when the level
  // cannot carry a session.
  static std::unique_ptr<MapReplay> for_session(const SessionLevel& level);
  // The level prepared for a mode, as the session's mode set-up does it.
  static Json setup_campaign_mode(const Json& level, const std::string& mode);
};

}  // namespace velmor
