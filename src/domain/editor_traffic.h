#pragma once
// The map's playable traffic as the editor edits it: one record per vehicle instead of the five
// parallel lists of the level record, the cells a vehicle may use, the circuit it drives and
// whether a set of vehicles builds a valid traffic simulation. Static operations, no state.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"

namespace velmor {

class EditorTraffic {
 public:
  static constexpr std::array<std::string_view, 5> KINDS = {"sedan", "taxi", "van", "bike", "bus"};
  // The level record's parallel lists, in order.
  static constexpr std::array<std::string_view, 5> KEYS = {
      "traffic", "traffic_types", "traffic_beats_each", "traffic_stops", "traffic_offsets"};
  // Translation key of each kind.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> LABELS = {{
      {"sedan", "AT_TRAFFIC_CAR"},
      {"taxi", "AT_TRAFFIC_TAXI"},
      {"van", "AT_TRAFFIC_VAN"},
      {"bike", "AT_TRAFFIC_BIKE"},
      {"bus", "AT_TRAFFIC_BUS"},
  }};
  // Vehicle model of each kind, inside the city kit folder.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> ASSETS = {{
      {"sedan", "07_Veiculos/Lote_02_Transito_P0/veh_car_sedan.glb"},
      {"taxi", "07_Veiculos/Lote_02_Transito_P0/veh_taxi.glb"},
      {"van", "07_Veiculos/veh_heroi.glb"},
      {"bike", "07_Veiculos/Lote_02_Transito_P0/veh_bike.glb"},
      {"bus", "07_Veiculos/veh_bus.glb"},
  }};

  // Vehicle records {"route", "kind", "pace", "stop", "offset"} (null for none), in the order
  // of "traffic"; missing or malformed parallel entries read as defaults.
  static std::vector<Json> read(const Json& level);
  // The traffic keys to merge over the map for these vehicles.
  static Json patch(const std::vector<Json>& vehicles, const Json& map);
  // Whether a cell may carry traffic: on the board and not a wall.
  static bool road(const Json& level, const Json& at);
  // The closed cell path a vehicle with these waypoints drives; empty when it has none.
  static std::vector<GridCell> circuit(const Json& level, const Json& route);
  // True when every waypoint is a road cell and the patched map's traffic builds without error.
  static bool valid(const Json& level, const std::vector<Json>& vehicles);
};

}  // namespace velmor
