// The slowest proofs we know how to build within the verifier's size caps, and the ones that once
// cost a minute and gigabytes: the time of one verdict (read, decode, replay, verdict line) and
// the peak memory of the real program giving it. Every one must stay within 250 ms and 256 MiB.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "domain/competition/endless_proof.h"
#include "domain/competition/headless_entries.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/proof_input.h"
#include "domain/competition/proof_level_bounds.h"
#include "domain/competition/verdict_line.h"
#include "domain/endless/scripted_pilot.h"
#include "domain/game_session.h"
#include "domain/session_move.h"
#include "engine/core/files.h"
#include "scratch_dir.h"
#include "support/hostile_proofs.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
namespace hostile = testing::hostile;
using Bounds = ProofLevelBounds;

const fs::path& scratch_dir() {
  static const bench::ScratchDir dir("verifier_worst");
  return dir.path();
}

// The game executable beside this program.
fs::path game_binary() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / "velmor";
}

struct Measured {
  double peak_mib = 0.0;
  double process_ms = 0.0;
};

// Starts the measured runs of the real program. It is forked before the benchmarks build their
// large inputs: a child's peak memory counts the pages it shares with its parent when it is
// forked, so each run is forked from this small process instead of the benchmark itself.
class Launcher {
 public:
  Launcher() {
    if (pipe(_requests) != 0 || pipe(_replies) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      close(_requests[1]);
      close(_replies[0]);
      serve();
      _exit(0);
    }
    close(_requests[0]);
    close(_replies[1]);
  }
  ~Launcher() {
    if (_pid <= 0) return;
    close(_requests[1]);  // the launcher's input ends, and so does the launcher
    waitpid(_pid, nullptr, 0);
  }

  // Runs `velmor --headless --main entry -- file` with the request "go" on its input.
  Measured run(const std::string& entry, const fs::path& file) {
    Measured m;
    const std::string request = entry + "\n" + file.string() + "\n";
    if (_pid <= 0 || write(_requests[1], request.data(), request.size()) < 0) return m;
    std::string reply;
    char c;
    while (read(_replies[0], &c, 1) == 1 && c != '\n') reply.push_back(c);
    std::istringstream(reply) >> m.peak_mib >> m.process_ms;
    return m;
  }

