/*
 * Wraps a short text, measures it together with its panel box and positions it within a canvas.
 * The text is laid out when it is set, and again when the canvas leaves room for a different
 * width. Both show calls settle that width before they read the size, since a tighter wrap makes a
 * taller hint.
 */
#include "engine/ui/tooltip.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace velmor::ui {

namespace {
constexpr float MAX_WIDTH = 420;
// Room between the pointer, or the control's edge, and the hint.
constexpr float GAP = 12;
constexpr float EDGE = 6;
// Room the window keeps round a hint.
constexpr float MARGIN = 8;
}  // namespace

Tooltip::Tooltip() : Control("Tooltip") {
  set_top_level(true);
  set_mouse_filter(MouseFilter::IGNORE);
  set_visible(false);
  set_auto_translate(false);  // the root hands over the translated text
}

void Tooltip::set_text(const std::string& text) {
  _text = text;
  wrap(MAX_WIDTH);
}

void Tooltip::wrap(float width) {
  _wrap_width = width;
  TextLayoutParams p;
  FontRef font = theme_font();
  p.font = font.get();
  p.size = theme_font_size();
  p.width = width;
  p.wrap = AutowrapMode::WORD_SMART;
  _layout.build(p, _text);
  update_minimum_size();
}

void Tooltip::fit_width(float canvas_width) {
  // A narrow window wraps the hint tighter rather than letting it run off an edge.
  StyleBoxRef box = theme_stylebox("panel");
  const float frame = box ? box->minimum_size().x : 0.0f;
  // With a canvas 300 wide and a frame of 16, the text gets 300 - 16 - 16 = 268. The lower bound
  // of 1 keeps the width positive on a tiny canvas.
  const float width = std::clamp(canvas_width - 2 * MARGIN - frame, 1.0f, MAX_WIDTH);
  if (width != _wrap_width) wrap(width);
}

Vec2 Tooltip::minimum_size() const {
  StyleBoxRef box = theme_stylebox("panel");
  Vec2 m = box ? box->minimum_size() : Vec2(0.0f);
  return glm::ceil(_layout.size()) + m;
}

void Tooltip::show_at(Vec2 at, Vec2 canvas) {
  fit_width(canvas.x);
  Vec2 s = combined_minimum_size();
  // The inner max keeps each upper bound at or above MARGIN, as std::clamp needs; a hint larger
  // than the canvas is pinned to the left or top margin.
  Vec2 p(std::clamp(at.x, MARGIN, std::max(MARGIN, canvas.x - MARGIN - s.x)),
         std::clamp(at.y, MARGIN, std::max(MARGIN, canvas.y - MARGIN - s.y)));
  set_offset(SIDE_LEFT, p.x);
  set_offset(SIDE_TOP, p.y);
  set_offset(SIDE_RIGHT, p.x + s.x);
  set_offset(SIDE_BOTTOM, p.y + s.y);
  show();
}

Vec2 Tooltip::place(Vec2 tip, const Rect2& owner, Vec2 pointer, Vec2 canvas) {
  const float inside_x = pointer.x + GAP;
  if (inside_x + tip.x <= owner.right() - EDGE && tip.y <= owner.size.y)
    return Vec2(inside_x, owner.center().y - tip.y * 0.5f);
  float y = owner.bottom() + EDGE;
  // Moves above only when the hint overruns below and fits above; otherwise y stays below and
  // show_at clamps it.
  if (y + tip.y > canvas.y - MARGIN && owner.top() - EDGE - tip.y >= MARGIN)
    y = owner.top() - EDGE - tip.y;
  return Vec2(pointer.x, y);
}

void Tooltip::show_for(const Rect2& owner, Vec2 pointer, Vec2 canvas) {
  fit_width(canvas.x);
  show_at(place(combined_minimum_size(), owner, pointer, canvas), canvas);
}

void Tooltip::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  StyleBoxRef box = theme_stylebox("panel");
  if (box) box->draw(canvas, r);
  Rect2 inner = box ? box->content_rect(r) : r;
  _layout.draw(canvas, inner, HAlign::LEFT, VAlign::TOP, theme_color("font_color"));
}

}  // namespace velmor::ui
