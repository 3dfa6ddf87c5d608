// Prints the difficulty curve of the packaged campaign: for every map its size, environment,
// mechanics, par figures and what its checked-in winning attempts reach on the game's own
// delivery session.
//
//   level_table              the table, one line per map and mode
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
#include "engine/core/json_util.h"

using velmor::Json;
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

struct Run {
  std::string mode;
  bool won = false;
  int64_t stars = 0;
  int64_t score = 0;
  int64_t ticks = 0;
  int64_t orders = 0;
  int64_t steps = 0;
  std::string problem;
};

Run replay(const Json& level, const std::string& mode, const Json& events) {
  Run run;
  run.mode = mode;
  VelmorSession session(level, true);
  session.begin_planning();
  for (const Json& e : events) {
    const int64_t tick = e.at(0).get<int64_t>();
    const int op = e.at(1).get<int>();
    session.advance_sim(tick - session.sim_tick);
    if (session.sim_tick != tick) {
      run.problem = "stopped at tick " + std::to_string(session.sim_tick);
      break;
    }
    if (op == 0) session.enqueue(velmor::GridCell{e.at(2).get<int>(), e.at(3).get<int>()});
    if (op == 1) session.undo();
    if (op == 2) session.clear_queue();
    if (op == 3) {
      session.execute_order();
      ++run.orders;
    }
    if (op == 5) session.resolve_ir_continue(true);
  }
  run.won = session.phase == "won";
  run.stars = json::get_int(VelmorSession::evaluate_stars(&session), "stars", 0);
  run.score = session.official_score();
  run.ticks = session.sim_tick;
  run.steps = static_cast<int64_t>(session.history.size()) - 1;
  return run;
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
  auto parsed = json::parse(read_file(root / "data/levels.json"));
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
    const std::string mode = dot == std::string::npos ? "classic" : stem.substr(dot + 1);
    proofs[id].push_back({mode, json::get_array(*proof, "events")});
  }

  const char* header = markdown
                           ? "| # | map | size | look | mechanics | route | fuel | s | mode | "
                             "stars | score | ticks | orders |\n|---|---|---|---|---|---|---|---|"
                             "---|---|---|---|---|\n"
                           : nullptr;
  if (header) std::cout << header;
  int unsolved = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Json& level = levels[i];
    const std::string id = json::get_text(level, "id");
    const int64_t route = static_cast<int64_t>(json::get_array(level, "route").size()) - 1;
    const std::string size = std::to_string(json::get_int(level, "rows")) + "×" +
                             std::to_string(json::get_int(level, "cols"));
    std::string look = json::get_text(level, "theme", "village");
    const std::string biome = json::get_text(level, "biome");
    if (!biome.empty()) look += "/" + biome;
    look += "/" + json::get_text(level, "lighting", "day");
    const std::string fuel = std::to_string(json::get_int(level, "initial_fuel")) + " gal";
    const std::string seconds = std::to_string(json::get_int(level, "seconds", 35));
    auto runs = proofs[id];
    if (runs.empty()) {
      runs.push_back({"classic", Json::array()});
      ++unsolved;
    }
    for (const auto& [mode, events] : runs) {
      Run run = replay(VelmorSession::setup_campaign_mode(level, mode), mode, events);
      if (!run.won) ++unsolved;
      const std::string stars = run.won ? std::string(static_cast<size_t>(run.stars), '*') +
                                              std::string(static_cast<size_t>(5 - run.stars), '.')
                                        : "LOST " + run.problem;
      if (markdown) {
        std::cout << "| " << i + 1 << " | " << id << " | " << size << " | " << look << " | "
                  << mechanics_of(level) << " | " << route << " | " << fuel << " | " << seconds
                  << " | " << mode << " | " << stars << " | " << run.score << " | " << run.ticks
                  << " | " << run.orders << " |\n";
      } else {
        std::cout << pad(std::to_string(i + 1), 3) << pad(id, 31) << pad(size, 6) << pad(look, 20)
                  << pad(mode, 16) << pad(stars, 6) << " score "
                  << pad(std::to_string(run.score), 5) << " ticks "
                  << pad(std::to_string(run.ticks), 4) << " orders " << run.orders << "  route "
                  << pad(std::to_string(route), 3) << " fuel " << pad(fuel, 7) << " " << seconds
                  << " s  " << mechanics_of(level) << "\n";
      }
    }
  }
  if (!errors.empty() || unsolved > 0) {
    std::cerr << errors.size() << " level check errors, " << unsolved << " maps without a win\n";
    return 1;
  }
  return 0;
}
