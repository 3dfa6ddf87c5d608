// Freezes the traffic of two hand-made maps: every vehicle's state and lane pose at a list of ticks
// and fractions, reals to the bit, so any change of behaviour shows (see support/golden.h).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"
#include "support/golden.h"
#include "support/test_support.h"
#include "traffic_trace.h"

namespace velmor {
namespace {

using testing::fixture_path;
using testing::read_text;

Json trace_of(const Json& map) {
  VelmorTrafficSim sim(map["level"]);
  Json samples = Json::array();
  for (int64_t tick : testing::TRAFFIC_TRACE_TICKS) {
    for (double frac : testing::TRAFFIC_TRACE_FRACS) {
      samples.push_back(testing::traffic_sample(sim, tick, frac));
    }
  }
  return {{"name", map["name"]}, {"errors", sim.errors()}, {"samples", samples}};
}

// One sample per line keeps the file readable and its diffs small.
std::string layout(const Json& traces) {
  std::string out = "[\n";
  for (size_t m = 0; m < traces.size(); ++m) {
    const Json& t = traces[m];
    out += "  {\"name\": " + t["name"].dump() + ",\n   \"errors\": " + t["errors"].dump() +
           ",\n   \"samples\": [\n";
    for (size_t k = 0; k < t["samples"].size(); ++k) {
      out += "    " + t["samples"][k].dump() + (k + 1 < t["samples"].size() ? ",\n" : "\n");
    }
    out += std::string("  ]}") + (m + 1 < traces.size() ? ",\n" : "\n");
  }
  return out + "]\n";
}

TEST(TrafficGoldenTrace, TwoHandMadeMaps) {
  auto maps = json::parse(read_text(fixture_path("traffic/golden_maps.json")));
  ASSERT_TRUE(maps.has_value() && maps->is_array() && maps->size() == 2);
  Json traces = Json::array();
  for (const Json& map : *maps) traces.push_back(trace_of(map));

  testing::expect_golden_json("traffic/golden_trace.json", traces, layout(traces));
}

// The trace must exercise what it is meant to freeze: gate waits of both kinds, timed stops,
// inactive vehicles and the error texts.
TEST(TrafficGoldenTrace, MapsCoverEveryKindOfWait) {
  auto maps = json::parse(read_text(fixture_path("traffic/golden_maps.json")));
  ASSERT_TRUE(maps.has_value() && maps->is_array());
  std::vector<std::string> reasons;
  int inactive = 0;
  size_t errors = 0;
  for (const Json& map : *maps) {
    VelmorTrafficSim sim(map["level"]);
    errors += sim.errors().size();
    for (int i = 0; i < sim.vehicle_count(); ++i) {
      if (!sim.state_at(i, 0).active) ++inactive;
    }
    for (int64_t tick = 0; tick < 2000; ++tick) {
      for (const TrafficVehicleState& s : sim.states_at(tick)) {
        const std::string reason(traffic_wait_name(s.wait_reason));
        if (!reason.empty() && std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) {
          reasons.push_back(reason);
        }
      }
    }
  }
  std::sort(reasons.begin(), reasons.end());
  EXPECT_EQ(reasons, (std::vector<std::string>{"crosswalk", "signal", "stop"}));
  EXPECT_EQ(inactive, 2);
  EXPECT_EQ(errors, 3u);
}

}  // namespace
}  // namespace velmor
