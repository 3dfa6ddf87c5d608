#pragma once
// Second link of the delivery session: the pickup the van takes when it completes a step, score
// items and their awards, and the trap whose effect is authored or chosen by a stable hash of the
// map id and the cell.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/game_session_state.h"

namespace velmor {

class VelmorSessionPickups : public VelmorSessionState {
 public:
  using VelmorSessionState::VelmorSessionState;

  // "fuel", "score" or "order_limit": what the trap at that pickup index does; "fuel" for an
  // index outside the list.
  std::string trap_effect_for(int pickup_index) const;

  // The trap's stable 31-bit hash of a text's UTF-8 bytes.
  static int64_t trap_hash(std::string_view text);

 protected:
  // Takes the first untaken pickup on the cell, if any.
  void take_pickup_at(GridCell cell);

 private:
  // Applies a score item and returns its sentence.
  std::string award_score_item(const Pickup& pickup);
  // Takes the trap's score penalty; returns the points actually lost.
  int64_t take_trap_penalty();
};

}  // namespace velmor
