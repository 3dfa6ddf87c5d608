#pragma once
// A scripted player for endless runs: it drives a chosen route through each block, thinks for a
// while before each leg, sometimes undoes or brakes, and after a number of deliveries stands still
// until the clock runs out. Every accepted input and every step goes through a ranked journal, so
// the journal it leaves replays to the same run.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "domain/competition/ranked_journal.h"
#include "domain/endless/endless_run.h"
#include "engine/core/json_util.h"

namespace velmor::testing {

struct PilotScript {
  std::string name;
  int64_t seed = 100000;
  bool continuous = false;
  int layout_version = 3;
  int deliveries = 6;  // legs to drive before standing still
  int route_pick = 1;  // which route of a block: (block * route_pick + seed) mod routes
  int think_frames = 40;
  bool practice = false;  // local play: practice layouts, reinforcements, patrols
  int64_t max_steps = 0;  // stop flying after this many journal steps; 0 for no limit
};

struct PilotOutcome {
  EndlessRun run;
  RankedJournal journal;
  Json trace = Json::array();
  int frames = 0;
};

class ScriptedPilot {
 public:
  explicit ScriptedPilot(PilotScript script) : _script(std::move(script)) {}

  // on_frame, when given, sees the run after every frame.
  PilotOutcome fly(const std::function<void(const PilotOutcome&)>& on_frame = {}) {
    PilotOutcome out;
    EndlessRun& run = out.run;
    const bool circuit = _script.layout_version >= 5;
    run.start(_script.seed, _script.continuous, _script.practice, _script.practice, circuit,
              _script.layout_version >= 6);
    int last_checkpoints = 0;
    std::vector<EndlessCell> plan;  // world cells still to drive, the van's cell first
    int thinking = 0;
    int leg = 0;
    while (run.loss_reason.empty() && out.frames < 200000 &&
           (_script.max_steps == 0 || out.journal.ticks < _script.max_steps)) {
      if (!run.offered_modifiers.empty()) {
        run.choose_modifier(run.offered_modifiers[leg % 3]);
      }
      if (!run.driving && run.commands.empty() && run.checkpoints < _script.deliveries) {
        if (thinking < _script.think_frames + (leg % 3) * 7) {
          ++thinking;
        } else {
          thinking = 0;
          _plan_leg(run, plan);
          _queue_plan(out, plan, leg);
          ++leg;
        }
      }
      if (run.driving && !_script.continuous && leg % 4 == 3 && !_braked_this_leg &&
          run.commands.size() > 2) {
        run.brake();
        out.journal.record({RankedJournal::KIND_BRAKE});
        _braked_this_leg = true;
      }
      out.journal.advance(run, _frame_time(out.frames));
      ++out.frames;
      if (run.checkpoints != last_checkpoints) {
        last_checkpoints = run.checkpoints;
        out.trace.push_back({{"step", out.journal.ticks},
                             {"deliveries", run.checkpoints},
                             {"score", run.score},
                             {"award", run.last_award},
                             {"fuel", run.fuel},
                             {"integrity", run.integrity},
                             {"modifier", run.modifier}});
      }
      if (on_frame) on_frame(out);
    }
    return out;
  }

 private:
  static double _frame_time(int frame) {
    static const double FRAMES[] = {1.0 / 60.0, 1.0 / 60.0, 1.0 / 30.0, 0.021, 1.0 / 60.0, 0.3};
    return FRAMES[frame % 6];
  }

  // The path to the next delivery: the rest of the current plan when the van stopped on it (after
  // a brake), else the chosen route of the block whose checkpoint is next.
  void _plan_leg(const EndlessRun& run, std::vector<EndlessCell>& plan) {
    auto here = std::find(plan.begin(), plan.end(), run.cell);
    if (here != plan.end() && here + 1 != plan.end()) {
      plan.erase(plan.begin(), here);
      return;
    }
    plan.clear();
    const int64_t index = run.checkpoints;
    auto it = run.blocks.find(index);
    if (it == run.blocks.end()) return;
    const EndlessBlock& block = it->second;
    const size_t pick =
        static_cast<size_t>((index * _script.route_pick + _script.seed) % block.routes.size());
    plan.push_back(run.cell);
    for (const auto& c : block.routes[pick]) {
      EndlessCell world{c.lane, static_cast<int>(c.row + index * 8)};
      if (world != run.cell) plan.push_back(world);
    }
    _braked_this_leg = false;
  }

  void _queue_plan(PilotOutcome& out, const std::vector<EndlessCell>& plan, int leg) {
    EndlessRun& run = out.run;
    for (size_t k = 0; k + 1 < plan.size(); ++k) {
      EndlessCell move = plan[k + 1] - plan[k];
      if (!run.queue(move)) break;
      out.journal.record({RankedJournal::KIND_MOVE, move.lane, move.row});
    }
    if (!_script.continuous && leg % 3 == 1 && !run.commands.empty()) {
      // Change of mind: one move too many, taken back.
      EndlessCell extra = run.commands.back();
      EndlessCell back{-extra.lane, -extra.row};
      if (run.queue(back)) {
        out.journal.record({RankedJournal::KIND_MOVE, back.lane, back.row});
        run.undo();
        out.journal.record({RankedJournal::KIND_UNDO});
      }
    }
    if (!_script.continuous && run.launch()) out.journal.record({RankedJournal::KIND_GO});
  }

  PilotScript _script;
  bool _braked_this_leg = false;
};

// The scripts whose traces are frozen: classic and non-stop over layout versions 3, 5 and 6.
inline std::vector<PilotScript> official_scripts() {
  return {
      {"classic-v3", 642817, false, 3, 7, 1, 40, false},
      {"classic-v3-detours", 100000, false, 3, 9, 3, 25, false},
      {"classic-v5", 123456, false, 5, 8, 2, 30, false},
      {"classic-v6", 777777, false, 6, 9, 1, 35, false},
      {"nonstop-v3", 642817, true, 3, 6, 1, 20, false},
      {"nonstop-v5", 314159, true, 5, 6, 2, 10, false},
      {"nonstop-v6", 999999, true, 6, 7, 3, 15, false},
      {"classic-v7", 271828, false, 7, 5, 1, 30, false},
  };
}

// The scripts of the frozen run traces: the official ones and two practice runs.
inline std::vector<PilotScript> traced_scripts() {
  std::vector<PilotScript> scripts = official_scripts();
  scripts.push_back({"practice", 642817, false, 3, 16, 2, 20, true});
  scripts.push_back({"practice-nonstop", 100000, true, 3, 12, 1, 5, true});
  return scripts;
}

// A run's entry in the frozen traces: how it ended and every delivery on the way.
inline Json run_trace_entry(const PilotScript& script, const PilotOutcome& result) {
  return {{"name", script.name},
          {"seed", script.seed},
          {"layout_version", script.layout_version},
          {"continuous", script.continuous},
          {"score", result.run.score},
          {"deliveries", result.run.checkpoints},
          {"loss_reason", result.run.loss_reason},
          {"steps", result.journal.ticks},
          {"events", result.journal.events.size()},
          {"trace", result.trace}};
}

inline Json proof_of(const PilotScript& script, const RankedJournal& journal) {
  return {{"seed", script.seed},
          {"layout_version", script.layout_version},
          {"board", script.continuous ? "endless_continuous" : "endless"},
          {"events", journal.events_json()}};
}

}  // namespace velmor::testing
