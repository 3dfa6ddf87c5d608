#pragma once
// Finds the launch tick of every order of a designer's plan, so that the checked-in inputs win:
// each order goes at the first tick from which its whole leg drives clear of traffic.

#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "map_spec.h"

namespace velmor::content {

struct PlannedSolution {
  bool ok = false;
  std::string problem;
  Json events = Json::array();
  int stars = 0;
  int64_t finish_tick = 0;
};

class SolutionPlanner {
 public:
  // The level prepared for a mode the way the game prepares it before an attempt.
  static Json prepare_for_mode(const Json& level, const std::string& mode);
  static PlannedSolution plan(const Json& prepared_level, const SolutionPlan& plan);
  // The directions of a move string such as "E3S2".
  static std::vector<std::pair<int, int>> moves(const std::string& text, std::string* problem);
};

}  // namespace velmor::content
