// Cost of a full traffic-state query (every vehicle's state and lane pose) early in an attempt and
// a million ticks in: states are computed, never stepped, so both should cost about the same.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "domain/traffic_lanes.h"
#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"

namespace {

using velmor::Json;

// A 15 x 15 town: streets on every fourth row and column and on the last ones, walled blocks
// between them, signals on some crossings, crosswalks on some straights, and a dozen vehicles of
// mixed pace, offsets and stops.
Json town() {
  Json level = {{"rows", 15}, {"cols", 15}};
  Json walls = Json::array();
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      if (r % 4 != 0 && c % 4 != 0 && r != 14 && c != 14) walls.push_back({r, c});
    }
  }
  level["walls"] = walls;
  level["road_features"] = Json::array({
      {{"at", {4, 4}}, {"kind", "signal"}},
      {{"at", {8, 8}}, {"kind", "signal"}},
      {{"at", {4, 8}}, {"kind", "signal"}},
      {{"at", {2, 4}}, {"kind", "crosswalk"}},
      {{"at", {8, 2}}, {"kind", "crosswalk"}},
  });
  Json traffic = Json::array();
  Json beats = Json::array();
  Json offsets = Json::array();
  Json stops = Json::array();
  Json types = Json::array();
  const char* kinds[] = {"car", "bus", "taxi", "bike"};
  for (int i = 0; i < 12; ++i) {
    // Most loops go round one or two blocks and meet a gate; every fourth keeps to the east
    // edge, clear of every gate.
    int top = (i % 3) * 4;
    int left = ((i / 3) % 3) * 4;
    int size = (i % 2 == 1 && top + 8 <= 12 && left + 8 <= 12) ? 8 : 4;
    int bottom = top + size;
    int right = left + size;
    if (i % 4 == 3) {
      top = i == 3 ? 12 : 0;
      bottom = i == 3 ? 14 : 4;
      left = 12;
      right = 14;
    }
    traffic.push_back(Json::array({{top, left}, {top, right}, {bottom, right}, {bottom, left}}));
    beats.push_back(1 + i % 8);
    offsets.push_back(i * 1.5);
    stops.push_back(i % 3 == 0 ? Json{{"beats", 3 + i}} : Json());
    types.push_back(kinds[i % 4]);
  }
  level["traffic"] = traffic;
  level["traffic_beats_each"] = beats;
  level["traffic_offsets"] = offsets;
  level["traffic_stops"] = stops;
  level["traffic_types"] = types;
  return level;
}

void full_query(benchmark::State& state) {
  const velmor::VelmorTrafficSim sim(town());
  const int64_t tick = state.range(0);
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& s : sim.states_at(tick, 0.5)) {
      velmor::LanePose p = velmor::TrafficLanes::traffic_pose(s);
      sum += p.x + p.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  int gated = 0;
  for (const auto& v : sim.vehicles()) gated += v.valid && !v.gate_schedule.empty() ? 1 : 0;
  state.counters["vehicles"] = sim.vehicle_count();
  state.counters["gated"] = gated;
  state.counters["valid"] = sim.is_valid() ? 1 : 0;
}

BENCHMARK(full_query)->Arg(10)->Arg(1000000);

}  // namespace
