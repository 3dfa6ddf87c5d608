#include "engine/ui/toggle_switch.h"

#include <cmath>

#include "engine/ui/style_box_flat.h"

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
    canvas.draw_texture_rect(t, area, icon_tint());
    return;
  }
  // The track is one rounded shape and the knob is opaque, so a dimmed (disabled) switch blends
  // every pixel once: overlapping translucent pieces would show darker seams.
  float r = area.size.y * 0.5f;
  Color on = theme_color("check_color");
  Color track = button_pressed() ? on : Color(0.35f, 0.37f, 0.4f);
  Color knob(0.96f, 0.96f, 0.96f);
  if (disabled()) {
    track = track.with_alpha(track.a * 0.5f);
    knob = knob.lerp(Color(0.7f, 0.7f, 0.7f), 0.35f);
  }
  StyleBoxFlat shape;
  shape.bg_color = track;
  shape.set_corner_radius_all(r);
  shape.draw(canvas, area);
  float knob_r = std::max(1.0f, r - 2);
  float cx = button_pressed() ? area.right() - r : area.left() + r;
  StyleBoxFlat disc;
  disc.bg_color = knob;
  disc.set_corner_radius_all(knob_r);
  disc.draw(canvas, Rect2(cx - knob_r, area.top() + r - knob_r, 2 * knob_r, 2 * knob_r));
}

}  // namespace velmor::ui
