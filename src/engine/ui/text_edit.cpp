/*
 * Makes a wrapping field ask for the height of its visual lines, and ask again after a resize.
 */
#include "engine/ui/text_edit.h"

#include <cmath>

namespace velmor::ui {

Vec2 TextEdit::minimum_size() const {
  Vec2 base = LineEdit::minimum_size();
  if (!_wrap) return base;
  FontRef font = theme_font();
  float lh = font ? font->height(theme_font_size()) : theme_font_size();
  StyleBoxRef box = theme_stylebox("normal");
  float chrome = box ? box->minimum_size().y : 0.0f;
  // Three lines of 17.5 take 52.5, rounded up to 53, plus the box's own height.
  float needed = chrome + std::ceil(lh * static_cast<float>(visual_lines().size()));
  return Vec2(base.x, std::max(base.y, needed));
}

void TextEdit::resized_hook() {
  LineEdit::resized_hook();
  // The lines break at the new width.
  if (_wrap) update_minimum_size();
}

}  // namespace velmor::ui
