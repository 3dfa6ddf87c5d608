// Freezes the traffic of two hand-made maps: every vehicle's state and lane pose at a list of ticks
// and fractions, so any change of behaviour shows. After an intended change, rewrite the trace
// with VELMOR_UPDATE_GOLDEN=1 and review the diff.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"
#include "support/test_support.h"
#include "traffic_trace.h"

namespace velmor {
namespace {

using testing::fixture_path;
using testing::read_text;
using testing::write_text;

bool update_requested() {
  const char* update = std::getenv("VELMOR_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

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

// Reals are compared to 1e-9 so a printing difference cannot fail the test while any change of
// behaviour still does.
void expect_same(const Json& expected, const Json& actual, const std::string& where) {
  if (expected.is_number_float() || actual.is_number_float()) {
    ASSERT_TRUE(expected.is_number() && actual.is_number()) << where;
    EXPECT_NEAR(expected.get<double>(), actual.get<double>(), 1e-9) << where;
    return;
  }
  if (expected.is_array() && actual.is_array()) {
    ASSERT_EQ(expected.size(), actual.size()) << where;
    for (size_t i = 0; i < expected.size(); ++i) {
      expect_same(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    }
    return;
  }
  if (expected.is_object() && actual.is_object()) {
    ASSERT_EQ(expected.size(), actual.size())
        << where << "\nexpected " << expected.dump() << "\nactual   " << actual.dump();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      ASSERT_TRUE(actual.contains(it.key())) << where << "." << it.key();
      expect_same(it.value(), actual[it.key()], where + "." + it.key());
    }
    return;
  }
  EXPECT_EQ(expected, actual) << where;
}

TEST(TrafficGoldenTrace, TwoHandMadeMaps) {
  auto maps = json::parse(read_text(fixture_path("traffic/golden_maps.json")));
  ASSERT_TRUE(maps.has_value() && maps->is_array() && maps->size() == 2);
  Json traces = Json::array();
  for (const Json& map : *maps) traces.push_back(trace_of(map));

  const auto path = fixture_path("traffic/golden_trace.json");
  if (update_requested()) {
    write_text(path, layout(traces));
    GTEST_SKIP() << "rewrote " << path;
  }
  auto expected = json::parse(read_text(path));
  ASSERT_TRUE(expected.has_value()) << "golden trace missing or damaged: " << path;
  ASSERT_EQ(expected->size(), traces.size());
  for (size_t m = 0; m < traces.size(); ++m) {
    const Json& want = (*expected)[m];
    const Json& got = traces[m];
    const std::string name = got["name"].get<std::string>();
    EXPECT_EQ(want["errors"], got["errors"]) << name;
    ASSERT_EQ(want["samples"].size(), got["samples"].size()) << name;
    for (size_t k = 0; k < got["samples"].size(); ++k) {
      const Json& s = got["samples"][k];
      expect_same(want["samples"][k], s,
                  name + " tick " + s["tick"].dump() + " frac " + s["frac"].dump());
    }
  }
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
