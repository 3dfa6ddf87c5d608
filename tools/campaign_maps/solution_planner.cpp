#include "solution_planner.h"

#include <algorithm>
#include <cctype>

#include "replica_session.h"

namespace velmor::content {

namespace {

constexpr double SIM_DT = 0.48 / 4;
constexpr int64_t SEARCH_TICKS = 900;

struct Outcome {
  bool applied = true;
  std::string phase;
  int64_t tick = 0;
  int collisions = 0;
  int stars = 0;
};

// Replays the events on a fresh replica, then lets the last order drive to its end.
Outcome replay(const Json& level, const Json& events) {
  ReplicaSession session(level);
  session.begin_planning();
  Outcome out;
  for (const Json& e : events) {
    int64_t tick = e[0].get<int64_t>();
    int op = e[1].get<int>();
    session.advance_sim(tick - session.sim_tick);
    if (session.sim_tick != tick) {
      out.applied = false;
      break;
    }
    if (op == 0) {
      session.enqueue({e[2].get<int>(), e[3].get<int>()});
    } else if (op == 3) {
      if (!session.execute_order()) out.applied = false;
    } else if (op == 5) {
      session.resolve_ir_continue(true);
    }
  }
  for (int guard = 0; guard < 30000 && session.phase == "driving"; ++guard) session.advance_sim(1);
  out.phase = session.phase;
  out.tick = session.sim_tick;
  out.collisions = session.collision_count;
  out.stars = session.stars();
  return out;
}

}  // namespace

std::vector<std::pair<int, int>> SolutionPlanner::moves(const std::string& text,
                                                        std::string* problem) {
  std::vector<std::pair<int, int>> out;
  size_t i = 0;
  while (i < text.size()) {
    char letter = text[i++];
    std::pair<int, int> d;
    switch (letter) {
      case 'N': d = {-1, 0}; break;
      case 'S': d = {1, 0}; break;
      case 'E': d = {0, 1}; break;
      case 'W': d = {0, -1}; break;
      default:
        if (problem) *problem = std::string("bad move letter '") + letter + "'";
        return {};
    }
    int count = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      count = count * 10 + (text[i++] - '0');
    }
    if (count == 0) count = 1;
    for (int k = 0; k < count; ++k) out.push_back(d);
  }
  return out;
}

Json SolutionPlanner::prepare_for_mode(const Json& level, const std::string& mode) {
  Json copy = level;
  copy.erase("__campaign_slots");
  copy["game_mode"] = mode;
  if (mode != "delivery_window") return copy;
  if (json::get_text(copy, "id") == "cidade_correios_da_praca") {
    copy["seconds"] = 24.0;
    copy["initial_fuel"] = 4;
    copy["delivery_windows_ticks"] = Json::array({Json::array({50, 75}), Json::array({100, 150})});
    copy["pickups"].push_back({{"at", Json::array({1, 1})}, {"kind", "collectible"}, {"value", 0}});
    return copy;
  }
  double seconds = json::get_real(copy, "seconds", 35.0);
  double raw = seconds / SIM_DT;
  int64_t total = static_cast<int64_t>(raw);
  if (static_cast<double>(total) < raw) ++total;
  total = std::clamp<int64_t>(total, 8, 30000);
  int64_t open1 = total * 2 / 10;
  int64_t close1 = std::max(open1 + 1, total * 42 / 100);
  int64_t open2 = std::max(close1 + 1, total * 62 / 100);
  copy["delivery_windows_ticks"] =
      Json::array({Json::array({open1, close1}), Json::array({open2, total})});
  copy["delivery_window_at_goal"] = json::get_array(copy, "checkpoints").empty();
  return copy;
}

PlannedSolution SolutionPlanner::plan(const Json& level, const SolutionPlan& plan) {
  PlannedSolution result;
  Json events = Json::array();
  int64_t earliest = 0;
  for (size_t i = 0; i < plan.orders.size(); ++i) {
    std::string problem;
    auto arrows = moves(plan.orders[i], &problem);
    if (arrows.empty()) {
      result.problem = "order " + std::to_string(i + 1) + ": " + (problem.empty() ? "empty" : problem);
      return result;
    }
    const bool last = i + 1 == plan.orders.size();
    if (i < plan.min_launch.size()) earliest = std::max<int64_t>(earliest, plan.min_launch[i]);
    bool found = false;
    for (int64_t t = earliest; t < earliest + SEARCH_TICKS && !found; ++t) {
      Json trial = events;
      for (auto [dr, dc] : arrows) trial.push_back(Json::array({t, 0, dr, dc}));
      trial.push_back(Json::array({t, 3}));
      Outcome out = replay(level, trial);
      if (!out.applied || out.collisions > 0) continue;
      if (out.phase == "ir_continue" && plan.buy_extra_order && !last) {
        trial.push_back(Json::array({out.tick, 5}));
        out = replay(level, trial);
      }
      if (last ? out.phase == "won" : out.phase == "planning") {
        events = trial;
        earliest = out.tick;
        found = true;
        if (last) {
          events.push_back(Json::array({out.tick, 4}));
          result.finish_tick = out.tick;
          result.stars = out.stars;
        }
      }
    }
    if (!found) {
      result.problem = "order " + std::to_string(i + 1) + " finds no clear launch tick";
      result.events = events;
      return result;
    }
  }
  result.ok = true;
  result.events = events;
  return result;
}

}  // namespace velmor::content
