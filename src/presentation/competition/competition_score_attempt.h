#pragma once
#include <string>

#include "engine/core/signal.h"

namespace velmor {

// One run reservation made in the background while the player plays: begin_score_attempt of
// the competition controller makes it, finish_score_attempt consumes it once. It belongs to the
// session token it was made under and to nothing else.
class ScoreAttempt {
 public:
  explicit ScoreAttempt(std::string session_token) : token(std::move(session_token)) {}

  std::string token;
  // The reserved run id, set only when the reservation was accepted.
  std::string ticket;
  // A refused reservation's error code and its translated message.
  std::string reservation_code;
  std::string reservation_error;
  bool pending = true;
  bool consumed = false;

  // Once, when the reservation has finished (pending turned false). It can settle before
  // begin_score_attempt returns: test `pending` before waiting.
  Signal<> settled;
};

}  // namespace velmor
