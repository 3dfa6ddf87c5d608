/*
 * Converts moves to and from the JSON arrays of a proof and gives each refusal its text. decode()
 * does the checking and reports how far an event could be read; from_json() accepts only what
 * decode() marks whole. to_json() writes the same layout, so an encoded valid move decodes to
 * itself.
 */
#include "domain/session_move.h"

#include <ostream>

namespace velmor {

namespace {

// An integer, or a finite real with no fraction, within [lo, hi]; nothing else.
std::optional<int64_t> whole_between(const Json& value, int64_t lo, int64_t hi) {
  std::optional<int64_t> number = json::as_int(value);
  if (!number || *number < lo || *number > hi) return std::nullopt;
  return number;
}

}  // namespace

Json SessionMove::to_json() const {
  // Direction (0, 1) queued at tick 120 gives [120, 0, 0, 1]; a GO gives [120, 3].
  if (op == Op::QUEUE) return Json::array({tick, 0, direction.row, direction.col});
  return Json::array({tick, static_cast<int>(op)});
}

std::optional<SessionMove::Decoded> SessionMove::decode(const Json& event, int64_t max_tick) {
  if (!event.is_array() || event.size() < 2) return std::nullopt;
  std::optional<int64_t> tick = whole_between(event[0], 0, max_tick);
  // The bounds make the cast below land on a real Op; they have to grow with the enum.
  std::optional<int64_t> op = whole_between(event[1], 0, 5);
  if (!tick || !op) return std::nullopt;
  Decoded out;
  out.move = SessionMove::of(*tick, static_cast<Op>(*op));
  if (out.move.op != Op::QUEUE) {
    // [40, 3] is whole, while [40, 3, 0] still returns its move with whole false.
    out.whole = event.size() == 2;
    return out;
  }
  if (event.size() != 4) return out;
  std::optional<int64_t> row = whole_between(event[2], -1, 1);
  std::optional<int64_t> col = whole_between(event[3], -1, 1);
  // The absolute deltas must add up to 1: (0, -1) passes, while (0, 0) gives 0 and (1, 1) gives 2.
  if (!row || !col || (*row < 0 ? -*row : *row) + (*col < 0 ? -*col : *col) != 1) return out;
  out.move.direction = GridCell{static_cast<int>(*row), static_cast<int>(*col)};
  out.whole = true;
  return out;
}

std::optional<SessionMove> SessionMove::from_json(const Json& event, int64_t max_tick) {
  std::optional<Decoded> decoded = decode(event, max_tick);
  if (!decoded || !decoded->whole) return std::nullopt;
  return decoded->move;
}

std::string_view refusal_name(MoveRefusal refusal) {
  switch (refusal) {
    case MoveRefusal::NONE:
      return "taken";
    case MoveRefusal::ATTEMPT_OVER:
      return "attempt over";
    case MoveRefusal::WRONG_PHASE:
      return "wrong phase";
    case MoveRefusal::PAUSED:
      return "paused";
    case MoveRefusal::AT_FINAL_STOP:
      return "at the final stop";
    case MoveRefusal::WAITING_FOR_WINDOW:
      return "waiting for a window";
    case MoveRefusal::NOT_A_STEP:
      return "not a step";
    case MoveRefusal::ORDER_LIMIT:
      return "order limit";
    case MoveRefusal::QUEUE_FULL:
      return "queue full";
    case MoveRefusal::EMPTY_QUEUE:
      return "empty queue";
    case MoveRefusal::NO_ORDERS_LEFT:
      return "no orders left";
    case MoveRefusal::TOO_FEW_POINTS:
      return "too few points";
    case MoveRefusal::NOT_WON:
      return "not won";
    case MoveRefusal::TICK_NOT_REACHED:
      return "tick not reached";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

std::ostream& operator<<(std::ostream& out, MoveRefusal refusal) {
  return out << refusal_name(refusal);
}

std::ostream& operator<<(std::ostream& out, const MoveResult& result) {
  return out << result.refusal;
}

}  // namespace velmor
