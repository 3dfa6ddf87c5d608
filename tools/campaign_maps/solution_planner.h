#pragma once
// Finds the launch tick of every order of a designer's plan, so that the checked-in inputs win:
// each order goes at the first tick from which its whole leg drives clear of traffic. Every
// trial runs on the game's own delivery session, so the plans obey exactly the rules players
// meet.

#include <ostream>
#include <string>
#include <vector>

#include "domain/session_phase.h"
#include "engine/core/json_util.h"
#include "map_design.h"

namespace velmor::content {

struct PlannedSolution {
  bool ok = false;
  std::string problem;
  Json events = Json::array();
  int stars = 0;
  int64_t score = 0;
  int64_t finish_tick = 0;
};

// What a list of inputs did on a fresh session.
struct ReplayOutcome {
  bool applied = true;  // every input was taken at its tick
  SessionPhase phase = SessionPhase::PREVIEW;
  int64_t tick = 0;
  int collisions = 0;
  int lives = 0;
  int stars = 0;
  int64_t score = 0;
};

class SolutionPlanner {
 public:
  // The level prepared for a mode the way the game prepares it before an attempt.
  static Json prepare_for_mode(const Json& level, const std::string& mode);
  static PlannedSolution plan(const Json& prepared_level, const SolutionPlan& plan);
  // Replays proof events on a fresh session (planning from tick 0) and, unless the events end
  // with a finish, lets the last order drive to its end.
  static ReplayOutcome replay(const Json& prepared_level, const Json& events,
                              std::ostream* trace = nullptr);
  // The directions of a move string such as "E3S2".
  static std::vector<std::pair<int, int>> moves(const std::string& text, std::string* problem);
};

}  // namespace velmor::content
