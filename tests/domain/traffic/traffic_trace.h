#pragma once
// The samples the traffic golden trace freezes: every vehicle's state and lane pose at a list of
// ticks (far before the start to far after it) and fractions within a tick.

#include <cstdint>
#include <vector>

#include "domain/traffic_lanes.h"
#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"

namespace velmor::testing {

inline const std::vector<int64_t> TRAFFIC_TRACE_TICKS = {
    -1000, -97, -1, 0, 1, 3, 10, 24, 47, 48, 95, 96, 97, 119, 1000, 99999, 1000000};
inline const std::vector<double> TRAFFIC_TRACE_FRACS = {0.0, 0.25, 0.5, 0.999, 1.0};

inline Json traffic_sample(const VelmorTrafficSim& sim, int64_t tick, double frac) {
  Json states = Json::array();
  for (const TrafficVehicleState& s : sim.states_at(tick, frac)) {
    Json record = s.to_json();
    if (s.active) {
      LanePose p = TrafficLanes::traffic_pose(s);
      record["pose"] = Json::array({p.x, p.y, p.tangent_x, p.tangent_y});
    }
    states.push_back(record);
  }
  return {{"tick", tick}, {"frac", frac}, {"states", states}};
}

}  // namespace velmor::testing
