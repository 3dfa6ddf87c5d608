// Simulated ticks per second of the delivery session: a whole scripted attempt on the busiest
// hand-made map (six traffic vehicles, a signal and two crosswalks), replayed the way the
// verifier replays a proof. The verifier needs a whole attempt in a few milliseconds.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "domain/game_session.h"
#include "domain/session/session_replay.h"

namespace {

using velmor::Json;
using velmor::SessionPhase;
using velmor::VelmorSession;
using velmor::testing::ScriptedAttempt;

ScriptedAttempt load(const std::string& name) {
  std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/fixtures/session/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return ScriptedAttempt::from_json(Json::parse(text.str()));
}

void run_attempt(benchmark::State& state, const std::string& name) {
  const ScriptedAttempt attempt = load(name);
  int64_t ticks = 0;
  for (auto _ : state) {
    VelmorSession session(attempt.level, attempt.allow_ir_continue);
    ticks += velmor::testing::play(session, attempt, [](const VelmorSession&) {});
    benchmark::DoNotOptimize(session.official_score());
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["ticks_per_attempt"] =
      static_cast<double>(ticks) / static_cast<double>(state.iterations());
}

// A whole attempt, the session built from the record included.
void BM_SessionAttemptCrossing(benchmark::State& state) { run_attempt(state, "crossing"); }
BENCHMARK(BM_SessionAttemptCrossing);

void BM_SessionAttemptMarket(benchmark::State& state) { run_attempt(state, "market"); }
BENCHMARK(BM_SessionAttemptMarket);

// Driving ticks only: the crossing map's van drives a long loop among the traffic with a
// shield for every contact, so every tick runs the full contact test.
void BM_SessionDrivingTicks(benchmark::State& state) {
  ScriptedAttempt attempt = load("crossing");
  Json level = attempt.level;
  level["seconds"] = 100000;
  level["initial_fuel"] = 100000;
  level["lives"] = 3;
  int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VelmorSession session(level, false);
    session.begin_planning();
    // Around the outer ring, again and again; crashes stop the order and a new one starts.
    const velmor::GridCell ring[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    state.ResumeTiming();
    for (int order = 0; order < 3 && session.phase() == SessionPhase::PLANNING; ++order) {
      for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < 6; ++i) session.enqueue(ring[side]);
      }
      session.execute_order();
      while (session.phase() == SessionPhase::DRIVING) {
        session.advance_sim(1);
        ++ticks;
      }
    }
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SessionDrivingTicks);

}  // namespace
