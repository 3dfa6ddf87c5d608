/*
 * Builds a map from cell to reward or hazard for one block, and tests whether a route can be
 * driven on a given amount of fuel. place reduces each alternate route to its cells off routes[0],
 * the clean route, puts rewards there first and then hazards on cells still free, so it leaves the
 * clean route bare. place_circuit starts from that result for avenue blocks. ensure_refuel_path
 * edits an already filled map in place, with fuel_finish as its test, so it belongs after
 * placement.
 */
#include "domain/endless/endless_features.h"

#include <algorithm>

#include "domain/endless/endless_generator.h"

namespace velmor {
namespace {

bool on_route(const EndlessRoute& route, const EndlessCell& cell) {
  return std::find(route.begin(), route.end(), cell) != route.end();
}

struct Branch {
  EndlessRoute cells;  // the route's cells off the clean route, in route order
  size_t route_size;
};

}  // namespace

bool EndlessFeatures::is_reward(const std::string& kind) {
  return kind == PARCEL || kind == FUEL || kind == TIME;
}

EndlessFeatureMap EndlessFeatures::place(int64_t seed, int64_t index,
                                         const std::vector<EndlessRoute>& routes,
                                         int max_bonus_route_size) {
  EndlessFeatureMap features;
  if (index == 0 || routes.size() < 2) return features;
  const uint32_t roll = EndlessGenerator::roll({seed, index}, "features");
  const bool even = roll % 2 == 0;
  const EndlessRoute& clean = routes[0];

  std::vector<Branch> branches;
  for (size_t k = 1; k < routes.size(); ++k) {
    Branch branch{{}, routes[k].size()};
    for (const auto& cell : routes[k]) {
      if (!on_route(clean, cell)) branch.cells.push_back(cell);
    }
    // A route made only of clean cells is dropped, so the front() and back() calls below have a
    // cell to read.
    if (!branch.cells.empty()) branches.push_back(branch);
  }
  if (branches.empty()) return features;

  // The parcel goes on the longest branch a full tank can drive; ties keep the earlier route.
  const Branch* primary = nullptr;
  for (const auto& branch : branches) {
    if (branch.route_size > static_cast<size_t>(max_bonus_route_size)) continue;
    if (primary == nullptr || branch.cells.size() > primary->cells.size()) primary = &branch;
  }
  // If no route fits the limit, the parcel still goes on the first branch in route order, which is
  // why this comes before the sort.
  if (primary == nullptr) primary = &branches.front();
  // Copied because the sort moves the Branch objects, after which primary would point at whichever
  // branch landed in that slot.
  const EndlessRoute primary_cells = primary->cells;
  features[primary_cells.back()] = PARCEL;

  std::stable_sort(branches.begin(), branches.end(), [](const Branch& a, const Branch& b) {
    return a.cells.size() < b.cells.size();
  });

  auto free = [&](const EndlessCell& cell) { return features.find(cell) == features.end(); };

  std::string next_reward = even ? FUEL : TIME;
  // Shorter branches are served first. A branch sharing a cell that already holds a reward is
  // skipped, and the kind switches only after a placement.
  for (const auto& branch : branches) {
    bool has_reward = std::any_of(branch.cells.begin(), branch.cells.end(), [&](const auto& c) {
      auto it = features.find(c);
      return it != features.end() && is_reward(it->second);
    });
    if (has_reward) continue;
    features[branch.cells.back()] = next_reward;
    next_reward = next_reward == FUEL ? TIME : FUEL;
  }

  bool has_fuel = std::any_of(features.begin(), features.end(),
                              [](const auto& entry) { return entry.second == FUEL; });
  // This happens, for instance, when the parcel's branch is the only one. The can avoids that
  // branch's first cell so that a hazard can still take it.
  if (!has_fuel) {
    bool placed = false;
    for (const auto& branch : branches) {
      for (const auto& cell : branch.cells) {
        if (cell == primary_cells.front() || !free(cell)) continue;
        features[cell] = FUEL;
        placed = true;
        break;
      }
      if (placed) break;
    }
  }

  std::string first_hazard;
  // Points into primary_cells or branches, so neither may change before the hazard is written.
  const EndlessCell* hazard_cell = nullptr;
  for (const auto& cell : primary_cells) {
    if (free(cell)) {
      hazard_cell = &cell;
      break;
    }
  }
  for (size_t k = 0; hazard_cell == nullptr && k < branches.size(); ++k) {
    for (const auto& cell : branches[k].cells) {
      if (free(cell)) {
        hazard_cell = &cell;
        break;
      }
    }
  }
  if (hazard_cell != nullptr) {
    if (index == 1) {
      first_hazard = POTHOLE;
    } else if (index == 2) {
      first_hazard = BARRICADE;
    } else {
      first_hazard = even ? POTHOLE : BARRICADE;
    }
    features[*hazard_cell] = first_hazard;
  }

  if (index >= 4) {
    const std::string& second = first_hazard == POTHOLE ? BARRICADE : POTHOLE;
    // The second hazard is of the other kind and stays off the parcel's branch; with no free cell
    // elsewhere the block goes without it.
    for (const auto& branch : branches) {
      auto it = std::find_if(branch.cells.begin(), branch.cells.end(),
                             [&](const auto& c) { return !on_route(primary_cells, c) && free(c); });
      if (it != branch.cells.end()) {
        features[*it] = second;
        break;
      }
    }
  }
  return features;
}

EndlessFeatureMap EndlessFeatures::place_circuit(int64_t seed, int64_t index,
                                                 const EndlessBlock& block,
                                                 int max_bonus_route_size) {
  EndlessFeatureMap features;
  const int lane = block.entry.lane;
  if (index == 0) {
    if (block.routes.size() >= 2) {
      for (const auto& cell : block.routes[1]) {
        // Circuits turn in at row 1 or 2 and out at row 5 or 6, so row 3 lies on the side avenue
        // itself.
        if (cell.lane != lane && cell.row == 3) {
          features[cell] = PARCEL;
          break;
        }
      }
    }
    return features;
  }
  features = place(seed, index, block.routes, max_bonus_route_size);
  if (index >= 3 && !block.routes.empty()) {
    // A driver who keeps to the entry lane meets a hazard before the cut.
    const std::string& warning = index >= 7 ? BARRICADE : POTHOLE;
    const EndlessRoute& clean = block.routes[0];
    // Runs from just past the turn-in to the cut: with those at rows 1 and 3, rows 2 and 3 are
    // tried. A reward is kept, but a hazard from place may be replaced.
    for (int row = block.entry_choice.row + 1; row <= block.straight_stop.row; ++row) {
      EndlessCell cell{lane, row};
      if (on_route(clean, cell)) continue;
      auto it = features.find(cell);
      if (it != features.end() && is_reward(it->second)) continue;
      features[cell] = warning;
      break;
    }
  }
  return features;
}

bool EndlessFeatures::fuel_finish(const EndlessRoute& route, const EndlessFeatureMap& features,
                                  int fuel, int refill, int capacity, int pothole) {
  for (size_t k = 0; k < route.size(); ++k) {
    // The first cell costs fuel too, and a can acts before the empty check. On eight plain cells,
    // 7 units run out with one cell to go, while 8 reach zero on the last and pass.
    fuel -= 1;
    auto it = features.find(route[k]);
    if (it != features.end()) {
      if (it->second == FUEL) {
        fuel = std::min(capacity, fuel + refill);
      } else if (it->second == BARRICADE) {
        return false;
      } else if (it->second == POTHOLE) {
        fuel = std::max(0, fuel - pothole);
      }
    }
    if (fuel <= 0 && k + 1 < route.size()) return false;
  }
  return true;
}

void EndlessFeatures::ensure_refuel_path(const std::vector<EndlessRoute>& routes,
                                         EndlessFeatureMap& features, int reserve, int refill,
                                         int capacity, int pothole) {
  if (routes.empty()) return;
  const EndlessRoute& clean = routes[0];
  // Reads features by reference, so it sees each trial can placed below.
  auto passes = [&](const EndlessRoute& route) {
    return fuel_finish(route, features, reserve, refill, capacity, pothole);
  };
  for (size_t k = 1; k < routes.size(); ++k) {
    bool has_can = std::any_of(routes[k].begin(), routes[k].end(), [&](const auto& c) {
      auto it = features.find(c);
      return it != features.end() && it->second == FUEL;
    });
    if (has_can && passes(routes[k])) return;
  }
  for (size_t k = 1; k < routes.size(); ++k) {
    const EndlessRoute& route = routes[k];
    // Reaching route[p] costs p + 1, so a reserve of 5 allows p up to 4, where the tank hits zero
    // and is refilled in time. The last cell is excluded because a can there comes too late.
    const int64_t last = std::min<int64_t>(reserve - 1, static_cast<int64_t>(route.size()) - 2);
    for (int64_t p = 1; p <= last; ++p) {
      const EndlessCell& cell = route[p];
      if (on_route(clean, cell) || features.count(cell) != 0) continue;
      features[cell] = FUEL;
      if (passes(route)) return;
      features.erase(cell);
    }
  }
  // Reached when no single can made an alternate route pass. The second size check keeps index 8
  // in range.
  if (clean.size() > static_cast<size_t>(reserve) && clean.size() > 8) features[clean[8]] = FUEL;
}

}  // namespace velmor
