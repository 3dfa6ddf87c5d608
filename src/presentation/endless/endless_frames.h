#pragma once
// The arithmetic of the endless road strip, kept apart from any node so the board, the screen
// and the tests read the same numbers: run cells to world points in the two orientations, run
// steps to screen steps and back, the road masks as the road tile reads them, the camera's size
// and target row, the ground strip's span and the picking of a cell under a ray.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "domain/endless/endless_block.h"

namespace velmor {

class EndlessFrames {
 public:
  EndlessFrames() = delete;

  static constexpr double TILE = 2.0;
  static constexpr int WIDTH = 5;
  static constexpr int LENGTH = 8;
  static constexpr double GRID_Y = 0.409;
  static constexpr EndlessCell MISS{-999, -999};
  static constexpr int LOAD_ROWS_PER_FRAME = 2;
  static constexpr glm::vec3 CAMERA_OFFSET{0.0f, 20.0f, 9.0f};
  // Rows the camera looks ahead of the van (fewer with a pad floating over the map).
  static constexpr double LOOK_AHEAD = 3.3;
  static constexpr double FLOATING_LOOK_AHEAD = 2.25;
  static constexpr double FIRST_TARGET_ROW = 3.5;

  // The world point of a run position (lane, row), at height 0, with `origin` rows taken off.
  static glm::dvec3 world_point(const EndlessPoint& at, int64_t origin, bool horizontal);
  // A local cell of a block group in the group's own frame (before the group's turn).
  static glm::dvec3 group_point(const EndlessPoint& local);

  // Run step (lane delta, row delta) to screen step (x right, y down), and back.
  static glm::ivec2 from_canonical(const EndlessCell& step, bool horizontal);
  static EndlessCell to_canonical(const glm::ivec2& step, bool horizontal);

  // A run road mask as the road tile reads it inside a block group: half a turn, so bits 1 and 4
  // trade places and so do 2 and 8.
  static int turned_mask(int mask);
  // Whether a barricade on a cell of this turned mask stands across the lanes.
  static bool barricade_turned(int turned);

  // Degrees about the vertical axis for a screen step: 0 down the screen, 90 right, 180 up.
  static double facing_degrees(const glm::dvec2& screen_step);

  // The row the render origin takes for the run's leading block.
  static int64_t render_origin(int64_t leading_block);

  // The view's aspect (never below 0.1; a view of no height counts as one pixel high).
  static double aspect(double width, double height);
  // Height of the orthographic camera's view in world units.
  static double camera_size(double aspect, bool horizontal);
  // Half the visible ground ahead of the look point, in rows.
  static double visible_half_rows(double size, double aspect, bool horizontal);
  // The row the camera aims at for a van at `at_row` with rows built up to `last_drawn_row`.
  static double target_row(double at_row, double last_drawn_row, double size, double aspect,
                           bool horizontal, bool floating_pad);

  // The ground strip around row r: first and last row it covers.
  struct Span {
    double start = 0.0;
    double finish = 0.0;
  };
  static Span ground_span(double row, double size, double raw_aspect, bool horizontal);

  // The cell under a world point of the picking plane, before the block check.
  static EndlessCell cell_at_world(const glm::dvec3& point, int64_t origin, bool horizontal);
  // Whether a neighbourhood cell without road carries a prop, and whether it is a tree.
  static bool prop_at(int lane, int local_row, int64_t block);
  static bool tree_at(int lane, int local_row, int64_t block);
};

}  // namespace velmor
