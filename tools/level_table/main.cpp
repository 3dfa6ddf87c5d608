// Prints the difficulty curve of the packaged campaign: for every map its size, environment,
// mechanics, par figures and what its checked-in winning attempts reach on the game's own
// delivery session.
//
//   level_table              the table, one line per map and mode: size, look, par steps (the
//                            fewest road steps through the stops), the steps the fuel allows
//                            (start + cans), the clock, then what the checked-in attempt reaches
//                            and what the plain par road reaches when driven as it stands (the
//                            solver's answer to "is the short road enough?")
//   level_table --markdown   the same as a Markdown table

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/move_recording.h"
#include "engine/core/json_util.h"
#include "engine/core/package_root.h"

using velmor::Json;
using velmor::MovesReplayed;
using velmor::OnRefusal;
using velmor::SessionMove;
using velmor::SessionPhase;
using velmor::VelmorLevelCatalog;
using velmor::VelmorSession;
namespace json = velmor::json;

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Short names of what a map asks of the player, in the order the campaign teaches them.
std::string mechanics_of(const Json& level) {
  std::set<std::string> kinds;
  for (const Json& p : json::get_array(level, "pickups")) kinds.insert(json::get_text(p, "kind"));
  std::set<std::string> features;
  for (const Json& f : json::get_array(level, "road_features")) {
    features.insert(json::get_text(f, "kind"));
  }
  std::vector<std::string> out;
  if (!json::get_array(level, "walls").empty()) out.push_back("walls");
  if (kinds.count("fuel")) out.push_back("cans");
  if (!json::get_array(level, "branches").empty()) out.push_back("detour");
  if (kinds.count("clock")) out.push_back("clock");
  const size_t traffic = json::get_array(level, "traffic").size();
  if (traffic > 0) out.push_back("traffic×" + std::to_string(traffic));
  if (features.count("signal")) out.push_back("signals");
  if (features.count("crosswalk")) out.push_back("crosswalks");
  for (const char* k :
       {"shield", "hole", "barricade", "trap", "score_penalty", "oil", "multiplier", "coins",
        "obstacle_pass", "extra_run", "time_penalty", "fuel_drain", "move_limit"}) {
    if (kinds.count(k)) out.push_back(k);
  }
  const size_t stops = json::get_array(level, "checkpoints").size();
  if (stops > 0) out.push_back(stops == 1 ? "stop B" : "stops B,C");
  std::string text;
  for (const std::string& m : out) text += (text.empty() ? "" : " ") + m;
  return text;
}

using Move = std::pair<int, int>;

// Fewest road steps from the start through every stop, in order, to the destination, ignoring
// items, traffic and the clock: one list of moves per leg (a leg ends at a stop). Empty when a
// stop cannot be reached.
std::vector<std::vector<Move>> par_legs(const Json& level) {
  const int64_t rows = json::get_int(level, "rows");
  const int64_t cols = json::get_int(level, "cols");
  const Json& route = json::get_array(level, "route");
  if (rows < 1 || cols < 1 || route.empty()) return {};
  std::vector<char> wall(static_cast<size_t>(rows * cols), 0);
  for (const Json& w : json::get_array(level, "walls")) {
    const int64_t r = w.at(0).get<int64_t>();
    const int64_t c = w.at(1).get<int64_t>();
    if (r >= 0 && c >= 0 && r < rows && c < cols) wall[static_cast<size_t>(r * cols + c)] = 1;
  }
  std::vector<int64_t> points;
  auto key = [cols](const Json& cell) {
    return cell.at(0).get<int64_t>() * cols + cell.at(1).get<int64_t>();
  };
  points.push_back(key(route.front()));
  for (const Json& stop : json::get_array(level, "checkpoints")) {
    points.push_back(key(stop.is_object() ? stop.at("at") : stop));
  }
  points.push_back(key(route.back()));
  const int steps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  std::vector<std::vector<Move>> legs;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    std::vector<int64_t> previous(static_cast<size_t>(rows * cols), -2);
    std::vector<int64_t> frontier = {points[i]};
    previous[static_cast<size_t>(points[i])] = -1;
    for (size_t head = 0; head < frontier.size(); ++head) {
      const int64_t at = frontier[head];
      for (const auto& d : steps) {
        const int64_t nr = at / cols + d[0];
        const int64_t nc = at % cols + d[1];
        if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
        const size_t k = static_cast<size_t>(nr * cols + nc);
        if (wall[k] || previous[k] != -2) continue;
        previous[k] = at;
        frontier.push_back(static_cast<int64_t>(k));
      }
    }
    if (previous[static_cast<size_t>(points[i + 1])] == -2) return {};
    std::vector<Move> leg;
    for (int64_t at = points[i + 1]; previous[static_cast<size_t>(at)] >= 0;
         at = previous[static_cast<size_t>(at)]) {
      const int64_t from = previous[static_cast<size_t>(at)];
      leg.insert(leg.begin(), {static_cast<int>(at / cols - from / cols),
                               static_cast<int>(at % cols - from % cols)});
    }
    legs.push_back(leg);
  }
  return legs;
}

