// Golden per-tick traces of three hand-made maps: a digest of the session state after every tick
// of a scripted attempt. A change of behaviour shows as the first tick whose digest differs.
// The traces are golden files (see support/golden.h).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "session_replay.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using namespace velmor::testing;

struct Replayed {
  std::string trace;
  std::set<std::string> events;  // "type:kind" of every event raised
  bool traffic_crash = false;
  SessionPhase phase = SessionPhase::PREVIEW;
  bool used_ir_continue = false;
};

Replayed replay_fixture(const std::string& name) {
  const auto text = read_text(fixture_path("session/" + name + ".json"));
  const ScriptedAttempt attempt = ScriptedAttempt::from_json(Json::parse(text));
  VelmorSession session(attempt.level, attempt.allow_ir_continue);
  Replayed out;
  std::ostringstream trace;
  int64_t seen = 0;
  play(session, attempt, [&](const VelmorSession& s) {
    trace << trace_line(s) << "\n";
    for (const Json& e : s.events_since(seen)) {
      out.events.insert(json::get_text(e, "type") + ":" + json::get_text(e, "kind"));
      seen = json::get_int(e, "sequence", seen);
    }
    if (s.collision_kind() == "veículo em movimento" && s.collision_count() > 0) {
      out.traffic_crash = true;
    }
  });
  trace << trace_end(session) << "\n";
  out.trace = trace.str();
  out.phase = session.phase();
  out.used_ir_continue = session.used_ir_continue();
  return out;
}

void check_trace(const std::string& name, const std::string& actual) {
  expect_golden_lines("session/" + name + ".trace", actual);
}

TEST(SessionGolden, CrossingWithGatedTraffic) {
  Replayed r = replay_fixture("crossing");
  check_trace("crossing", r.trace);
  EXPECT_EQ(r.phase, SessionPhase::WON);
  EXPECT_TRUE(r.traffic_crash);
  EXPECT_TRUE(r.events.count("shield_block:veículo"));
  EXPECT_TRUE(r.events.count("collision:"));
}

TEST(SessionGolden, MarketOfPickupsAndTraps) {
  Replayed r = replay_fixture("market");
  check_trace("market", r.trace);
  EXPECT_EQ(r.phase, SessionPhase::WON);
  for (const char* e :
       {"pickup:multiplier", "pickup:collectible", "trap:trap", "hazard:hole", "pickup:fuel",
        "pickup:coins", "hazard:oil", "pickup:shield", "shield_block:barricada", "pickup:extra_run",
        "pickup:time_penalty", "pickup:score_penalty", "pickup:move_limit", "pickup:clock",
        "pickup:obstacle_pass", "pickup:fuel_drain", "hazard:barricade"}) {
    EXPECT_TRUE(r.events.count(e)) << e;
  }
}

TEST(SessionGolden, PostOfficeWindowAndExtraOrder) {
  Replayed r = replay_fixture("post_office");
  check_trace("post_office", r.trace);
  EXPECT_EQ(r.phase, SessionPhase::WON);
  EXPECT_TRUE(r.used_ir_continue);
  EXPECT_TRUE(r.events.count("continue:points"));
  EXPECT_TRUE(r.events.count("checkpoint:delivery_window"));
}

TEST(SessionGolden, SameTraceWhenFedAsFrames) {
  // Feeding real time in uneven frames runs the same ticks as advancing tick by tick, as long as
  // inputs land on the same ticks: the rules never see frame times.
  const ScriptedAttempt attempt =
      ScriptedAttempt::from_json(Json::parse(read_text(fixture_path("session/crossing.json"))));
  std::vector<std::string> by_tick;
  {
    VelmorSession s(attempt.level, attempt.allow_ir_continue);
    play(s, attempt, [&](const VelmorSession& x) { by_tick.push_back(state_line(x)); });
  }
  VelmorSession s(attempt.level, attempt.allow_ir_continue);
  s.begin_planning();
  std::vector<std::string> by_frame;
  size_t next = 0;
  const double frames[] = {0.016, 0.033, 0.05, 0.007, 0.12, 0.2};
  int f = 0;
  while ((s.phase() == SessionPhase::PLANNING || s.phase() == SessionPhase::DRIVING) &&
         s.sim_tick() < 2000) {
    while (next < attempt.inputs.size() && attempt.inputs[next][0].get<int64_t>() == s.sim_tick()) {
      apply_input(s, attempt.inputs[next++]);
    }
    // Never run past the tick of the next input.
    const int64_t before = s.sim_tick();
    const int64_t limit =
        next < attempt.inputs.size() ? attempt.inputs[next][0].get<int64_t>() : before + 1000;
    if (limit - before >= 2) {
      s.tick(frames[f++ % 6]);
    } else {
      s.advance_sim(1);
    }
    for (int64_t t = before; t < s.sim_tick(); ++t) by_frame.push_back(std::to_string(t + 1));
    if (s.sim_tick() > before) {
      by_frame.back() = state_line(s);
      EXPECT_EQ(by_frame.back().substr(0, by_frame.back().find(' ')), std::to_string(s.sim_tick()));
    }
  }
  ASSERT_EQ(by_frame.size(), by_tick.size());
  // Compare the states at the ends of frames (progress within a step reads the fed fraction,
  // so only the leading fields up to the fractions are compared).
  for (size_t i = 0; i < by_frame.size(); ++i) {
    if (by_frame[i].find(' ') == std::string::npos) continue;
    EXPECT_EQ(by_frame[i].substr(0, by_frame[i].find(" e")),
              by_tick[i].substr(0, by_tick[i].find(" e")))
        << "tick " << i + 1;
  }
}

}  // namespace
}  // namespace velmor
