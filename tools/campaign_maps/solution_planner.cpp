/*
 * Finds launch ticks for a plan's orders by trial: each candidate is replayed from the start in a
 * fresh VelmorSession. plan walks the orders in turn, expands each with moves and keeps the first
 * tick that works. The accepted events and the tick at which the van stopped carry over to the
 * next order; earlier choices are not revisited.
 */
#include "solution_planner.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "domain/game_session.h"
#include "domain/move_recording.h"

namespace velmor::content {

namespace {

// Launch ticks tried per order. Each try replays the whole run, so widening this slows down
// failing plans most.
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
          if (session.feedback() == last_feedback) return;
          last_feedback = session.feedback();
          *trace << "   tick " << session.sim_tick() << " at (" << session.position().row << ", "
                 << session.position().col << ") " << session.phase() << " fuel " << session.fuel()
                 << ": " << session.feedback() << "\n";
        })
        .release();
  }
  out.applied = replay_moves(session, events, OnRefusal::STOP).complete();
  // The events may end with the van still driving. Single ticks make out.tick the moment driving
  // stopped, which plan builds on; the guard bounds a run that never settles.
  for (int guard = 0; guard < 30000 && session.phase() == SessionPhase::DRIVING; ++guard) {
    session.advance_sim(1);
  }
  out.phase = session.phase();
  out.tick = session.sim_tick();
  out.collisions = session.collision_count();
  out.lives = session.lives();
  out.score = session.official_score();
  out.stars = json::get_int(VelmorSession::evaluate_stars(&session), "stars", 0);
  return out;
}

// "E3S2N1" becomes six {row, column} steps: three east, two south, one north. A bad letter
// discards everything and sets `problem`; empty text returns empty without setting it.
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
    // A missing or zero count means one step, so "E" equals "E0".
    if (count == 0) count = 1;
    for (int k = 0; k < count; ++k) out.push_back(d);
  }
  return out;
}

// plan does not read the mode in SolutionPlan, so a level must go through here first to be planned
// for a mode.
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
    // min_launch can only delay an order, and it may be shorter than the order list.
    if (i < plan.min_launch.size()) earliest = std::max<int64_t>(earliest, plan.min_launch[i]);
    bool found = false;
    for (int64_t t = earliest; t < earliest + SEARCH_TICKS && !found; ++t) {
      // Works on a copy, so a failed tick leaves the accepted events untouched.
      Json trial = events;
      for (auto [dr, dc] : arrows) trial.push_back(SessionMove::queue(t, {dr, dc}).to_json());
      trial.push_back(SessionMove::of(t, SessionMove::Op::GO).to_json());
      ReplayOutcome out = replay(level, trial);
      if (!out.applied || out.collisions > 0) continue;
      // The purchase is recorded at the tick the offer appeared, then the run is replayed to
      // confirm that it returns to planning.
      if (out.phase == SessionPhase::IR_CONTINUE && plan.buy_extra_order && !last) {
        trial.push_back(SessionMove::of(out.tick, SessionMove::Op::ACCEPT_EXTRA).to_json());
        out = replay(level, trial);
      }
      // The last order must win; earlier ones must leave the van ready for another.
      if (last ? out.phase == SessionPhase::WON : out.phase == SessionPhase::PLANNING) {
        events = trial;
        earliest = out.tick;
        found = true;
        if (last) {
          events.push_back(SessionMove::of(out.tick, SessionMove::Op::FINISH).to_json());
          result.finish_tick = out.tick;
          result.stars = out.stars;
          result.score = out.score;
        }
      }
    }
    if (!found) {
      // The events of the orders that did work are returned with the problem. A later min_launch
      // on an earlier order can open other timings.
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
