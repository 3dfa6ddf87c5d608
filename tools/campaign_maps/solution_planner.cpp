#include "solution_planner.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "domain/game_session.h"

namespace velmor::content {

namespace {

constexpr int64_t SEARCH_TICKS = 900;

}  // namespace

ReplayOutcome SolutionPlanner::replay(const Json& level, const Json& events, std::ostream* trace) {
  VelmorSession session(level, true);
  session.begin_planning();
  ReplayOutcome out;
  std::string last_feedback;
  if (trace) {
    session.changed
        .connect([&] {
          if (session.feedback == last_feedback) return;
          last_feedback = session.feedback;
          *trace << "   tick " << session.sim_tick << " at (" << session.position.row << ", "
                 << session.position.col << ") " << session.phase << " fuel " << session.fuel
                 << ": " << session.feedback << "\n";
        })
        .release();
  }
  for (const Json& e : events) {
    const int64_t tick = e[0].get<int64_t>();
    const int op = e[1].get<int>();
    session.advance_sim(tick - session.sim_tick);
    if (session.sim_tick != tick) {
      out.applied = false;
      break;
    }
    if (op == 0) {
      const size_t before = session.queue.size();
      session.enqueue(GridCell{e[2].get<int>(), e[3].get<int>()});
      if (session.queue.size() != before + 1) out.applied = false;
    } else if (op == 1) {
      session.undo();
    } else if (op == 2) {
      session.clear_queue();
    } else if (op == 3) {
      if (!session.execute_order()) out.applied = false;
    } else if (op == 5) {
      session.resolve_ir_continue(true);
      if (!session.used_ir_continue) out.applied = false;
    }
    if (!out.applied) break;
  }
  for (int guard = 0; guard < 30000 && session.phase == "driving"; ++guard) session.advance_sim(1);
  out.phase = session.phase;
  out.tick = session.sim_tick;
  out.collisions = session.collision_count;
  out.lives = session.lives;
  out.score = session.official_score();
  out.stars = json::get_int(VelmorSession::evaluate_stars(&session), "stars", 0);
  return out;
}

std::vector<std::pair<int, int>> SolutionPlanner::moves(const std::string& text,
                                                        std::string* problem) {
  std::vector<std::pair<int, int>> out;
  size_t i = 0;
  while (i < text.size()) {
    char letter = text[i++];
    std::pair<int, int> d;
    switch (letter) {
      case 'N':
        d = {-1, 0};
        break;
      case 'S':
        d = {1, 0};
        break;
      case 'E':
        d = {0, 1};
        break;
      case 'W':
        d = {0, -1};
        break;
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
  return VelmorSession::setup_campaign_mode(level, mode);
}

PlannedSolution SolutionPlanner::plan(const Json& level, const SolutionPlan& plan) {
  PlannedSolution result;
  Json events = Json::array();
  int64_t earliest = 0;
  for (size_t i = 0; i < plan.orders.size(); ++i) {
    std::string problem;
    auto arrows = moves(plan.orders[i], &problem);
    if (arrows.empty()) {
      result.problem =
          "order " + std::to_string(i + 1) + ": " + (problem.empty() ? "empty" : problem);
      return result;
    }
    const bool last = i + 1 == plan.orders.size();
    if (i < plan.min_launch.size()) earliest = std::max<int64_t>(earliest, plan.min_launch[i]);
    bool found = false;
    for (int64_t t = earliest; t < earliest + SEARCH_TICKS && !found; ++t) {
      Json trial = events;
      for (auto [dr, dc] : arrows) trial.push_back(Json::array({t, 0, dr, dc}));
      trial.push_back(Json::array({t, 3}));
      ReplayOutcome out = replay(level, trial);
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
          result.score = out.score;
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
