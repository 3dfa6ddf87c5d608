#include "engine/ui/check_box.h"

#include <cmath>

namespace velmor::ui {

CheckBox::CheckBox(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
  set_toggle_mode(true);
  set_text_alignment(HAlign::LEFT);
}

TextureRef CheckBox::state_icon() const {
  std::string name = button_pressed() ? "checked" : "unchecked";
  if (disabled()) {
    if (TextureRef t = theme_icon(name + "_disabled"); t && t->valid()) return t;
  }
  TextureRef t = theme_icon(name);
  return t && t->valid() ? t : nullptr;
}

Vec2 CheckBox::lead_size() const {
  if (TextureRef t = state_icon())
    return Vec2(static_cast<float>(t->width), static_cast<float>(t->height));
  float s = std::round(theme_font_size() * 1.1f);
  return Vec2(s, s);
}

void CheckBox::draw_lead(Canvas& canvas, const Rect2& area) {
  if (TextureRef t = state_icon()) {
    canvas.draw_texture_rect(t, area);
    return;
  }
  Color mark = theme_color("check_color");
  Color edge = theme_color(state_color_name());
  if (disabled()) mark = mark.with_alpha(mark.a * 0.5f);
  canvas.draw_rect(area, edge.with_alpha(edge.a * 0.9f));
  Rect2 inner = area.grown(-2);
  canvas.draw_rect(inner, Color(0.08f, 0.09f, 0.1f));
  if (button_pressed()) canvas.draw_rect(inner.grown(-std::round(area.size.x * 0.18f)), mark);
}

}  // namespace velmor::ui
