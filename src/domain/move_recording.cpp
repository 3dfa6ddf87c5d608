/*
 * Records moves as a session takes them and plays such events back through the same session entry,
 * advancing time to each move's tick first.
 */
#include "domain/move_recording.h"

namespace velmor {

MoveResult MoveRecorder::apply(VelmorSession& session, SessionMove::Op op, GridCell direction) {
  // The tick is read before the move is applied. Operations other than QUEUE carry a zero
  // direction, whatever the caller passed.
  const SessionMove move{session.sim_tick(), op,
                         op == SessionMove::Op::QUEUE ? direction : GridCell{}};
  const MoveResult result = session.apply(move);
  if (result.taken()) _events.push_back(move.to_json());
  return result;
}

MoveResult play_move(VelmorSession& session, const SessionMove& move) {
  if (move.tick > session.sim_tick()) session.advance_sim(move.tick - session.sim_tick());
  // Also catches a move whose tick has already passed, since time is only run forward.
  if (session.sim_tick() != move.tick) return {MoveRefusal::TICK_NOT_REACHED};
  return session.apply(move);
}

MovesReplayed replay_moves(VelmorSession& session, const Json& events, OnRefusal on_refusal) {
  MovesReplayed out;
  for (; out.stopped_at < events.size(); ++out.stopped_at) {
    std::optional<SessionMove> move = SessionMove::from_json(events[out.stopped_at]);
    if (!move) {
      out.malformed = true;
      return out;
    }
    const MoveResult result = play_move(session, *move);
    // An unreachable tick ends the replay even with GO_ON.
    if (result.refusal == MoveRefusal::TICK_NOT_REACHED ||
        (on_refusal == OnRefusal::STOP && !result.taken())) {
      out.refused = result;
      return out;
    }
  }
  return out;
}

}  // namespace velmor