 private:
  void serve() {
    const std::string binary = game_binary().string();
    std::string entry;
    std::string file;
    while (read_line(entry) && read_line(file)) {
      int in_pipe[2];
      if (pipe(in_pipe) != 0) break;
      const auto started = std::chrono::steady_clock::now();
      pid_t pid = fork();
      if (pid == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        close(in_pipe[1]);
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
        execl(binary.c_str(), binary.c_str(), "--headless", "--main", entry.c_str(), "--",
              file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      close(in_pipe[0]);
      if (write(in_pipe[1], "go\n", 3) != 3) break;
      close(in_pipe[1]);
      int status = 0;
      rusage usage{};
      wait4(pid, &status, 0, &usage);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count();
      const std::string reply = std::to_string(static_cast<double>(usage.ru_maxrss) / 1024.0) +
                                " " + std::to_string(ms) + "\n";
      if (write(_replies[1], reply.data(), reply.size()) < 0) break;
    }
  }

  bool read_line(std::string& line) {
    line.clear();
    char c;
    while (read(_requests[0], &c, 1) == 1) {
      if (c == '\n') return true;
      line.push_back(c);
    }
    return false;
  }

  pid_t _pid = -1;
  int _requests[2] = {-1, -1};
  int _replies[2] = {-1, -1};
};

Launcher& launcher() {
  static Launcher instance;
  return instance;
}
// Forked while this program is still small.
[[maybe_unused]] const Launcher& EARLY_LAUNCHER = launcher();

struct WorstCase {
  std::string entry;
  std::string text;
};

void run_case(benchmark::State& state, const std::function<WorstCase()>& build) {
  static int serial = 0;
  const WorstCase c = build();
  const fs::path file = scratch_dir() / ("case_" + std::to_string(++serial) + ".json");
  files::atomic_write_text(file, c.text);
  const std::vector<std::string> args = {file.string()};
  std::string verdict;
  for (auto _ : state) {
    std::istringstream in("go\n");
    std::ostringstream out;
    benchmark::DoNotOptimize(run_headless_entry(c.entry, args, in, out));
    verdict = out.str();
  }
  const Measured program = launcher().run(c.entry, file);
  state.counters["bytes"] = static_cast<double>(c.text.size());
  state.counters["peak_MiB"] = program.peak_mib;
  state.counters["process_ms"] = program.process_ms;
  const size_t mark = verdict.rfind(VerdictLine::MARKER);
  state.SetLabel(mark == std::string::npos ? verdict : verdict.substr(mark + 16, 60));
}

WorstCase map_case(const Json& proof) { return {"verify_map", json::write_compact(proof)}; }

// --- documents that are costly to decode

void BM_Decode(benchmark::State& state, const std::string& entry, std::string (*make)(size_t),
               size_t cap) {
  run_case(state, [&] { return WorstCase{entry, make(cap)}; });
}

std::string empty_arrays(size_t bytes) {
  std::string text = "[[]";
  while (text.size() + 4 <= bytes) text += ",[]";
  return text + "]";
}

std::string zeros(size_t bytes) {
  std::string text = "[0";
  while (text.size() + 3 <= bytes) text += ",0";
  return text + "]";
}

std::string distinct_keys(size_t bytes) {
  std::string text = "{";
  for (int i = 0; text.size() + 16 <= bytes; ++i) {
    text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  }
  return text + "}";
}

std::string one_long_number(size_t bytes) { return "1." + std::string(bytes - 2, '3'); }

std::string escaped_text(size_t bytes) {
  std::string text = "[\"";
  while (text.size() + 6 + 2 <= bytes) text += "\\u00e9";
  return text + "\"]";
}

// Nested to the depth limit, over and over.
std::string deep_siblings(size_t bytes) {
  const int depth = ProofInput::MAX_DEPTH - 1;
  const std::string unit = std::string(depth, '[') + std::string(depth, ']');
  std::string text = "[" + unit;
  while (text.size() + unit.size() + 2 <= bytes) text += "," + unit;
  return text + "]";
}

constexpr size_t MAP_CAP = ProofInput::MAX_WITH_MAP_BYTES;
constexpr size_t ENDLESS_CAP = ProofInput::MAX_BYTES;

BENCHMARK_CAPTURE(BM_Decode, empty_objects_map, "verify_map", hostile::empty_objects, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, empty_objects_worker, "verify_worker", hostile::empty_objects,
                  MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, empty_objects_endless, "verify_endless", hostile::empty_objects,
                  ENDLESS_CAP);
BENCHMARK_CAPTURE(BM_Decode, empty_arrays, "verify_map", empty_arrays, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, zeros, "verify_map", zeros, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, distinct_keys, "verify_map", distinct_keys, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, one_long_number, "verify_map", one_long_number, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, escaped_text, "verify_map", escaped_text, MAP_CAP);
BENCHMARK_CAPTURE(BM_Decode, deep_siblings, "verify_map", deep_siblings, MAP_CAP);

// --- pinned levels that ask for work

void BM_Level(benchmark::State& state, const std::function<WorstCase()>& build) {
  run_case(state, build);
}

// The maze whose one vehicle bounces between its ends until the file is full.
WorstCase maze_bouncing_to_the_cap() {
  Json level = hostile::maze_bouncer(64, 2);
  Json proof = hostile::map_proof(level, hostile::finish_only());
  const size_t per_pair = json::write_compact(level["traffic"][0]).size() - 2;
  const size_t room = MAP_CAP - json::write_compact(proof).size() - 64;
  proof["official_map"] = hostile::maze_bouncer(64, 2 * (room / (per_pair + 1)));
  return map_case(proof);
}

// As many vehicles as fit, each shuttling beside the van, and three orders of 512 arrows.
WorstCase crowd_to_the_cap() {
  const Json waypoints = Json::parse("[[1,0],[1,1]]");
  const Json events = hostile::shuttle_orders(3, 512);
  const size_t fixed =
      json::write_compact(hostile::map_proof(hostile::open_level(3, 8), events)).size();
  const size_t count = (MAP_CAP - fixed - 64) / (json::write_compact(waypoints).size() + 1);
  return map_case(hostile::map_proof(
      hostile::with_vehicles(hostile::open_level(3, 8), waypoints, count), events));
}

// The tick at which the session offers the extra order after these events, or -1.
int64_t offer_tick(const Json& level, const Json& events) {
  VelmorSession session(level, /*allow_ir_continue=*/true);
  session.begin_planning();
  for (const Json& event : events) {
    std::optional<SessionMove::Decoded> move = SessionMove::decode(event, MapProof::MAX_TICKS);
    if (!move) return -1;
    session.advance_sim(move->move.tick - session.sim_tick());
    session.apply(move->move);
  }
  while (session.phase() == SessionPhase::DRIVING || session.phase() == SessionPhase::PLANNING) {
    if (session.sim_tick() >= MapProof::MAX_TICKS) return -1;
    session.advance_sim(1);
  }
  return session.phase() == SessionPhase::IR_CONTINUE ? session.sim_tick() : -1;
}

// Vehicles shuttling beside the van for the longest drive the bounds allow: every order a map
// can give (three, one per extra-order item, and the extra order bought at the end), each of 512
// arrows.
WorstCase crowd_within_bounds() {
  const size_t items = 4;
  const size_t orders = 3 + items + 1;
  const size_t vehicles = static_cast<size_t>(Bounds::MAX_VEHICLE_STEPS) / (orders * 512);
  Json level =
      hostile::with_vehicles(hostile::open_level(3, 8), Json::parse("[[1,0],[1,1]]"), vehicles);
  level["initial_score"] = 100000;
  level["pickups"] = Json::array();
  for (size_t i = 0; i < items; ++i) {
    level["pickups"].push_back({{"at", {0, 1}}, {"kind", "extra_run"}, {"value", 1000}});
  }
  Json events = hostile::shuttle_orders(static_cast<int>(orders - 1), 512);
  const int64_t offer = offer_tick(level, events);
  if (offer >= 0) {
    events.push_back({offer, 5});
    for (Json& e : hostile::shuttle_orders(1, 512)) {
      e[0] = offer;
      events.push_back(e);
    }
  }
  return map_case(hostile::map_proof(level, events));
}

// The same, with the level holding as many values as it may in a key no reader looks at, and the
// rest of the file filled beside it: the level is copied as it is prepared, and all of it is
// decoded.
WorstCase crowd_within_bounds_padded() {
  Json proof = Json::parse(crowd_within_bounds().text);
  const size_t room = Bounds::MAX_VALUES - 2000;
  proof["official_map"]["padding"] = Json::parse(hostile::empty_objects(3 * room + 6))["x"];
  const size_t used = json::write_compact(proof).size();
  proof["padding"] = Json::parse(hostile::empty_objects(MAP_CAP - used - 16))["x"];
  return map_case(proof);
}

// The longest circuits allowed, through a signal on every cell of a maze, and the van shuttling
// where they pass.
WorstCase signals_within_bounds() {
  const int side = 63;  // its winding path, there and back, just fits the circuit bound
  Json level = hostile::maze_bouncer(side, 2);
  Json features = Json::array();
  for (int r = 0; r < side; r += 2) {
    for (int c = 0; c < side; ++c) features.push_back({{"at", {r, c}}, {"kind", "signal"}});
  }
  level["road_features"] = std::move(features);
  level["seconds"] = 1e6;
  return map_case(hostile::map_proof(level, hostile::shuttle_orders(3, 512)));
}

// Every pickup the bounds allow on one cell the van keeps crossing: each crossing takes one.
WorstCase pickups_within_bounds() {
  Json level = hostile::open_level(3, 8);
  level["pickups"] = Json::array();
  for (size_t i = 0; i < Bounds::MAX_PICKUPS; ++i) {
    level["pickups"].push_back({{"at", {0, 1}}, {"kind", i % 2 ? "coins" : "clock"}});
  }
  return map_case(hostile::map_proof(level, hostile::shuttle_orders(3, 512)));
}

// The longest route and the most detours, none of them where the van drives: every arrival
// looks through all of them.
WorstCase route_within_bounds() {
  Json level = hostile::open_level(3, 8);
  Json route = Json::array();
  for (size_t i = 0; i < Bounds::MAX_ROUTE_CELLS; ++i) route.push_back({i % 2, 0});
  level["route"] = route;
  Json branches = Json::array();
  const size_t per_branch = Bounds::MAX_BRANCH_CELLS / Bounds::MAX_BRANCHES;
  for (size_t b = 0; b < Bounds::MAX_BRANCHES; ++b) {
    Json path = Json::array();
    for (size_t i = 0; i < per_branch; ++i) path.push_back({2, i % 2});
    branches.push_back({{"start_index", b}, {"end_index", b + 1}, {"path", path}});
  }
  level["branches"] = std::move(branches);
  return map_case(hostile::map_proof(level, hostile::shuttle_orders(3, 512)));
}

// A delivery-window attempt with every checkpoint on the start cell and the most windows: each
// tick looks through both lists.
WorstCase windows_within_bounds() {
  Json level = hostile::open_level(3, 8);
  level["checkpoints"] = Json::array();
  for (size_t i = 0; i < Bounds::MAX_CHECKPOINTS; ++i) level["checkpoints"].push_back({0, 1});
  Json windows = Json::array();
  for (size_t i = 0; i < Bounds::MAX_DELIVERY_WINDOWS; ++i) {
    windows.push_back({static_cast<int64_t>(i) * 400 + 350, static_cast<int64_t>(i) * 400 + 400});
  }
  level["delivery_windows_ticks"] = windows;
  Json proof = hostile::map_proof(level, hostile::shuttle_orders(3, 512, 9000));
  proof["board"] = std::string("map:delivery_window:") + hostile::MAP_ID;
  return map_case(proof);
}

// The most events a proof may hold, all at tick 0: arrows queued and taken back.
WorstCase events_at_the_limit() {
  Json events = Json::array();
  for (int64_t i = 0; i < MapProof::MAX_EVENTS; ++i) {
    events.push_back(i % 2 ? Json::array({0, 1}) : Json::array({0, 0, 0, 1}));
  }
  return map_case(hostile::map_proof(hostile::open_level(3, 8), events));
}

BENCHMARK_CAPTURE(BM_Level, maze_bouncing_to_the_cap, maze_bouncing_to_the_cap);
BENCHMARK_CAPTURE(BM_Level, crowd_to_the_cap, crowd_to_the_cap);
BENCHMARK_CAPTURE(BM_Level, crowd_within_bounds, crowd_within_bounds);
BENCHMARK_CAPTURE(BM_Level, crowd_within_bounds_padded, crowd_within_bounds_padded);
BENCHMARK_CAPTURE(BM_Level, signals_within_bounds, signals_within_bounds);
BENCHMARK_CAPTURE(BM_Level, pickups_within_bounds, pickups_within_bounds);
BENCHMARK_CAPTURE(BM_Level, route_within_bounds, route_within_bounds);
BENCHMARK_CAPTURE(BM_Level, windows_within_bounds, windows_within_bounds);
BENCHMARK_CAPTURE(BM_Level, events_at_the_limit, events_at_the_limit);

// --- endless proofs

WorstCase endless_case(const Json& proof) { return {"verify_endless", json::write_compact(proof)}; }

// The longest run our scripted player manages (14 deliveries, 5,297 steps; it does not survive
// the hazards longer): its replay time per step, times the 108,000 steps a proof may hold, bounds
// any run.
WorstCase endless_longest_run() {
  testing::PilotScript script{"long", 642817, false, 5, 100000, 1, 40, false};
  script.max_steps = EndlessProof::MAX_TICKS;
  testing::ScriptedPilot pilot(script);
  const testing::PilotOutcome played = pilot.fly();
  return endless_case(testing::proof_of(script, played.journal));
}

// The most events a proof may hold: moves queued and taken back, and steps of no time.
WorstCase endless_events_at_the_limit() {
  Json events = Json::array();
  for (int64_t i = 0; i < EndlessProof::MAX_EVENTS; ++i) {
    switch (i % 3) {
      case 0:
        events.push_back({1, 0, 1});
        break;
      case 1:
        events.push_back({2});
        break;
      default:
        events.push_back({0, 0, 10});
    }
  }
  return endless_case({{"seed", 642817}, {"board", "endless"}, {"events", events}});
}

void BM_Endless(benchmark::State& state, const std::function<WorstCase()>& build) {
  run_case(state, build);
}

BENCHMARK_CAPTURE(BM_Endless, longest_run, endless_longest_run);
BENCHMARK_CAPTURE(BM_Endless, events_at_the_limit, endless_events_at_the_limit);

}  // namespace
}  // namespace velmor
