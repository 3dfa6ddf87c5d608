/*
 * Builds lines and discs from filled polygons with a solid core and a fringe that fades to
 * transparent, reaching 0.6 units to either side of the nominal edge. Nothing is stored between
 * calls; the polygons go straight to the canvas.
 */
#include "presentation/ui/game_ui_route_map_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace velmor::shapes {

using ui::Vec2;

namespace {

// Half the width of the fading edge.
constexpr float FEATHER = 0.6f;
constexpr float MITER_LIMIT = 2.5f;

Vec2 normal_of(Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  float len = glm::length(d);
  // Points that coincide give a zero normal instead of a division by zero.
  if (len <= 1e-6f) return Vec2(0.0f);
  return Vec2(-d.y, d.x) / len;
}

// The corners run around the outline. The first pair takes one colour and the second pair the
// other, so the colour blends across the strip.
void quad(ui::Canvas& canvas, Vec2 a0, Vec2 a1, Vec2 b1, Vec2 b0, Color ca, Color cb) {
  const Vec2 p[4] = {a0, a1, b1, b0};
  const Color c[4] = {ca, ca, cb, cb};
  canvas.draw_polygon(p, c);
}

}  // namespace

void draw_ribbon(ui::Canvas& canvas, std::span<const Vec2> points, float width, Color color) {
  std::vector<Vec2> pts;
  // Near-duplicate points are dropped, as their direction would be unreliable.
  for (Vec2 p : points)
    if (pts.empty() || glm::length(p - pts.back()) > 1e-3f) pts.push_back(p);
  if (pts.size() < 2) return;

  // Offset direction at each point: the mitre of its two segments, scaled to keep the width.
  std::vector<Vec2> miter(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 n0 = i > 0 ? normal_of(pts[i - 1], pts[i]) : normal_of(pts[i], pts[i + 1]);
    Vec2 n1 = i + 1 < pts.size() ? normal_of(pts[i], pts[i + 1]) : n0;
    Vec2 m = n0 + n1;
    float len = glm::length(m);
    // On a full reversal the two normals cancel out, so the outgoing segment's normal is used.
    if (len < 1e-4f) {
      miter[i] = n1;
      continue;
    }
    m /= len;
    // A right-angle turn gives 0.707 and stretches the offset 1.41 times. A turn of 150 degrees
    // gives 0.26, which is raised to 0.4, capping the stretch at 2.5.
    float cos_half = std::max(glm::dot(m, n1), 1.0f / MITER_LIMIT);
    miter[i] = m / cos_half;
  }

  const float half = width * 0.5f;
  // A width of 10 gives a core of 4.4 and an outer edge of 5.6. A width of 1 has no core, and its
  // alpha is scaled to about 0.83.
  const float core = std::max(0.0f, half - FEATHER);
  const float outer = half + FEATHER;
  const Color clear = color.with_alpha(0.0f);
  // Thin lines keep their strength in the middle and fade on both sides.
  const Color middle =
      width < 2 * FEATHER ? color.with_alpha(color.a * width / (2 * FEATHER)) : color;
  // Neighbouring segments use the same offsets at their joint, so their strips meet edge to edge.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[i + 1];
    Vec2 ma = miter[i], mb = miter[i + 1];
    if (core > 0)
      quad(canvas, a + ma * core, b + mb * core, b - mb * core, a - ma * core, middle, middle);
    quad(canvas, a + ma * outer, b + mb * outer, b + mb * core, a + ma * core, clear, middle);
    quad(canvas, a - ma * core, b - mb * core, b - mb * outer, a - ma * outer, middle, clear);
  }
}

void draw_disc(ui::Canvas& canvas, Vec2 center, float radius, Color color) {
  if (radius <= 0) return;
  // A radius of 20 gives 50 segments; small discs get at least 16 and large ones at most 96.
  const int segments = std::clamp(static_cast<int>(radius * 2.5f), 16, 96);
  std::vector<Vec2> inner(segments), outer(segments);
  const float r_in = std::max(0.0f, radius - FEATHER), r_out = radius + FEATHER;
  for (int i = 0; i < segments; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / segments;
    Vec2 d(std::cos(a), std::sin(a));
    inner[i] = center + d * r_in;
    outer[i] = center + d * r_out;
  }
  std::vector<Color> fill(segments, color);
  canvas.draw_polygon(inner, fill);
  canvas.draw_ring(outer, color.with_alpha(0.0f), inner, color);
}

}  // namespace velmor::shapes
