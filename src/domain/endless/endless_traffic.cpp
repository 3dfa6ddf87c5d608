/*
 * Gives a block at most one patrol car, which shuttles between two neighbouring cells, and tests
 * whether a van step meets it. place fixes the pair and the starting offset from seed and index.
 * From then on nothing is stored: phase and position_at derive the motion from the clock, and hits
 * compares that position with the van's along the step.
 */
#include "domain/endless/endless_traffic.h"

#include <algorithm>

#include "domain/endless/endless_generator.h"
#include "engine/core/numbers.h"

namespace velmor {
namespace {

// Twice HALF_LAP. This and the figures below must be changed by hand along with the timings in the
// header.
constexpr double FULL_LAP = 6.3;
// Written out rather than summed so that no rounding of the sums enters the motion.
constexpr double PULL_OUT_END = 1.56;   // dwell + merge
constexpr double PULL_IN_START = 2.79;  // half lap - merge
constexpr double DRIVE_TIME = 1.23;     // centre of from to centre of to

bool on_route(const EndlessRoute& route, const EndlessCell& cell) {
  return std::find(route.begin(), route.end(), cell) != route.end();
}

// Eases from 0 at lo to 1 at hi with no jump in speed at either end; lo and hi must differ.
double smooth(double lo, double hi, double x) {
  double t = clamp_value((x - lo) / (hi - lo), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Seconds into the current trip: phase 1.4 gives 0.4 * 3.15 = 1.26.
double leg_of(double phase) { return floor_mod(phase, 1.0) * EndlessTraffic::HALF_LAP; }

}  // namespace

EndlessRoute EndlessTraffic::bonus_route(const std::vector<EndlessRoute>& routes,
                                         const EndlessFeatureMap& features,
                                         int max_bonus_route_size) {
  const EndlessRoute* best = nullptr;
  for (const auto& route : routes) {
    if (route.size() > static_cast<size_t>(max_bonus_route_size)) continue;
    // Among routes of equal length the first one stays.
    if (best != nullptr && route.size() >= best->size()) continue;
    bool has_parcel = std::any_of(route.begin(), route.end(), [&](const EndlessCell& c) {
      auto it = features.find(c);
      return it != features.end() && it->second == "parcel";
    });
    if (has_parcel) best = &route;
  }
  return best == nullptr ? EndlessRoute{} : *best;
}

EndlessPatrol EndlessTraffic::place(int64_t seed, int64_t index,
                                    const std::vector<EndlessRoute>& routes,
                                    const EndlessFeatureMap& features, int max_bonus_route_size) {
  if (index < AFTER_CHECKPOINTS || routes.size() < 3) return {};
  EndlessRoute bonus = bonus_route(routes, features, max_bonus_route_size);
  if (bonus.empty()) return {};
  // Keeps the car off the first route, the bonus route and any feature cell, so those paths remain
  // free of patrols.
  auto blocked = [&](const EndlessCell& c) {
    return on_route(routes[0], c) || on_route(bonus, c) || features.count(c) != 0;
  };
  std::vector<std::pair<EndlessCell, EndlessCell>> pairs;
  for (const auto& route : routes) {
    for (size_t k = 0; k + 1 < route.size(); ++k) {
      const EndlessCell& a = route[k];
      const EndlessCell& b = route[k + 1];
      if (blocked(a) || blocked(b)) continue;
      // Routes may share a stretch, even in reverse; listing it once keeps it from being drawn
      // more often.
      bool listed = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
      });
      if (!listed) pairs.emplace_back(a, b);
    }
  }
  if (pairs.empty()) return {};
  // One roll serves two choices. With 7 pairs, roll 1000 takes pair 6, and 1000 >> 8 = 3 gives
  // offset 0.189. Offsets end at 6.237, just under a full lap.
  const uint32_t roll = EndlessGenerator::roll({seed, index}, "traffic");
  const auto& pair = pairs[roll % pairs.size()];
  EndlessPatrol patrol;
  patrol.present = true;
  patrol.a = pair.first;
  patrol.b = pair.second;
  patrol.offset = static_cast<double>((roll >> 8) % 100) * 0.063;
  return patrol;
}

double EndlessTraffic::phase(const EndlessPatrol& patrol, double elapsed) {
  return floor_mod(elapsed + patrol.offset, FULL_LAP) / HALF_LAP;
}

// Each trip is parked, pulling out, driving, pulling in. It ends at the curb of the cell where the
// next trip begins, so the position never jumps.
EndlessPoint EndlessTraffic::position_at(const EndlessPatrol& patrol, double elapsed) {
  const double p = phase(patrol, elapsed);
  const EndlessCell d = patrol.b - patrol.a;
  // The curb lies a quarter turn from the direction a -> b, so both ends park on the same side.
  const EndlessPoint curb{CURB_OFFSET * -d.row, CURB_OFFSET * d.lane};
  const EndlessCell& from = p < 1.0 ? patrol.a : patrol.b;
  const EndlessCell& to = p < 1.0 ? patrol.b : patrol.a;
  const double leg = leg_of(p);
  const double fl = from.lane, fr = from.row, tl = to.lane, tr = to.row;
  if (leg < CURB_DWELL) return {fl + curb.lane, fr + curb.row};
  if (leg < PULL_OUT_END) {
    const double k = 1.0 - smooth(CURB_DWELL, PULL_OUT_END, leg);
    return {fl + curb.lane * k, fr + curb.row * k};
  }
  if (leg >= PULL_IN_START) {
    const double k = smooth(PULL_IN_START, HALF_LAP, leg);
    return {tl + curb.lane * k, tr + curb.row * k};
  }
  // Runs from 0 to 1 over the 1.23 s between the two merges.
  const double t = (leg - PULL_OUT_END) / DRIVE_TIME;
  return {fl + (tl - fl) * t, fr + (tr - fr) * t};
}

bool EndlessTraffic::is_parked(const EndlessPatrol& patrol, double elapsed) {
  return leg_of(phase(patrol, elapsed)) < CURB_DWELL;
}

bool EndlessTraffic::hits(const EndlessPatrol& patrol, int64_t district, const EndlessCell& from,
                          const EndlessCell& to, double at, double duration) {
  if (!patrol.present) return false;
  const int shift = static_cast<int>(district * LENGTH);
  const EndlessCell a{patrol.a.lane, patrol.a.row + shift};
  const EndlessCell b{patrol.b.lane, patrol.b.row + shift};
  // A step touching neither patrol cell is ruled out before any sampling.
  if (from != a && from != b && to != a && to != b) return false;
  // Fractions of the step; its first third is left out and 1.0 is the arrival.
  static constexpr double SAMPLES[] = {0.32, 0.49, 0.66, 0.83, 1.0};
  for (double s : SAMPLES) {
    // Steps back from the arrival time: for s = 0.49 and a 0.22 s step the car is placed 0.1122 s
    // earlier.
    const EndlessPoint car = position_at(patrol, at - (1.0 - s) * duration);
    const double car_lane = car.lane;
    const double car_row = car.row + shift;
    const double van_lane = from.lane + (to.lane - from.lane) * s;
    const double van_row = from.row + (to.row - from.row) * s;
    const double dl = car_lane - van_lane;
    const double dr = car_row - van_row;
    if (dl * dl + dr * dr < HIT_RADIUS * HIT_RADIUS) return true;
  }
  return false;
}

}  // namespace velmor
