/*
 * Walks the queued arrows from the van's position to the next stop and derives steps, fuel and
 * discarded arrows from where that walk ends, without changing the session.
 */
#include "domain/order_preview.h"

#include <algorithm>
#include <cstdint>

#include "domain/game_session.h"

namespace velmor {

Json OrderPreview::inspect(const VelmorSession& session) {
  const int64_t queued = static_cast<int64_t>(session.queue().size());
  int64_t steps = queued;
  int64_t ignored = 0;
  bool reaches = false;
  const GridCell stop = session._next_checkpoint();
  // A stop of (-1, -1) means there is none to end at.
  const bool stop_at_b = session.game_mode() != GameMode::ONESHOT && !session.awaiting_delivery() &&
                         stop != GridCell{-1, -1};
  if (stop_at_b) {
    GridCell cell = session.position();
    for (int64_t i = 0; i < queued; ++i) {
      cell = cell + session.queue()[static_cast<size_t>(i)];
      if (cell == stop) {
        reaches = true;
        // With five arrows queued and the stop on the third, steps is 3 and ignored is 2.
        steps = i + 1;
        ignored = queued - steps;
        break;
      }
    }
  }
  // Integer division leaves an unfinished gallon uncounted.
  const int64_t spent = (session.fuel_steps_used() + steps) / VelmorSession::FUEL_STEPS_PER_GALLON;
  Json out = Json::object();
  out["steps"] = steps;
  out["spent"] = spent;
  out["remaining"] = std::max<int64_t>(0, session.fuel() - spent);
  out["ignored"] = ignored;
  out["stop_at_b"] = stop_at_b;
  out["reaches_checkpoint"] = reaches;
  return out;
}

}  // namespace velmor
