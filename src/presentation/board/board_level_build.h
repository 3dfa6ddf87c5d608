#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <set>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"
#include "engine/core/task.h"
#include "presentation/board/board_walls.h"

namespace velmor {

class VelmorBoardView;

// Turns the level record shown into the nodes of one board under the board root, in a fixed
// order: ground and diorama base, a road or an obstacle on every cell, the planning grid, the
// markers, landmarks, the suggested route and branches, pickups, traffic, ambient traffic (or the
// web's road batching), the van and the target compass. It runs at once, or spread over frames
// within a time budget and given up at the first frame boundary where it is no longer the
// current build. It also names the models a level needs so they can load before the build.
class BoardLevelBuild {
 public:
  static constexpr int64_t BOARD_BUILD_BUDGET_USEC = 5000;
  static constexpr int BOARD_PREWARM_MODEL_LIMIT = 10;
  // The share of a frame the merging of the still geometry may take.
  static constexpr int64_t MERGE_BUDGET_USEC = 3500;
  // Microseconds on a steady clock; tests hand in a fake one.
  using MicrosecondClock = std::function<int64_t()>;

  explicit BoardLevelBuild(VelmorBoardView& view);

  // ---- prewarm
  // The models a level needs that lie in the city kit, each once in first-seen order, at most 10.
  static std::vector<std::string> prewarm_level_paths(const Json& level);
  // [id, rows, cols, paths]: what makes two prewarms the same.
  static Json prewarm_level_key(const Json& level, const std::vector<std::string>& paths);
  // Loads a level's models ahead of its build; an empty record ends any prewarm.
  Task<void> request_level_prewarm(Json level);

  // ---- the build of the level in the board state, onto its board root
  // All of it within the call.
  bool build_board_now();
  // Spread over frames: waits where the build order says and between slices of cells; false as
  // soon as it finds at a frame boundary that `generation` is no longer the current build.
  Task<bool> build_board_incremental(int generation);

  void set_microsecond_clock(MicrosecondClock clock) { _clock = std::move(clock); }
  static int64_t steady_microseconds();

  // ---- steps used by the build (and the showcase tool)
  glm::vec3 board_size() const;
  void build_ground(glm::vec3 size);
  void build_city_display_base(glm::vec3 size);

 private:
  // The prewarmed models join the level cache when they are this level's; the prewarm ends.
  void take_prewarmed_models();
  // Ground, display base and the cell indexes the cell loop reads.
  void begin_board();
  void build_cell(GridCell cell);
  // Road batching for a touch web page (false then), else the decorative traffic (true: the
  // still geometry is to be merged).
  bool build_street_life();
  std::set<const Node*> kept_apart();
  void build_van_and_compass();
  // Waits for the next frame; false when the build is no longer current afterwards.
  Task<bool> wait_frame(int generation);

  VelmorBoardView& _view;
  MicrosecondClock _clock;
  // Filled by begin_board for the cell loop.
  BoardWalls::MultiCellIndex _multi_cells;
  std::set<GridCell> _walls;
};

}  // namespace velmor
