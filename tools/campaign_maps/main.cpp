// Writes the packaged level catalogue and the checked-in winning inputs of every campaign map
// from the designer's designs, after checking every map with the game's own level checks.
//
//   campaign_maps            check every map and print its board and planned solutions
//   campaign_maps --trace ID show what the first plan of one map does when launched at tick 0
//   campaign_maps --write    also write data/levels.json, tests/fixtures/solutions/ and the
//                            star count of each solution (tests/fixtures/content/)

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "domain/level_catalog.h"
#include "domain/mode_catalog.h"
#include "domain/phase_tips.h"
#include "domain/session_move.h"
#include "level_builder.h"
#include "solution_planner.h"

using velmor::Json;
using namespace velmor::content;

namespace {

// The fixture name of a solution: "<id>" for classic, "<id>.<mode>" for the other modes.
std::string solution_stem(const std::string& mode, const std::string& id) {
  return mode == velmor::game_modes::CLASSIC ? id : id + "." + mode;
}

// One input per line keeps the proofs readable in review.
std::string proof_text(const std::string& board, const Json& events) {
  std::ostringstream out;
  out << "{\n\t\"board\": " << Json(board).dump() << ",\n\t\"events\": [\n";
  for (size_t i = 0; i < events.size(); ++i) {
    out << "\t\t" << events[i].dump() << (i + 1 < events.size() ? ",\n" : "\n");
  }
  out << "\t]\n}\n";
  return out.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool write = argc > 1 && std::string(argv[1]) == "--write";
  const std::string trace_id = argc > 2 && std::string(argv[1]) == "--trace" ? argv[2] : "";
  const std::filesystem::path root = VELMOR_SOURCE_DIR;

  std::vector<MapDesign> campaign;
  for (auto chapter : {chapter_one_maps, chapter_two_maps, chapter_three_maps}) {
    auto maps = chapter();
    campaign.insert(campaign.end(), maps.begin(), maps.end());
  }
  std::vector<std::string> errors;
  Json levels = Json::array();
  for (const MapDesign& design : campaign) levels.push_back(LevelBuilder::build(design, errors));
  Json templates = Json::array();
  for (const MapDesign& design : developer_templates()) {
    templates.push_back(LevelBuilder::build(design, errors));
  }
  for (const std::string& e : velmor::VelmorLevelCatalog::validate(levels)) errors.push_back(e);
  for (const std::string& e : velmor::VelmorLevelCatalog::validate(templates)) errors.push_back(e);
  for (const Json& level : levels) {
    // A map without cards is fine; a present but broken list is not.
    if (level.contains("phase_tips") && !velmor::PhaseTips::valid(level.at("phase_tips"))) {
      errors.push_back(velmor::json::get_text(level, "id") + ": malformed phase tips");
    }
  }

  int failures = 0;
  std::vector<std::pair<std::string, std::string>> proofs;
  Json expected_stars = Json::object();
  for (size_t i = 0; i < campaign.size(); ++i) {
    const MapDesign& design = campaign[i];
    std::cout << "== " << design.id << "  " << design.grid.size() << "x" << design.grid[0].size()
              << "\n";
    for (const std::string& row : design.grid) std::cout << "   " << row << "\n";
    if (design.id == trace_id && !design.solutions.empty()) {
      const SolutionPlan& plan = design.solutions.front();
      Json events = Json::array();
      for (const std::string& order : plan.orders) {
        for (auto [dr, dc] : SolutionPlanner::moves(order, nullptr)) {
          events.push_back(velmor::SessionMove::queue(0, {dr, dc}).to_json());
        }
        events.push_back(velmor::SessionMove::of(0, velmor::SessionMove::Op::GO).to_json());
        break;
      }
      SolutionPlanner::replay(SolutionPlanner::prepare_for_mode(levels[i], plan.mode), events,
                              &std::cout);
    }
    if (design.solutions.empty()) {
      std::cout << "   no solution plan\n";
      ++failures;
    }
    for (const SolutionPlan& plan : design.solutions) {
      Json prepared = SolutionPlanner::prepare_for_mode(levels[i], plan.mode);
      PlannedSolution solved = SolutionPlanner::plan(prepared, plan);
      std::cout << "   " << plan.mode << ": ";
      if (!solved.ok) {
        std::cout << "FAILED " << solved.problem << "\n";
        ++failures;
        continue;
      }
      std::cout << solved.stars << " stars, finish at tick " << solved.finish_tick << ", launches";
      for (const Json& e : solved.events) {
        const auto move = velmor::SessionMove::from_json(e);
        if (move && move->op == velmor::SessionMove::Op::GO) std::cout << " " << move->tick;
      }
      std::cout << "\n";
      expected_stars[solution_stem(plan.mode, design.id)] = solved.stars;
      proofs.push_back(
          {solution_stem(plan.mode, design.id) + ".json",
           proof_text(velmor::ModeCatalog::map_board_key(design.id, plan.mode), solved.events)});
    }
  }
  for (const std::string& e : errors) std::cout << "ERROR " << e << "\n";
  if (!errors.empty() || failures > 0) {
    std::cout << errors.size() << " map errors, " << failures << " unsolved plans\n";
    return 1;
  }
  if (write) {
    Json catalog = {{"levels", levels},
                    {"exclusive_mode_maps",
                     {{velmor::game_modes::ONESHOT, Json::array()},
                      {velmor::game_modes::DELIVERY_WINDOW, Json::array()}}},
                    {"dev_levels", templates}};
    write_file(root / "data/levels.json", velmor::json::write_pretty(catalog) + "\n");
    for (const auto& [name, text] : proofs) {
      write_file(root / "tests/fixtures/solutions" / name, text);
    }
    // The star count each checked-in attempt reaches: the content test holds the rules to it.
    write_file(root / "tests/fixtures/content/expected_stars.json",
               velmor::json::write_pretty(expected_stars) + "\n");
    std::cout << "wrote data/levels.json and " << proofs.size() << " solutions\n";
  }
  return 0;
}
