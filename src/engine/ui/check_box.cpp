#include "engine/ui/check_box.h"

#include <cmath>

#include "engine/ui/style_box_flat.h"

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

Color CheckBox::icon_tint() const {
  // A theme without its own disabled icons dims the normal ones instead, once, as a whole image.
  if (!disabled()) return colors::WHITE;
  std::string name = button_pressed() ? "checked_disabled" : "unchecked_disabled";
  if (TextureRef t = theme_icon(name); t && t->valid()) return colors::WHITE;
  return theme_color("icon_disabled_color");
}

Vec2 CheckBox::lead_size() const {
  if (TextureRef t = state_icon())
    return Vec2(static_cast<float>(t->width), static_cast<float>(t->height));
  float s = std::round(theme_font_size() * 1.1f);
  return Vec2(s, s);
}

void CheckBox::draw_lead(Canvas& canvas, const Rect2& area) {
  if (TextureRef t = state_icon()) {
    canvas.draw_texture_rect(t, area, icon_tint());
    return;
  }
  // No icons in the theme: a rounded box in the text colour, filled with the check colour and
  // a rounded mark when on. Each shape is drawn once, so a dimmed box has no darker overlaps.
  float dim = disabled() ? 0.5f : 1.0f;
  Color ink = theme_color(state_color_name());
  Color mark = theme_color("check_color");
  StyleBoxFlat box;
  box.set_corner_radius_all(std::round(area.size.y * 0.28f));
  if (button_pressed()) {
    box.bg_color = mark.with_alpha(mark.a * dim);
    box.draw(canvas, area);
    StyleBoxFlat dot;
    Rect2 inner = area.grown(-std::round(area.size.x * 0.28f));
    dot.set_corner_radius_all(std::round(inner.size.y * 0.3f));
    dot.bg_color = ink.lightened(0.85f).with_alpha(dim);
    dot.draw(canvas, inner);
  } else {
    box.draw_center = false;
    box.border_color = ink.with_alpha(ink.a * 0.7f * dim);
    box.set_border_width_all(std::max(1.5f, std::round(area.size.y * 0.1f)));
    box.draw(canvas, area);
  }
}

}  // namespace velmor::ui
