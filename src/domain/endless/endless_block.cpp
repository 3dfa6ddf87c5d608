/*
 * Writes endless cells, routes and whole blocks as JSON, with the block writer building on the
 * other two. Optional parts appear as keys only when the block has them.
 */
#include "domain/endless/endless_block.h"

namespace velmor {

Json endless_cell_json(const EndlessCell& cell) { return Json::array({cell.lane, cell.row}); }

Json endless_route_json(const EndlessRoute& route) {
  Json out = Json::array();
  for (const auto& cell : route) out.push_back(endless_cell_json(cell));
  return out;
}

Json endless_block_json(const EndlessBlock& block) {
  Json out = Json::object();
  // A block without an id gives {}, with none of the keys below.
  if (block.empty()) return out;
  out["id"] = block.id;
  Json roads = Json::array();
  for (const auto& [cell, mask] : block.roads)
    roads.push_back(Json::array({endless_cell_json(cell), mask}));
  out["roads"] = roads;
  out["entry"] = endless_cell_json(block.entry);
  out["exit"] = endless_cell_json(block.exit);
  out["checkpoint"] = endless_cell_json(block.checkpoint);
  Json routes = Json::array();
  for (const auto& route : block.routes) routes.push_back(endless_route_json(route));
  out["routes"] = routes;
  // The two cells default to lane 0, row 0, which looks like a real cell, so a block that is no
  // circuit omits the keys.
  if (block.circuit) {
    out["entry_choice"] = endless_cell_json(block.entry_choice);
    out["straight_stop"] = endless_cell_json(block.straight_stop);
  }
  Json features = Json::array();
  for (const auto& [cell, kind] : block.features) {
    features.push_back(Json::array({endless_cell_json(cell), kind}));
  }
  out["features"] = features;
  // An absent patrol likewise has no key, whereas "features" is written even when its list is
  // empty.
  if (block.patrol.present) {
    out["patrol"] = {{"a", endless_cell_json(block.patrol.a)},
                     {"b", endless_cell_json(block.patrol.b)},
                     {"offset", block.patrol.offset}};
  }
  return out;
}

}  // namespace velmor
