/*
 * Draws a rounded box with optional shadow, border and fill as polygons and rings between
 * contours. The corner radii are fitted to the box first, and the contours of one draw() share a
 * detail, so their points match index by index where a ring joins two of them. Shadow, fill,
 * border and soft outer edge are drawn in that order, each over the previous one.
 */
#include "engine/ui/style_box_flat.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {
constexpr float HALF_PI = 1.57079632679f;
}

void StyleBoxFlat::set_corner_radius_all(float r) {
  for (float& c : corner_radius) c = r;
}
void StyleBoxFlat::set_border_width_all(float w) {
  for (float& b : border_width) b = w;
}
void StyleBoxFlat::set_expand_margin_all(float m) {
  for (float& e : expand_margin) e = m;
}

float StyleBoxFlat::margin(Side side) const {
  // An unset margin falls back to the border width, which keeps content off the border.
  return _content_margin[side] < 0 ? border_width[side] : _content_margin[side];
}

Rect2 StyleBoxFlat::drawn_rect(const Rect2& rect) const {
  return rect.grown_sides(expand_margin[SIDE_LEFT], expand_margin[SIDE_TOP],
                          expand_margin[SIDE_RIGHT], expand_margin[SIDE_BOTTOM]);
}

void StyleBoxFlat::fitted_radii(const Rect2& drawn, float out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = std::max(0.0f, corner_radius[i]);
  float scale = 1.0f;
  auto fit = [&](float a, float b, float length) {
    // Two radii that share a side must fit in its length. Radii of 30 on a 40 wide box need 60, so
    // the scale becomes 40 / 60 and each radius 20.
    if (a + b > length && a + b > 0) scale = std::min(scale, std::max(0.0f, length) / (a + b));
  };
  fit(out[CORNER_TOP_LEFT], out[CORNER_TOP_RIGHT], drawn.size.x);
  fit(out[CORNER_BOTTOM_LEFT], out[CORNER_BOTTOM_RIGHT], drawn.size.x);
  fit(out[CORNER_TOP_LEFT], out[CORNER_BOTTOM_LEFT], drawn.size.y);
  fit(out[CORNER_TOP_RIGHT], out[CORNER_BOTTOM_RIGHT], drawn.size.y);
  // One scale for the four corners keeps their proportions to each other.
  for (int i = 0; i < 4; ++i) out[i] *= scale;
}

