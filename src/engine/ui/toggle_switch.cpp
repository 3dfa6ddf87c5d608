#include "engine/ui/toggle_switch.h"

#include <cmath>

namespace velmor::ui {

ToggleSwitch::ToggleSwitch(std::string text, std::string name)
    : CheckBox(std::move(text), std::move(name)) {}

Vec2 ToggleSwitch::lead_size() const {
  if (TextureRef t = state_icon())
    return Vec2(static_cast<float>(t->width), static_cast<float>(t->height));
  float h = std::round(theme_font_size() * 1.1f);
  return Vec2(h * 2, h);
}

void ToggleSwitch::draw_lead(Canvas& canvas, const Rect2& area) {
  if (TextureRef t = state_icon()) {
    canvas.draw_texture_rect(t, area);
    return;
  }
  float r = area.size.y * 0.5f;
  Color on = theme_color("check_color");
  Color track = button_pressed() ? on : Color(0.35f, 0.37f, 0.4f);
  if (disabled()) track = track.with_alpha(track.a * 0.5f);
  // Track: a bar with round ends.
  canvas.draw_rect(Rect2(area.left() + r, area.top(), area.size.x - 2 * r, area.size.y), track);
  canvas.draw_circle(Vec2(area.left() + r, area.top() + r), r, track);
  canvas.draw_circle(Vec2(area.right() - r, area.top() + r), r, track);
  float knob_x = button_pressed() ? area.right() - r : area.left() + r;
  canvas.draw_circle(Vec2(knob_x, area.top() + r), r - 2, Color(0.95f, 0.95f, 0.95f));
}

}  // namespace velmor::ui