int64_t par_steps(const Json& level) {
  const auto legs = par_legs(level);
  if (legs.empty()) return -1;
  int64_t total = 0;
  for (const auto& leg : legs) total += static_cast<int64_t>(leg.size());
  return total;
}

struct Run {
  std::string mode;
  bool won = false;
  int64_t stars = 0;
  int64_t score = 0;
  int64_t ticks = 0;
  int64_t orders = 0;
  int64_t steps = 0;
  int64_t collisions = 0;
  SessionPhase phase = SessionPhase::PREVIEW;
  std::string problem;
};

Run replay(const Json& level, const std::string& mode, const Json& events) {
  Run run;
  run.mode = mode;
  VelmorSession session(level, true);
  session.begin_planning();
  const MovesReplayed replayed = replay_moves(session, events, OnRefusal::GO_ON);
  if (!replayed.complete()) run.problem = "stopped at tick " + std::to_string(session.sim_tick());
  for (size_t i = 0; i < replayed.stopped_at; ++i) {
    if (SessionMove::from_json(events[i])->op == SessionMove::Op::GO) ++run.orders;
  }
  // Inputs that end without a finish: let the last order drive to its end.
  for (int guard = 0; guard < 30000 && session.phase() == SessionPhase::DRIVING; ++guard) {
    session.advance_sim(1);
  }
  run.phase = session.phase();
  run.collisions = session.collision_count();
  run.won = session.phase() == SessionPhase::WON;
  run.stars = json::get_int(VelmorSession::evaluate_stars(&session), "stars", 0);
  run.score = session.official_score();
  run.ticks = session.sim_tick();
  run.steps = static_cast<int64_t>(session.history().size()) - 1;
  return run;
}

// The plainest attempt a player could try: the par road, one order per leg (one order for the
// whole road in OneShot), each launched at the first tick from which it ends without a crash.
// The stars it reaches, or -1 when the par road cannot win (a hazard, the fuel or the clock).
int64_t par_attempt_stars(const Json& level, const std::string& mode) {
  auto legs = par_legs(level);
  if (legs.empty()) return -1;
  if (mode == velmor::game_modes::ONESHOT) {
    std::vector<Move> all;
    for (const auto& leg : legs) all.insert(all.end(), leg.begin(), leg.end());
    legs = {all};
  }
  Json events = Json::array();
  int64_t earliest = 0;
  for (size_t i = 0; i < legs.size(); ++i) {
    const bool last = i + 1 == legs.size();
    bool found = false;
    for (int64_t t = earliest; t < earliest + 600 && !found; ++t) {
      Json trial = events;
      for (const Move& m : legs[i]) {
        trial.push_back(SessionMove::queue(t, {m.first, m.second}).to_json());
      }
      trial.push_back(SessionMove::of(t, SessionMove::Op::GO).to_json());
      Run run = replay(level, mode, trial);
      if (!run.problem.empty() || run.collisions > 0) continue;
      if (last ? run.won : run.phase == SessionPhase::PLANNING) {
        events = trial;
        earliest = run.ticks;
        found = true;
        if (last) return run.stars;
      }
    }
    if (!found) return -1;
  }
  return -1;
}

