/*
 * Shapes translated text into lines and keeps the result, so that measuring and drawing share one
 * layout. Setters that affect the lines clear the validity flags and ask for a new minimum size;
 * the next reader then rebuilds through displayed_text and text_layout. Alignment is applied while
 * drawing, so changing it costs a redraw but no layout.
 */
#include "engine/ui/label.h"

#include <cmath>

namespace velmor::ui {

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
  set_mouse_filter(MouseFilter::IGNORE);
  set_v_size_flags(SIZE_SHRINK_CENTER);
}

void Label::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  // Both caches hang on the text: clearing just the layout would lay out the old translation
  // again.
  _shown_valid = _layout_valid = false;
  update_minimum_size();
}

const std::string& Label::displayed_text() const {
  if (!_shown_valid) {
    _shown = atr(_text);
    _shown_valid = true;
  }
  return _shown;
}

void Label::translation_changed_hook() {
  _shown_valid = _layout_valid = false;
  update_minimum_size();
}

void Label::set_autowrap(AutowrapMode mode) {
  _wrap = mode;
  _layout_valid = false;
  update_minimum_size();
}
void Label::set_ellipsis(bool on) {
  _ellipsis = on;
  _layout_valid = false;
  update_minimum_size();
}
void Label::set_max_lines(int n) {
  _max_lines = n;
  _layout_valid = false;
  update_minimum_size();
}
void Label::set_horizontal_alignment(HAlign a) {
  _halign = a;
  queue_redraw();
}
void Label::set_vertical_alignment(VAlign a) {
  _valign = a;
  queue_redraw();
}

float Label::content_width() const {
  StyleBoxRef box = theme_stylebox("normal");
  float margins = box ? box->minimum_size().x : 0;
  return std::max(0.0f, size().x - margins);
}

void Label::relayout_if_needed(float width) const {
  FontRef font = theme_font();
  float fs = theme_font_size();
  // The theme's font and size have no setter here, so they are compared on every call; a theme
  // change is picked up at the next read.
  if (_layout_valid && _layout_font == font.get() && _layout_size == fs && _layout_width == width) return;
  TextLayoutParams p;
  p.font = font.get();
  p.size = fs;
  p.width = width;
  p.wrap = _wrap;
  p.ellipsis = _ellipsis;
  p.max_lines = _max_lines;
  _layout.build(p, displayed_text());
  _layout_font = font.get();
  _layout_size = fs;
  _layout_width = width;
  _layout_valid = true;
}

const TextLayout& Label::text_layout() const {
  bool sized = _wrap != AutowrapMode::OFF || _ellipsis;
  // Text that neither wraps nor is cut is keyed on width 0, so resizing keeps its layout.
  relayout_if_needed(sized ? content_width() : 0);
  return _layout;
}

Vec2 Label::minimum_size() const {
  StyleBoxRef box = theme_stylebox("normal");
  Vec2 margins = box ? box->minimum_size() : Vec2(0.0f);
  const TextLayout& layout = text_layout();
  float line_spacing = theme_constant("line_spacing");
  // At least one line is counted, or an empty layout would add minus one gap. Three lines of 20
  // with a spacing of 4 give 3 * 20 + 2 * 4 = 68.
  int lines = std::max(1, layout.line_count());
  float h = layout.line_height() * lines + line_spacing * (lines - 1);
  float w;
  if (_wrap != AutowrapMode::OFF) {
    w = 1;  // wraps to whatever width it gets
  } else if (_ellipsis) {
    // Cut text may shrink until just the ellipsis is left.
    FontRef font = theme_font();
    w = font ? font->string_width("\u2026", theme_font_size()) : 0;
  } else {
    w = layout.max_line_width();
  }
  return Vec2(std::ceil(w), std::ceil(h)) + margins;
}

void Label::resized_hook() {
  if (_wrap == AutowrapMode::OFF && !_ellipsis) return;
  // The line count follows the width; a change of height asks the containers again.
  float before = _layout.line_count();
  // This rebuilds _layout in place, so the old count has to be read first.
  text_layout();
  if (_layout.line_count() != before) update_minimum_size();
}

void Label::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  StyleBoxRef box = theme_stylebox("normal");
  if (box) box->draw(canvas, r);
  Rect2 inner = box ? box->content_rect(r) : r;
  const TextLayout& layout = text_layout();
  layout.draw(canvas, inner, _halign, _valign, theme_color("font_color"),
              theme_constant("outline_size"), theme_color("font_outline_color"),
              theme_constant("line_spacing"));
}

}  // namespace velmor::ui
