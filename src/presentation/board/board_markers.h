#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_state.h"

namespace velmor {

// What the level build puts on the route: the lettered markers of the start, the stops and the
// goal, the suggested-route guides, the optional branches, the pickups with their glows, halos,
// marks and hazard pads, and the compass that points from the van to its next target.
class BoardMarkers {
 public:
  static constexpr Color START_COLOR = Color::from_rgb24(0x2FBF71);
  static constexpr Color CHECKPOINT_COLOR = Color::from_rgb24(0x3D7BFF);
  static constexpr Color GOAL_COLOR = Color::from_rgb24(0xFF6B4A);

  // One marker the build will place.
  struct MarkerPlan {
    GridCell cell;
    std::string label;  // "A", "B", "2", ..., "C"
    std::string kind;   // "start", "checkpoint" or "goal"
  };

  BoardMarkers(BoardState& state, BoardModelCache& models) : _state(state), _models(models) {}

  // The start cell: "start", else the first route cell, else (rows - 1, cols / 2); the goal cell:
  // "goal", else the last route cell, else (0, cols / 2).
  static GridCell start_cell(const Json& level);
  static GridCell goal_cell(const Json& level);
  // The markers of a level in build order, lettered as the HUD names the legs (StopLetters): A,
  // then the stops (B, C, ...) and the goal with the next letter; A and B without stops.
  static std::vector<MarkerPlan> marker_plan(const Json& level);
  // The size of the stops' badges on a board, as a factor of their size on a small one.
  static float badge_scale(const Json& level);
  static bool is_hazard(std::string_view kind);
  // Packaged path of the marker model of a kind.
  static std::string endpoint_model_path(std::string_view kind);

  void build_markers();
  void build_endpoint(GridCell cell, const Color& color, const std::string& text,
                      const std::string& kind = "goal");
  void build_route();
  void build_branches();
  void build_pickups();
  void build_target_compass();

 private:
  BoardState& _state;
  BoardModelCache& _models;
};

}  // namespace velmor