// Writes 4 * (detail + 1) points, clockwise on screen from the left end of the top left corner. A
// corner of radius 0 still writes its points, all in one place, so the count depends on the detail
// alone.
void StyleBoxFlat::contour(const Rect2& r, const float rx[4], const float ry[4], int detail,
                           std::vector<Vec2>& out) {
  out.clear();
  detail = std::max(detail, 1);
  const Vec2 centers[4] = {
      {r.left() + rx[0], r.top() + ry[0]},
      {r.right() - rx[1], r.top() + ry[1]},
      {r.right() - rx[2], r.bottom() - ry[2]},
      {r.left() + rx[3], r.bottom() - ry[3]},
  };
  // Corner directions depend only on the detail: computed once, not per box and frame.
  static thread_local int table_detail = 0;
  // One table per thread holds the last detail used; a different detail rebuilds it.
  static thread_local std::vector<Vec2> directions;
  if (table_detail != detail) {
    directions.clear();
    for (int c = 0; c < 4; ++c) {
      float start = HALF_PI * (2 + c);  // 180, 270, 360, 450 degrees
      for (int i = 0; i <= detail; ++i) {
        float a = start + HALF_PI * i / detail;
        directions.emplace_back(std::cos(a), std::sin(a));
      }
    }
    table_detail = detail;
  }
  size_t k = 0;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= detail; ++i, ++k)
      out.emplace_back(centers[c].x + directions[k].x * rx[c],
                       centers[c].y + directions[k].y * ry[c]);
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const {
  Rect2 outer = drawn_rect(rect);
  if (outer.size.x <= 0 || outer.size.y <= 0) return;
  float radii[4];
  fitted_radii(outer, radii);
  // Square corners need no arc, so one segment is enough for them.
  const int detail = std::max(1, radii[0] + radii[1] + radii[2] + radii[3] > 0 ? corner_detail : 1);
  // Contours are rebuilt for every box drawn; keep their storage between calls.
  static thread_local std::vector<Vec2> a, b, inner, edge;
  auto grown_contour = [&](const Rect2& base, float by, std::vector<Vec2>& out) {
    float rx[4], ry[4];
    // Radii grow and shrink with the rectangle, which keeps the rounded corners concentric and the
    // band between two contours evenly wide.
    for (int i = 0; i < 4; ++i) rx[i] = ry[i] = std::max(0.0f, radii[i] + by);
    Rect2 g = base.grown(by);
    // A box shrunk to nothing collapses to its centre, where it would otherwise turn inside out.
    if (g.size.x <= 0 || g.size.y <= 0) g = Rect2(base.center(), Vec2(0.0f));
    contour(g, rx, ry, detail, out);
  };
  const float aa = anti_aliased ? 0.5f : 0.0f;

  // Drop shadow: a solid core the size of the box, fading out over the blur size.
  if (shadow_color.a > 0 && (shadow_size > 0 || shadow_offset != Vec2(0.0f))) {
    Rect2 sr(outer.position + shadow_offset, outer.size);
    float blur = std::max(shadow_size, 0.0f);
    // The blur straddles the shadow's edge: a size of 8 puts the solid core 4 inside and the
    // transparent end 4 outside. The inset stops at half the shorter side, so a large blur on a
    // small box shrinks the core no further than that.
    grown_contour(sr, -std::min(blur * 0.5f, std::min(sr.size.x, sr.size.y) * 0.5f), a);
    canvas.draw_polygon(a, std::span<const Color>(&shadow_color, 1));
    grown_contour(sr, blur * 0.5f + aa, b);
    canvas.draw_ring(b, shadow_color.with_alpha(0.0f), a, shadow_color);
  }

  float bl = border_width[SIDE_LEFT], bt = border_width[SIDE_TOP];
  float br = border_width[SIDE_RIGHT], bb = border_width[SIDE_BOTTOM];
  bool has_border = (bl > 0 || bt > 0 || br > 0 || bb > 0) && border_color.a > 0;

  // Inner contour: the edge between border and fill. Corners become ellipses when the two
  // sides that meet there have different widths.
  Rect2 inner_rect = outer.grown_sides(-bl, -bt, -br, -bb);
  // Borders wider than the box would give a negative size.
  if (inner_rect.size.x < 0) inner_rect.size.x = 0;
  if (inner_rect.size.y < 0) inner_rect.size.y = 0;
  // Each inner radius loses the width of the border beside it: radius 10 with a left border of 2
  // and a top border of 6 gives an ellipse of 8 by 4.
  float irx[4] = {std::max(0.0f, radii[0] - bl), std::max(0.0f, radii[1] - br),
                  std::max(0.0f, radii[2] - br), std::max(0.0f, radii[3] - bl)};
  float iry[4] = {std::max(0.0f, radii[0] - bt), std::max(0.0f, radii[1] - bt),
                  std::max(0.0f, radii[2] - bb), std::max(0.0f, radii[3] - bb)};
  contour(inner_rect, irx, iry, detail, inner);

  grown_contour(outer, -aa, edge);  // solid outer edge, just inside the rectangle
  const Color outer_color = has_border ? border_color : bg_color;
  bool outer_drawn = has_border || (draw_center && bg_color.a > 0);

  if (draw_center && bg_color.a > 0) {
    // With a border the fill stops at the inner contour, so a translucent border does not show the
    // fill beneath it.
    canvas.draw_polygon(has_border ? inner : edge, std::span<const Color>(&bg_color, 1));
  }
  if (has_border) canvas.draw_ring(edge, border_color, inner, border_color);
  if (outer_drawn && aa > 0) {
    // Fades the outermost colour from half a pixel inside the edge to half a pixel outside. The
    // buffer b can be reused because the shadow's ring has already been drawn.
    grown_contour(outer, aa, b);
    canvas.draw_ring(b, outer_color.with_alpha(0.0f), edge, outer_color);
  }
}

}  // namespace velmor::ui
