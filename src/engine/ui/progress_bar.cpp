/*
 * Draws a range's value as a bar: the background box covers the control, the fill box covers its
 * left part in proportion to ratio(), and optional text is centred on top. Limits, value and
 * change signal come from Range.
 */
#include "engine/ui/progress_bar.h"

#include <cmath>
#include <glm/common.hpp>

namespace velmor::ui {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
  // Step 0 turns snapping off; Range's default of 1 would round 0.4 down to 0.
  set_step(0);
}

void ProgressBar::set_show_percentage(bool on) {
  _show_percentage = on;
  update_minimum_size();
}

std::string ProgressBar::percentage_text() const {
  if (!_show_percentage) return "";
  return std::to_string(static_cast<int>(std::lround(ratio() * 100))) + " %";
}

Vec2 ProgressBar::minimum_size() const {
  StyleBoxRef bg = theme_stylebox("background");
  Vec2 m = bg ? bg->minimum_size() : Vec2(0.0f);
  if (_show_percentage) {
    FontRef font = theme_font();
    float fs = theme_font_size();
    // Measured with "100 %" instead of the current text, so the minimum size holds still while the
    // value changes.
    if (font) m = glm::max(m, Vec2(font->string_width("100 %", fs), font->height(fs)));
  }
  return glm::max(m, Vec2(4.0f));
}

void ProgressBar::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  if (StyleBoxRef bg = theme_stylebox("background")) bg->draw(canvas, r);
  float t = static_cast<float>(ratio());
  if (t > 0) {
    if (StyleBoxRef fill = theme_stylebox("fill"))
      fill->draw(canvas, Rect2(r.position, Vec2(r.size.x * t, r.size.y)));
  }
  if (_show_percentage) {
    FontRef font = theme_font();
    float fs = theme_font_size();
    if (!font) return;
    std::string text = percentage_text();
    float w = font->string_width(text, fs);
    // Centres the text on whole pixels; adding the ascent goes from the top of the text to its
    // baseline.
    Vec2 base(std::round(r.center().x - w * 0.5f),
              std::round(r.center().y - font->height(fs) * 0.5f + font->ascent(fs)));
    font->draw_string(canvas, base, text, fs, theme_color("font_color"));
  }
}

}  // namespace velmor::ui
