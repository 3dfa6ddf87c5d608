#include "engine/ui/tooltip.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace velmor::ui {

namespace {
constexpr float MAX_WIDTH = 420;
}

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

void Tooltip::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  StyleBoxRef box = theme_stylebox("panel");
  if (box) box->draw(canvas, r);
  Rect2 inner = box ? box->content_rect(r) : r;
  _layout.draw(canvas, inner, HAlign::LEFT, VAlign::TOP, theme_color("font_color"));
}

}  // namespace velmor::ui
