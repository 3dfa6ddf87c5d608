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
}  // namespace

Tooltip::Tooltip() : Control("Tooltip") {
  set_top_level(true);
  set_mouse_filter(MouseFilter::IGNORE);
  set_visible(false);
  set_auto_translate(false);  // the root hands over the translated text
}

void Tooltip::set_text(const std::string& text) {
  _text = text;
  TextLayoutParams p;
  FontRef font = theme_font();
  p.font = font.get();
  p.size = theme_font_size();
  p.width = MAX_WIDTH;
  p.wrap = AutowrapMode::WORD_SMART;
  _layout.build(p, _text);
  update_minimum_size();
}

Vec2 Tooltip::minimum_size() const {
  StyleBoxRef box = theme_stylebox("panel");
  Vec2 m = box ? box->minimum_size() : Vec2(0.0f);
  return glm::ceil(_layout.size()) + m;
}

void Tooltip::show_at(Vec2 at, Vec2 canvas) {
  Vec2 s = combined_minimum_size();
  Vec2 p(std::clamp(at.x, 0.0f, std::max(0.0f, canvas.x - s.x)),
         std::clamp(at.y, 0.0f, std::max(0.0f, canvas.y - s.y)));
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
  if (y + tip.y > canvas.y && owner.top() - EDGE - tip.y >= 0) y = owner.top() - EDGE - tip.y;
  return Vec2(pointer.x, y);
}

void Tooltip::show_for(const Rect2& owner, Vec2 pointer, Vec2 canvas) {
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
