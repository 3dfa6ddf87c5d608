#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/scene_tree.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor::board_demo {

// One look of the showcase board: a name for the command line and the level keys it sets.
struct Stage {
  std::string name;
  Json look;
};
const std::vector<Stage>& stages();

// A scene tree holding one board view with the showcase board built under the stage's look: every
// road mask (with worn and sidewalk-free finishes), kit buildings, the procedural house and tree
// variants, pickups and tokens, the van and traffic, and at night the street lamps.
struct Showcase {
  std::unique_ptr<SceneTree> tree;
  VelmorBoardView* board = nullptr;
  // Where pieces were put, for the pictures' checks (world positions).
  std::vector<std::pair<std::string, glm::vec3>> probes;
};
Showcase build_showcase(const Stage& stage, glm::ivec2 viewport);

// The board view's design-time sample (5 x 5 kit tiles, the van on A, B up the road) under the
// stage's look, camera and lights.
Showcase build_design_preview(const Stage& stage, glm::ivec2 viewport);

// Every packaged map (the campaign's, then the developer templates), cells normalised; empty
// when the catalogue cannot be read.
std::vector<Json> packaged_levels();
// A scene tree holding one board view showing a packaged map as the game builds it.
Showcase build_level_board(const Json& level, glm::ivec2 viewport);
// The overview framing of a landscape viewport over the board shown.
void frame_overview(VelmorBoardView& view, glm::ivec2 viewport);

// The showcase map: '#' a wall cell, '.' a road cell; its road cells show all sixteen masks.
const std::vector<std::string>& showcase_map();

}  // namespace velmor::board_demo
