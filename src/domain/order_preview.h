#pragma once
// The forecast of what the next IR order will do, for the play screen: how many arrows the van
// will drive before the order ends at the next stop, the gallons that burns and how many queued
// arrows the stop will discard. It follows the queue as typed: walls, the board edge, traffic,
// pickups and slides are not foreseen.

#include "engine/core/json_util.h"

namespace velmor {

class VelmorSession;

class OrderPreview {
 public:
  // {"steps", "spent", "remaining", "ignored", "stop_at_b", "reaches_checkpoint"}.
  static Json inspect(const VelmorSession& session);
};

}  // namespace velmor
