/*
 * An axis-aligned rectangle stored as position and size, with y growing downwards, used for
 * layout, hit tests and drawing.
 */
#pragma once
#include <algorithm>
#include <glm/vec2.hpp>

namespace velmor::ui {

using Vec2 = glm::vec2;

struct Rect2 {
  Vec2 position{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};

  constexpr Rect2() = default;
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
  constexpr Rect2(Vec2 pos, Vec2 sz) : position(pos), size(sz) {}

  float left() const { return position.x; }
  float top() const { return position.y; }
  float right() const { return position.x + size.x; }
  float bottom() const { return position.y + size.y; }
  Vec2 end() const { return position + size; }
  Vec2 center() const { return position + size * 0.5f; }
  bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }

  // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
  // on the border shared by two neighbours hits just one of them.
  bool contains(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < right() && p.y < bottom();
  }
  Rect2 grown(float by) const { return grown_sides(by, by, by, by); }
  // Negative amounts shrink the rectangle. The size is not held at zero, so a caller that shrinks
  // by more than the size has to handle a negative result.
  Rect2 grown_sides(float l, float t, float r, float b) const {
    return Rect2(position.x - l, position.y - t, size.x + l + r, size.y + t + b);
  }
  // Overlap of two rectangles; empty (zero size) when they do not meet.
  Rect2 intersection(const Rect2& o) const {
    float x0 = std::max(left(), o.left()), y0 = std::max(top(), o.top());
    float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    // Touching edges count as no overlap: 0..10 and 10..15 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return Rect2(x0, y0, 0, 0);
    return Rect2(x0, y0, x1 - x0, y1 - y0);
  }
  bool intersects(const Rect2& o) const {
    return left() < o.right() && o.left() < right() && top() < o.bottom() && o.top() < bottom();
  }
  bool operator==(const Rect2& o) const { return position == o.position && size == o.size; }
};

}  // namespace velmor::ui
