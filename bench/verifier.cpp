// One worker request of the headless verifier: read the proof file, replay it, write the verdict
// line. The attempt is a won one on the largest packaged map, stretched to a minute of simulation
// by waiting before the first move.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "domain/competition/map_proof.h"
#include "domain/competition/verify_worker.h"
#include "engine/core/files.h"
#include "engine/core/json_util.h"
#include "scratch_dir.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr int64_t MINUTE_TICKS = 500;  // 60 s of 0.12 s ticks

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Attempt {
  std::string error;  // set when no attempt could be made
  std::string map_id;
  fs::path proof_path;
  int64_t ticks = 0;
};

// The largest campaign map of the packaged catalogue (by cells, then by record size).
Json largest_map(const Json& catalog) {
  Json best;
  int64_t best_cells = -1;
  size_t best_size = 0;
  for (const Json& level : json::get_array(catalog, "levels")) {
    if (json::get_text(level, "development_status") != "campaign") continue;
    int64_t cells = json::get_int(level, "rows", 0) * json::get_int(level, "cols", 0);
    size_t size = level.dump().size();
    if (cells > best_cells || (cells == best_cells && size > best_size)) {
      best = level;
      best_cells = cells;
      best_size = size;
    }
  }
  return best;
}

// The map's checked-in winning attempt, started `delay` ticks later.
Json delayed(const Json& events, int64_t delay) {
  Json shifted = events;
  for (Json& e : shifted) e[0] = e[0].get<int64_t>() + delay;
  return shifted;
}

// A won attempt on the map, found by waiting before the first move (traffic moves on meanwhile,
// so not every wait wins). With `clock` above 0 the proof pins a snapshot of the map whose clock
// is that many seconds, and the win lasts at least `min_ticks`; otherwise the packaged record is
// used and the win is the longest its own clock allows.
Attempt make_attempt(const fs::path& dir, int64_t min_ticks, double clock, const char* name) {
  Attempt attempt;
  const fs::path source = VELMOR_SOURCE_DIR;
  const fs::path catalogue = source / "data" / "levels.json";
  if (!fs::exists(catalogue)) {
    attempt.error = "no packaged catalogue";
    return attempt;
  }
  MapProof::set_levels_path(catalogue);
  Json level = largest_map(Json::parse(read_all(catalogue)));
  attempt.map_id = json::get_text(level, "id");
  fs::path solution = source / "tests" / "fixtures" / "solutions" / (attempt.map_id + ".json");
  if (!fs::exists(solution)) {
    attempt.error = "no winning attempt for " + attempt.map_id;
    return attempt;
  }
  Json proof = Json::parse(read_all(solution));
  const Json events = proof["events"];
  const int64_t won_at = events.back()[0].get<int64_t>();
  std::vector<int64_t> delays;
  if (clock > 0) {
    level["seconds"] = clock;
    proof["official_map"] = level;
    for (int64_t d = std::max<int64_t>(0, min_ticks - won_at); d < 2000; ++d) delays.push_back(d);
  } else {
    const auto clock_ticks = static_cast<int64_t>(json::get_real(level, "seconds", 0.0) / 0.12);
    for (int64_t d = clock_ticks - won_at; d >= 0; --d) delays.push_back(d);
  }
  for (int64_t delay : delays) {
    proof["events"] = delayed(events, delay);
    Json verdict = MapProof::verify(proof);
    if (json::get_bool(verdict, "ok", false)) {
      attempt.ticks = json::get_int(verdict, "ticks", 0);
      attempt.proof_path = dir / name;
      files::atomic_write_text(attempt.proof_path, json::write_compact(proof));
      return attempt;
    }
  }
  attempt.error = "no delayed win on " + attempt.map_id;
  return attempt;
}

const fs::path& scratch_dir() {
  static const bench::ScratchDir dir("verifier");
  return dir.path();
}

void run_requests(benchmark::State& state, const Attempt& attempt) {
  if (!attempt.error.empty()) {
    state.SkipWithError(attempt.error.c_str());
    return;
  }
  const std::vector<std::string> args = {attempt.proof_path.string()};
  for (auto _ : state) {
    std::istringstream in("go\n");
    std::ostringstream out;
    int code = VerifyWorker::run(args, in, out);
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(out.str().size());
  }
  state.counters["ticks"] = static_cast<double>(attempt.ticks);
  state.SetLabel(attempt.map_id);
}

// A minute-long win: the map as a pinned snapshot (as the server pins it), its clock long enough
// for a minute.
void BM_WorkerRequestMinuteWin(benchmark::State& state) {
  static const Attempt attempt = make_attempt(scratch_dir(), MINUTE_TICKS, 90.0, "minute.json");
  run_requests(state, attempt);
}
BENCHMARK(BM_WorkerRequestMinuteWin)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

const Attempt& packaged_attempt() {
  static const Attempt attempt = make_attempt(scratch_dir(), 0, 0.0, "packaged.json");
  return attempt;
}

// The packaged record itself (the catalogue decoded once, its levels prepared once, then
// reused), won as late as its own clock allows.
void BM_WorkerRequestPackagedLongWin(benchmark::State& state) {
  MapProof::set_level_reuse(true);
  run_requests(state, packaged_attempt());
}
BENCHMARK(BM_WorkerRequestPackagedLongWin)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same request with the level copied, normalised, validated and set up for its mode anew
// for every proof, as the worker once did: the figure the one above is compared with.
void BM_WorkerRequestPackagedLongWinLevelAnew(benchmark::State& state) {
  MapProof::set_level_reuse(false);
  run_requests(state, packaged_attempt());
  MapProof::set_level_reuse(true);
}
BENCHMARK(BM_WorkerRequestPackagedLongWinLevelAnew)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmor
