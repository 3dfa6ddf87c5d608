#pragma once
// Patrol cars of practice play. A car's motion is a pure periodic function of the traffic clock, so
// the board draws it from the same functions the contact test uses.

#include <cstdint>
#include <vector>

#include "domain/endless/endless_block.h"

namespace velmor {

class EndlessTraffic {
 public:
  static constexpr int LENGTH = 8;
  static constexpr int AFTER_CHECKPOINTS = 5;
  static constexpr double HALF_LAP = 3.15;
  static constexpr double CURB_DWELL = 1.2;
  static constexpr double MERGE_TIME = 0.36;
  static constexpr double CURB_OFFSET = 0.46;
  static constexpr double HIT_RADIUS = 0.29;
  static constexpr double CONTACT_COOLDOWN = 0.9;

  static EndlessPatrol place(int64_t seed, int64_t index, const std::vector<EndlessRoute>& routes,
                             const EndlessFeatureMap& features, int max_bonus_route_size);
  // The shortest route of at most max_bonus_route_size cells holding a parcel; empty when none.
  static EndlessRoute bonus_route(const std::vector<EndlessRoute>& routes,
                                  const EndlessFeatureMap& features, int max_bonus_route_size);
  // 0 up to 2: below 1 the trip from a to b, from 1 the trip back.
  static double phase(const EndlessPatrol& patrol, double elapsed);
  // Position in the block's local cell units.
  static EndlessPoint position_at(const EndlessPatrol& patrol, double elapsed);
  static bool is_parked(const EndlessPatrol& patrol, double elapsed);
  // Whether a van step from `from` to `to` (world cells) that ended at `at` on the traffic clock
  // and lasted `duration` meets the patrol of block `district`.
  static bool hits(const EndlessPatrol& patrol, int64_t district, const EndlessCell& from,
                   const EndlessCell& to, double at, double duration);
};

}  // namespace velmor
