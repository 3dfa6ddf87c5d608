/*
 * Pure arithmetic on the arguments, with no stored state. world_point and cell_at_world undo each
 * other up to rounding, as from_canonical and to_canonical do exactly, so a change of sign or axis
 * in one needs the same change in its partner. The camera size feeds both target_row and
 * ground_span.
 */
#include "presentation/endless/endless_frames.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/numbers.h"

namespace velmor {

// Lane 2 lies on the axis. Upright, lane 1, row 11 with origin 8 gives x = 2, z = -6.
glm::dvec3 EndlessFrames::world_point(const EndlessPoint& at, int64_t origin, bool horizontal) {
  const double r = at.row - static_cast<double>(origin);
  const double across = TILE * (2.0 - at.lane);
  if (horizontal) return {TILE * r, 0.0, across};
  return {across, 0.0, -TILE * r};
}

glm::dvec3 EndlessFrames::group_point(const EndlessPoint& local) {
  return {TILE * (2.0 - local.lane), 0.0, -TILE * local.row};
}

glm::ivec2 EndlessFrames::from_canonical(const EndlessCell& step, bool horizontal) {
  if (horizontal) return {step.row, -step.lane};
  return {-step.lane, -step.row};
}

EndlessCell EndlessFrames::to_canonical(const glm::ivec2& step, bool horizontal) {
  if (horizontal) return {-step.y, step.x};
  return {-step.x, -step.y};
}

// Applying it twice gives the mask back; 3 (bits 1 and 2) becomes 12 (bits 4 and 8).
int EndlessFrames::turned_mask(int mask) {
  int out = 0;
  if (mask & 1) out |= 4;
  if (mask & 4) out |= 1;
  if (mask & 2) out |= 8;
  if (mask & 8) out |= 2;
  return out;
}

bool EndlessFrames::barricade_turned(int turned) { return (turned & 2) != 0 && (turned & 8) != 0; }

double EndlessFrames::facing_degrees(const glm::dvec2& screen_step) {
  return std::atan2(screen_step.x, screen_step.y) * 180.0 / M_PI;
}

// Keeps one block behind the leading one at non-negative rows: block 3 gives row 16, blocks 0 and
// 1 both give 0.
int64_t EndlessFrames::render_origin(int64_t leading_block) {
  return std::max<int64_t>(0, leading_block - 1) * LENGTH;
}

double EndlessFrames::aspect(double width, double height) {
  return std::max(0.1, width / std::max(1.0, height));
}

double EndlessFrames::camera_size(double aspect, bool horizontal) {
  return horizontal ? std::max(12.4, 24.0 / aspect) : std::max(19.5, 11.6 / aspect);
}

double EndlessFrames::visible_half_rows(double size, double aspect, bool horizontal) {
  // Seen from the tilted camera, the ground of portrait screens stretches by |offset| / height.
  const double stretch = horizontal ? aspect : glm::length(glm::dvec3(CAMERA_OFFSET)) / 20.0;
  return size * stretch / (2.0 * TILE);
}

double EndlessFrames::target_row(double at_row, double last_drawn_row, double size, double aspect,
                                 bool horizontal, bool floating_pad) {
  const double ahead = floating_pad ? FLOATING_LOOK_AHEAD : LOOK_AHEAD;
  double t = std::max(FIRST_TARGET_ROW, at_row + ahead);
  const double f = visible_half_rows(size, aspect, horizontal);
  // The view's far edge stops at the last built row's outer edge, but the target never falls
  // behind the van: van at 10, rows to 14 and f = 5 give max(10, 9.5) = 10.
  return std::min(t, std::max(at_row, last_drawn_row + 0.5 - f));
}

EndlessFrames::Span EndlessFrames::ground_span(double row, double size, double raw_aspect,
                                               bool horizontal) {
  const double span = std::max(22.0, size * (horizontal ? raw_aspect : 1.0) / TILE + 2.0);
  // Row 0 begins at -0.5, so the strip never starts before the run does.
  return {std::max(-0.5, row - span), row + span};
}

EndlessCell EndlessFrames::cell_at_world(const glm::dvec3& point, int64_t origin, bool horizontal) {
  const double across = horizontal ? point.z : point.x;
  const double along = horizontal ? point.x : -point.z;
  const int64_t lane = round_half_away(2.0 - across / TILE);
  const int64_t row = origin + round_half_away(along / TILE);
  return {static_cast<int>(lane), static_cast<int>(row)};
}

bool EndlessFrames::prop_at(int lane, int local_row, int64_t block) {
  // The floored remainder stays in 0 to 3 for negative lanes too, so two of four sums carry a
  // prop.
  return floor_mod(3 * lane + local_row + block, int64_t{4}) <= 1;
}

bool EndlessFrames::tree_at(int lane, int local_row, int64_t block) {
  return floor_mod(lane + local_row + block, int64_t{2}) == 0;
}

}  // namespace velmor
