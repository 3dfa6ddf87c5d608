#pragma once
// Where one traffic vehicle is at a tick and fraction of a tick. A state holds no text of its
// own, so a query allocates nothing: the lamp and the reason for waiting are enums, named only
// when a record is written, and the kind is a view of the simulation's own text.

#include <iosfwd>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

// The lamp a vehicle shows: none without a timed stop, green with one, and while it waits,
// yellow in the last beat of the wait and red before.
enum class TrafficSignal { NONE, GREEN, YELLOW, RED };
// Why a vehicle stands: its timed stop, or a signal or crosswalk ahead of it.
enum class TrafficWait { NONE, STOP, SIGNAL, CROSSWALK };

// "none", "green", "yellow", "red".
std::string_view traffic_signal_name(TrafficSignal signal);
// "", "stop", "signal", "crosswalk".
std::string_view traffic_wait_name(TrafficWait wait);
std::ostream& operator<<(std::ostream& out, TrafficSignal signal);
std::ostream& operator<<(std::ostream& out, TrafficWait wait);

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
  TrafficSignal signal = TrafficSignal::NONE;
  TrafficWait wait_reason = TrafficWait::NONE;
  // The vehicle's kind from the level ("car" by default); it views text owned by the
  // simulation that answered, so it is valid as long as that simulation lives.
  std::string_view kind;

  // The record form; an inactive vehicle has no "next_heading" and no "wait_reason".
  Json to_json() const;
};

}  // namespace velmor
