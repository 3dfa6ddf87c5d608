#pragma once
// Plain records shared by the endless generator, its features, its patrol cars and the run.
// Endless cells are written lane first: (lane across the road, row along it).

#include <map>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

struct EndlessCell {
  int lane = 0;
  int row = 0;

  friend bool operator==(const EndlessCell& a, const EndlessCell& b) {
    return a.lane == b.lane && a.row == b.row;
  }
  friend bool operator!=(const EndlessCell& a, const EndlessCell& b) { return !(a == b); }
  // Ordered maps of cells iterate in a fixed order on every machine.
  friend bool operator<(const EndlessCell& a, const EndlessCell& b) {
    return a.lane != b.lane ? a.lane < b.lane : a.row < b.row;
  }
  friend EndlessCell operator+(const EndlessCell& a, const EndlessCell& b) {
    return {a.lane + b.lane, a.row + b.row};
  }
  friend EndlessCell operator-(const EndlessCell& a, const EndlessCell& b) {
    return {a.lane - b.lane, a.row - b.row};
  }
};

// A point in cell units, (lane, row), for drawn positions.
struct EndlessPoint {
  double lane = 0.0;
  double row = 0.0;
};

using EndlessRoute = std::vector<EndlessCell>;
// Local cell -> feature kind ("parcel", "fuel", "time", "pothole", "barricade").
using EndlessFeatureMap = std::map<EndlessCell, std::string>;

// One patrol car shuttling between two adjacent local cells of a block.
struct EndlessPatrol {
  bool present = false;
  EndlessCell a;
  EndlessCell b;
  double offset = 0.0;  // seconds added to the traffic clock for this car
};

struct EndlessBlock {
  std::string id;  // empty for the empty record
  std::map<EndlessCell, int> roads;
  EndlessCell entry;
  EndlessCell exit;
  EndlessCell checkpoint;
  std::vector<EndlessRoute> routes;
  // Circuit blocks only.
  bool circuit = false;
  EndlessCell entry_choice;
  EndlessCell straight_stop;
  // Added by the run.
  EndlessFeatureMap features;
  EndlessPatrol patrol;

  bool empty() const { return id.empty(); }
  int mask_at(const EndlessCell& cell) const {
    auto it = roads.find(cell);
    return it == roads.end() ? 0 : it->second;
  }
};

Json endless_cell_json(const EndlessCell& cell);
Json endless_route_json(const EndlessRoute& route);
// The block as a record: cells as [lane, row], roads as [[lane, row], mask] pairs in cell order.
Json endless_block_json(const EndlessBlock& block);

}  // namespace velmor
