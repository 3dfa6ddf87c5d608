#pragma once
// Recording and replaying the moves of an attempt as a map proof's events ([tick, op, ...]),
// both through the session's one move entry: a recorder writes down exactly what the session
// took, and a replay applies each move at its tick.

#include <cstddef>

#include "domain/game_session.h"
#include "domain/session_move.h"
#include "engine/core/json_util.h"

namespace velmor {

// Writes down the moves a session takes. Each move is applied at the session's current tick
// and kept only when the session took it, so the events replay to the same attempt.
class MoveRecorder {
 public:
  MoveResult apply(VelmorSession& session, SessionMove::Op op, GridCell direction = {});
  const Json& events() const { return _events; }

 private:
  Json _events = Json::array();
};

// Runs the session on to the move's tick, then applies the move there; TICK_NOT_REACHED when
// the session stopped short (the attempt ended, or time stands still for the extra-order offer).
MoveResult play_move(VelmorSession& session, const SessionMove& move);

enum class OnRefusal { STOP, GO_ON };

// How a replay of recorded events went.
struct MovesReplayed {
  size_t stopped_at = 0;   // the event that stopped the replay; the event count when none did
  bool malformed = false;  // that event is not a move
  MoveResult refused;      // or the session refused it
  bool complete() const { return !malformed && refused.taken(); }
};

// Plays events on a session already planning, each at its tick, until one is not a move, its
// tick cannot be reached or, with OnRefusal::STOP, the session refuses it.
MovesReplayed replay_moves(VelmorSession& session, const Json& events, OnRefusal on_refusal);

}  // namespace velmor
