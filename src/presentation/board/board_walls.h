#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "domain/grid_cell.h"
#include "engine/core/json_util.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_state.h"

namespace velmor {

// Something solid on every wall cell and the level's landmarks on theirs. A wall cell shows a kit
// model chosen by its wall style, a biome model, or the procedural wall piece when no model can
// be made; obstacles of several cells are placed once, centred over their footprint; models from
// outside the kit are scaled to fit a cell. Landmarks are a kit model where the kind has one,
// else a small procedural shape. The level build calls these cell by cell.
class BoardWalls {
 public:
  // The multi-cell obstacles of a level by cell: every footprint cell maps to the index of its
  // "wall_styles" record; where two records share a cell the later one wins.
  using MultiCellIndex = std::map<GridCell, int>;

  BoardWalls(BoardState& state, BoardModelCache& models) : _state(state), _models(models) {}

  // Whether a "wall_styles" record is an obstacle of several cells.
  static bool is_multi_cell(const Json& entry);
  // A record's footprint: its own, or by default the anchor's row at columns c and c + 1 (the two
  // before the edge when the anchor lies in the last column). Entries that are not cells are
  // left out.
  static std::vector<GridCell> footprint(const Json& level, const Json& entry);
  static MultiCellIndex index_multi_cell(const Json& level);

  // The obstacle of one wall cell; `center` is the cell's world centre.
  void build_wall(GridCell cell, glm::vec3 center, const std::string& style);
  // An obstacle of several cells from its record, built once on its anchor cell.
  void build_multi_slot_wall(const Json& entry);
  // Scales a model uniformly so it fills 88 % of a cell in its larger horizontal direction.
  void fit_obstacle_to_cell(Node3D& root) const;

  void build_landmarks();
  // Places the model of a landmark kind at a cell centre; false when the kind has none or it is
  // missing.
  bool build_landmark_asset(glm::vec3 center, const std::string& kind);
  // The procedural shape of a landmark kind around a point.
  void build_landmark(glm::vec3 center, const std::string& kind);

  // The candidate a plain style picks on a cell of a level (by row, column and id length).
  static int candidate_index(const Json& level, GridCell cell, int candidates);

 private:
  void add_base_tile(GridCell cell, glm::vec3 center);

  BoardState& _state;
  BoardModelCache& _models;
};

}  // namespace velmor