std::string pad(std::string text, size_t width) {
  // Width in code points, so accented names line up.
  size_t length = 0;
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  if (length < width) text.append(width - length, ' ');
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool markdown = argc > 1 && std::string(argv[1]) == "--markdown";
  const std::filesystem::path root = VELMOR_SOURCE_DIR;
  auto catalogue = velmor::find_packaged_file("data/levels.json");
  auto parsed = json::parse(catalogue ? read_file(*catalogue) : std::string());
  if (!parsed || !parsed->is_object()) {
    std::cerr << "data/levels.json is missing or is not a JSON object\n";
    return 1;
  }
  Json levels = json::get_array(*parsed, "levels");
  for (Json& level : levels) VelmorLevelCatalog::normalize_cells(level);
  const std::vector<std::string> errors = VelmorLevelCatalog::validate(levels);
  for (const std::string& e : errors) std::cerr << "level check: " << e << "\n";

  // Solutions by map id: "<id>.json" is classic, "<id>.<mode>.json" another mode.
  std::map<std::string, std::vector<std::pair<std::string, Json>>> proofs;
  const std::filesystem::path folder = root / "tests/fixtures/solutions";
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry);
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto proof = json::parse(read_file(path));
    if (!proof) continue;
    std::string stem = path.stem().string();
    const size_t dot = stem.find('.');
    const std::string id = stem.substr(0, dot);
    const std::string mode =
        dot == std::string::npos ? std::string(velmor::game_modes::CLASSIC) : stem.substr(dot + 1);
    proofs[id].push_back({mode, json::get_array(*proof, "events")});
  }

  const char* header =
      markdown ? "| # | map | size | look | mechanics | par steps | fuel steps | s | mode | "
                 "stars | score | ticks | steps | orders | par road |\n|---|---|---|---|---"
                 "|---|---|---|---|---|---|---|---|---|---|\n"
               : nullptr;
  if (header) std::cout << header;
  int unsolved = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Json& level = levels[i];
    const std::string id = json::get_text(level, "id");
    const int64_t par = par_steps(level);
    const std::string size = std::to_string(json::get_int(level, "rows")) + "×" +
                             std::to_string(json::get_int(level, "cols"));
    std::string look = json::get_text(level, "theme", "village");
    const std::string biome = json::get_text(level, "biome");
    if (!biome.empty()) look += "/" + biome;
    look += "/" + json::get_text(level, "lighting", "day");
    auto runs = proofs[id];
    if (runs.empty()) {
      runs.push_back({std::string(velmor::game_modes::CLASSIC), Json::array()});
      ++unsolved;
    }
    for (const auto& [mode, events] : runs) {
      const Json prepared = VelmorSession::setup_campaign_mode(level, mode);
      // Steps the tank allows: the start fuel, then what the cans on the board add.
      int64_t can_gallons = 0;
      for (const Json& p : json::get_array(prepared, "pickups")) {
        if (json::get_text(p, "kind") != "fuel") continue;
        const int64_t value = json::get_int(p, "value");
        can_gallons += value > 0 ? value : json::get_int(prepared, "fuel_value", 1);
      }
      std::string fuel = std::to_string(json::get_int(prepared, "initial_fuel") * 4);
      if (can_gallons > 0) fuel += "+" + std::to_string(can_gallons * 4);
      const std::string seconds = std::to_string(json::get_int(prepared, "seconds", 35));
      Run run = replay(prepared, mode, events);
      if (!run.won) ++unsolved;
      const int64_t plain = par_attempt_stars(prepared, mode);
      const std::string par_stars = plain < 0 ? "lost" : std::to_string(plain) + "★";
      const std::string stars = run.won ? std::string(static_cast<size_t>(run.stars), '*') +
                                              std::string(static_cast<size_t>(5 - run.stars), '.')
                                        : "LOST " + run.problem;
      if (markdown) {
        std::cout << "| " << i + 1 << " | " << id << " | " << size << " | " << look << " | "
                  << mechanics_of(level) << " | " << par << " | " << fuel << " | " << seconds
                  << " | " << mode << " | " << stars << " | " << run.score << " | " << run.ticks
                  << " | " << run.steps << " | " << run.orders << " | " << par_stars << " |\n";
      } else {
        std::cout << pad(std::to_string(i + 1), 3) << pad(id, 31) << pad(size, 6) << pad(look, 20)
                  << "par " << pad(std::to_string(par), 3) << "fuel " << pad(fuel, 6)
                  << pad(seconds, 3) << "s  " << pad(mode, 16) << pad(stars, 6) << " score "
                  << pad(std::to_string(run.score), 5) << " ticks "
                  << pad(std::to_string(run.ticks), 4) << " steps "
                  << pad(std::to_string(run.steps), 3) << " orders " << run.orders << "  par road "
                  << pad(par_stars, 5) << mechanics_of(level) << "\n";
      }
    }
  }
  if (!errors.empty() || unsolved > 0) {
    std::cerr << errors.size() << " level check errors, " << unsolved << " maps without a win\n";
    return 1;
  }
  return 0;
}
