#pragma once
// Rewards and hazards on the routes of an endless block. Deterministic: only the seed, the block
// index and the block's routes decide where they lie.

#include <cstdint>
#include <string>
#include <vector>

#include "domain/endless/endless_block.h"

namespace velmor {

class EndlessFeatures {
 public:
  static inline const std::string PARCEL = "parcel";
  static inline const std::string FUEL = "fuel";
  static inline const std::string TIME = "time";
  static inline const std::string POTHOLE = "pothole";
  static inline const std::string BARRICADE = "barricade";
  static inline const std::vector<std::string> REWARDS = {PARCEL, FUEL, TIME};

  static bool is_reward(const std::string& kind);

  // Table-layout blocks, and the first step of a circuit block's features.
  static EndlessFeatureMap place(int64_t seed, int64_t index,
                                 const std::vector<EndlessRoute>& routes, int max_bonus_route_size);
  // Circuit blocks: reads routes, entry, entry_choice and straight_stop.
  static EndlessFeatureMap place_circuit(int64_t seed, int64_t index, const EndlessBlock& block,
                                         int max_bonus_route_size);
  // Under fuel pressure: makes sure some way through can be driven on the fuel a delivery leaves.
  static void ensure_refuel_path(const std::vector<EndlessRoute>& routes,
                                 EndlessFeatureMap& features, int reserve, int refill, int capacity,
                                 int pothole);
  // Whether the route can be driven from the given fuel (arriving on the last cell with 0 is fine).
  static bool fuel_finish(const EndlessRoute& route, const EndlessFeatureMap& features, int fuel,
                          int refill, int capacity, int pothole);
};

}  // namespace velmor
