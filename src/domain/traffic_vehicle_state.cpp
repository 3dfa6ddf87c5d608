#include "domain/traffic_vehicle_state.h"

namespace velmor {

namespace {

Json cell_json(GridCell c) { return Json::array({c.row, c.col}); }

}  // namespace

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
              {"signal", signal},
              {"kind", kind}};
  if (active) {
    out["next_heading"] = cell_json(next_heading);
    out["wait_reason"] = wait_reason;
  }
  return out;
}

}  // namespace velmor
