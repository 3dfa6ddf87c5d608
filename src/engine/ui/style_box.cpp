/*
 * Keeps the content margins of a box and derives from them its minimum size and the rectangle left
 * for content.
 */
#include "engine/ui/style_box.h"

namespace velmor::ui {

void StyleBox::set_content_margin_all(float value) {
  for (float& m : _content_margin) m = value;
}

float StyleBox::margin(Side side) const {
  return _content_margin[side] < 0 ? 0.0f : _content_margin[side];
}

Vec2 StyleBox::minimum_size() const {
  return Vec2(margin(SIDE_LEFT) + margin(SIDE_RIGHT), margin(SIDE_TOP) + margin(SIDE_BOTTOM));
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
  // Both results go through the virtual margin(), so a derived box's own defaults apply here too.
  return rect.grown_sides(-margin(SIDE_LEFT), -margin(SIDE_TOP), -margin(SIDE_RIGHT),
                          -margin(SIDE_BOTTOM));
}

}  // namespace velmor::ui
