/*
 * Measures and draws a button's text, icon and style box, and leaves input to the base class. The
 * translated string and the text layout are built on demand and kept in mutable caches, which the
 * setters and hooks mark stale. minimum_size and draw go through the same lead_size, icon_size and
 * text_layout, so the room asked for follows what is drawn; a change to one usually needs the
 * other changed too.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

Button::Button(std::string text, std::string name)
    : BaseButton(std::move(name)), _text(std::move(text)) {}

void Button::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  // The layout is built from the translated string, so both caches go stale together.
  _shown_valid = _layout_valid = false;
  update_minimum_size();
}

const std::string& Button::displayed_text() const {
  // Translates on first use only. The returned reference points into the cache and its text
  // changes after set_text or a language change.
  if (!_shown_valid) {
    _shown = atr(_text);
    _shown_valid = true;
  }
  return _shown;
}

void Button::translation_changed_hook() {
  _shown_valid = _layout_valid = false;
  update_minimum_size();
}

void Button::set_icon(TextureRef icon) {
  _icon = std::move(icon);
  update_minimum_size();
}
void Button::set_icon_alignment(IconAlignment a) {
  _icon_align = a;
  queue_layout();
}
void Button::set_text_alignment(HAlign a) {
  _align = a;
  queue_redraw();
}
void Button::set_clip_text(bool on) {
  _clip_text = on;
  // Clipping changes both the width limit and the ellipsis flag of the layout.
  _layout_valid = false;
  update_minimum_size();
}
void Button::set_flat(bool on) {
  _flat = on;
  queue_redraw();
}

std::string Button::state_style_name() const {
  switch (draw_mode()) {
    case DrawMode::DISABLED:
      return "disabled";
    case DrawMode::PRESSED:
      return "pressed";
    case DrawMode::HOVER_PRESSED:
      return "hover_pressed";
    case DrawMode::HOVER:
      return "hover";
    case DrawMode::NORMAL:
      break;
  }
  return "normal";
}

std::string Button::state_color_name() const {
  switch (draw_mode()) {
    case DrawMode::DISABLED:
      return "font_disabled_color";
    case DrawMode::PRESSED:
      return "font_pressed_color";
    case DrawMode::HOVER_PRESSED:
      return "font_hover_pressed_color";
    case DrawMode::HOVER:
      return "font_hover_color";
    case DrawMode::NORMAL:
      break;
  }
  // Focus affects the colour only in the normal state; hover, pressed and disabled take
  // precedence.
  return has_focus() ? "font_focus_color" : "font_color";
}

// A theme without "hover_pressed" gets "pressed" before "normal", so a toggled button keeps its
// pressed look under the pointer. The result is null when the theme has none of them.
StyleBoxRef Button::state_style() const {
  std::string name = state_style_name();
  StyleBoxRef box = theme_stylebox(name);
  if (!box && name == "hover_pressed") box = theme_stylebox("pressed");
  if (!box) box = theme_stylebox("normal");
  return box;
}

Vec2 Button::icon_size() const {
  if (!_icon || !_icon->valid()) return Vec2(0.0f);
  Vec2 s(static_cast<float>(_icon->width), static_cast<float>(_icon->height));
  // Scales both axes by one factor: a 64x32 icon with a limit of 16 becomes 16x8.
  if (_icon_max_width > 0 && s.x > _icon_max_width) s *= _icon_max_width / s.x;
  return s;
}

void Button::set_icon_max_width(float w) {
  _icon_max_width = std::max(0.0f, w);
  update_minimum_size();
}

// Measured with the "normal" box in local coordinates, so the clip width does not change with the
// button's state.
Rect2 Button::content_area() const {
  Rect2 r(Vec2(0.0f), size());
  StyleBoxRef box = theme_stylebox("normal");
  return box ? box->content_rect(r) : r;
}

// The width stays 0 unless text is clipped. When clipping, it is what lead and icon leave over: an
// area of 100 with a 16 wide icon at the left and separation 4 gives 80. A centred icon takes
// nothing off, as in draw.
const TextLayout& Button::text_layout() const {
  FontRef font = theme_font();
  float fs = theme_font_size();
  float width = 0;
  if (_clip_text) {
    Rect2 area = content_area();
    float sep = theme_constant("h_separation");
    Vec2 lead = lead_size();
    Vec2 icon = icon_size();
    width = area.size.x - lead.x - (lead.x > 0 ? sep : 0) -
            (icon.x > 0 && _icon_align != IconAlignment::CENTER ? icon.x + sep : 0);
    // At least 1, since 0 is the value used for unclipped text.
    width = std::max(width, 1.0f);
  }
  // Font, size and width are compared on each call because the theme or the content area can
  // change without a setter here clearing the flag.
  if (!_layout_valid || _layout_font != font.get() || _layout_size != fs ||
      _layout_width != width) {
    TextLayoutParams p;
    p.font = font.get();
    p.size = fs;
    p.width = width;
    p.ellipsis = _clip_text;
    _layout.build(p, displayed_text());
    _layout_valid = true;
    _layout_font = font.get();
    _layout_size = fs;
    _layout_width = width;
  }
  return _layout;
}

// Text, icon and lead sit side by side, with a separation only between parts that exist. Text of
// 50x20 with a 16x16 icon and separation 4 needs 70x20 plus the box margins.
Vec2 Button::minimum_size() const {
  StyleBoxRef box = theme_stylebox("normal");
  Vec2 margins = box ? box->minimum_size() : Vec2(0.0f);
  float sep = theme_constant("h_separation");
  Vec2 inner(0.0f);
  bool has_text = !displayed_text().empty();
  if (has_text) {
    FontRef font = theme_font();
    float fs = theme_font_size();
    float h = font ? font->height(fs) : fs;
    float w = 0;
    // Unclipped layout does not depend on the current size, so it can be measured here. Clipped
    // text asks only for the width of the ellipsis, which lets the button shrink below its text.
    if (!_clip_text) {
      w = text_layout().max_line_width();
    } else if (font) {
      w = font->string_width("\u2026", fs);
    }
    inner = Vec2(w, h);
  }
  Vec2 icon = icon_size();
  if (icon.x > 0) {
    inner.x += icon.x + (has_text ? sep : 0);
    inner.y = std::max(inner.y, icon.y);
  }
  Vec2 lead = lead_size();
  if (lead.x > 0) {
    inner.x += lead.x + (has_text || icon.x > 0 ? sep : 0);
    inner.y = std::max(inner.y, lead.y);
  }
  return Vec2(std::ceil(inner.x), std::ceil(inner.y)) + margins;
}

void Button::resized_hook() {
  if (_clip_text) _layout_valid = false;
}

void Button::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  // A flat button hides its box only in the normal state. The box still supplies the content
  // rectangle below, so hiding it does not move the text.
  bool show_box = !_flat || draw_mode() != DrawMode::NORMAL;
  StyleBoxRef box = state_style();
  if (box && show_box) box->draw(canvas, r);
  Rect2 area = box ? box->content_rect(r) : r;
  float sep = theme_constant("h_separation");

  Vec2 lead = lead_size();
  if (lead.x > 0) {
    draw_lead(canvas,
              Rect2(area.left(), area.top() + (area.size.y - lead.y) * 0.5f, lead.x, lead.y));
    // A negative growth moves the left edge inward, past the lead and one separation, so icon and
    // text start after it.
    area = area.grown_sides(-(lead.x + sep), 0, 0, 0);
  }
  Vec2 icon = icon_size();
  const std::string& shown = displayed_text();
  if (icon.x > 0) {
    Color tint = theme_color(disabled() ? "icon_disabled_color" : "icon_color");
    // Rounded to a whole unit so the icon does not land between two.
    float y = std::round(area.top() + (area.size.y - icon.y) * 0.5f);
    float x = area.left();
    if (_icon_align == IconAlignment::CENTER && shown.empty())
      x = std::round(area.left() + (area.size.x - icon.x) * 0.5f);
    else if (_icon_align == IconAlignment::RIGHT)
      x = area.right() - icon.x;
    canvas.draw_texture_rect(_icon, Rect2(x, y, icon.x, icon.y), tint);
    if (_icon_align == IconAlignment::LEFT) area = area.grown_sides(-(icon.x + sep), 0, 0, 0);
    if (_icon_align == IconAlignment::RIGHT) area = area.grown_sides(0, 0, -(icon.x + sep), 0);
  }
  if (!shown.empty()) {
    text_layout().draw(canvas, area, _align, VAlign::CENTER, theme_color(state_color_name()),
                       theme_constant("outline_size"), theme_color("font_outline_color"));
  }
}

void Button::draw_over(Canvas& canvas) {
  if (!has_focus()) return;
  if (StyleBoxRef focus = theme_stylebox("focus")) focus->draw(canvas, global_rect());
}

}  // namespace velmor::ui
