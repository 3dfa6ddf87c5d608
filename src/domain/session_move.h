#pragma once
// One input of a delivery attempt, as the play screen gives it and a map proof records it: the
// simulation tick it was applied at, what it does and, for a queued arrow, the direction. The
// session's apply() is the one entry that takes a move; it answers whether the move was taken
// and, when not, why.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

struct SessionMove {
  // The values are the operation codes of the proof's events.
  enum class Op : int {
    QUEUE = 0,
    UNDO = 1,
    CLEAR = 2,
    GO = 3,
    FINISH = 4,        // marks the end of a won attempt; changes nothing
    ACCEPT_EXTRA = 5,  // buys the extra order on offer
  };

  int64_t tick = 0;
  Op op = Op::GO;
  GridCell direction;  // the arrow of a QUEUE move, (0, 0) for the others

  static constexpr SessionMove queue(int64_t tick, GridCell direction) {
    return {tick, Op::QUEUE, direction};
  }
  static constexpr SessionMove of(int64_t tick, Op op) { return {tick, op, {}}; }

  // [tick, op], or [tick, 0, row delta, column delta] for a queued arrow.
  Json to_json() const;

  // An event read as far as it goes: `whole` tells whether it has exactly the elements its
  // operation takes, with a queued arrow one unit step. Nothing when it is not an array that
  // starts with a tick from 0 to max_tick and an operation from 0 to 5 (whole numbers: 3.0
  // counts as 3, "3" and true never do).
  struct Decoded;
  static std::optional<Decoded> decode(const Json& event,
                                       int64_t max_tick = std::numeric_limits<int64_t>::max());
  // The move of a whole event, or nothing.
  static std::optional<SessionMove> from_json(
      const Json& event, int64_t max_tick = std::numeric_limits<int64_t>::max());

  constexpr bool operator==(const SessionMove&) const = default;
};

struct SessionMove::Decoded {
  SessionMove move;  // the direction only when the event is whole
  bool whole = false;
};

// Why a session did not take a move.
enum class MoveRefusal {
  NONE,
  ATTEMPT_OVER,        // the attempt was already won or lost
  WRONG_PHASE,         // not planning; for the extra order, no offer is open
  PAUSED,              // arrows and orders wait while paused
  AT_FINAL_STOP,       // the van waits at the final stop for its window: no more arrows
  WAITING_FOR_WINDOW,  // the van waits for a delivery window: no order yet
  NOT_A_STEP,          // the direction is not a single unit step
  ORDER_LIMIT,         // the next order may hold no more arrows
  QUEUE_FULL,
  EMPTY_QUEUE,
  NO_ORDERS_LEFT,
  TOO_FEW_POINTS,    // the extra order costs more than the score
  NOT_WON,           // a finish before the attempt was won
  TICK_NOT_REACHED,  // replays only: the session stopped before the move's tick
};

std::string_view refusal_name(MoveRefusal refusal);
std::ostream& operator<<(std::ostream& out, MoveRefusal refusal);

struct MoveResult {
  MoveRefusal refusal = MoveRefusal::NONE;

  constexpr bool taken() const { return refusal == MoveRefusal::NONE; }
  constexpr bool operator==(const MoveResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MoveResult& result);

}  // namespace velmor
