/*
 * Turns a vehicle's state into its written record: the enums become fixed words and each grid cell
 * a two-number array, row first. The name functions return views of string literals, so their
 * result never dangles, and the stream operators and to_json share them, so printed and recorded
 * words agree.
 */
#include "domain/traffic_vehicle_state.h"

#include <ostream>

namespace velmor {

namespace {

Json cell_json(GridCell c) { return Json::array({c.row, c.col}); }

}  // namespace

std::string_view traffic_signal_name(TrafficSignal signal) {
  switch (signal) {
    case TrafficSignal::NONE:
      return "none";
    case TrafficSignal::GREEN:
      return "green";
    case TrafficSignal::YELLOW:
      return "yellow";
    case TrafficSignal::RED:
      return "red";
  }
  // Reached only by a value outside the enum.
  return "none";
}

std::string_view traffic_wait_name(TrafficWait wait) {
  switch (wait) {
    case TrafficWait::NONE:
      return "";
    case TrafficWait::STOP:
      return "stop";
    case TrafficWait::SIGNAL:
      return "signal";
    case TrafficWait::CROSSWALK:
      return "crosswalk";
  }
  return "";
}

std::ostream& operator<<(std::ostream& out, TrafficSignal signal) {
  return out << traffic_signal_name(signal);
}

// The quotes keep NONE visible in printed text, as "" instead of nothing.
std::ostream& operator<<(std::ostream& out, TrafficWait wait) {
  return out << '"' << traffic_wait_name(wait) << '"';
}

Json TrafficVehicleState::to_json() const {
  Json out = {{"index", index},
              {"active", active},
              {"from", cell_json(from)},
              {"to", cell_json(to)},
              {"cell", cell_json(cell)},
              {"progress", progress},
              {"heading", cell_json(heading)},
              {"incoming", cell_json(incoming)},
              {"waiting", waiting},
              {"signal", traffic_signal_name(signal)},
              {"kind", kind}};
  // An active vehicle whose reason is NONE still gets the key, with an empty string.
  if (active) {
    out["next_heading"] = cell_json(next_heading);
    out["wait_reason"] = traffic_wait_name(wait_reason);
  }
  return out;
}

}  // namespace velmor
