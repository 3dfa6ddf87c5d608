#pragma once
// Where one traffic vehicle is at a tick and fraction of a tick.

#include <string>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

struct TrafficVehicleState {
  int index = 0;
  bool active = false;
  GridCell from;
  GridCell to;
  GridCell cell;  // "from" while progress is below 0.5, else "to"
  double progress = 0.0;
  GridCell heading;
  GridCell incoming;
  GridCell next_heading;
  bool waiting = false;
  std::string signal = "none";  // "none", "green", "yellow" or "red"
  std::string wait_reason;      // "", "stop", "signal" or "crosswalk"
  std::string kind;

  // The record form; an inactive vehicle has no "next_heading" and no "wait_reason".
  Json to_json() const;
};

}  // namespace velmor
