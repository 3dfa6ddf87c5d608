/*
 * Fits button captions to the width they are given. Styling, resizing and a change of language all
 * lead to fit(), which picks margin, type size and wrapping from the stored look, so the button
 * can return to that look when it widens. Wrapped text is laid out in advance, and both
 * minimum_size() and draw() use that layout. The grid works one level up, lowering its column
 * count by the buttons' least widths before it places them.
 */
#include "presentation/atelier/editor_fit_button.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/style_box.h"
#include "engine/ui/style_box_flat.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

EditorFitButton::EditorFitButton(std::string text, std::string name)
    : Button(std::move(text), std::move(name)) {
  set_clip_text(true);
}

void EditorFitButton::style(const std::string& kind, float font_size, float min_height,
                            float side_margin, bool hold_height) {
  _hold_height = hold_height;
  _kind = kind;
  _font = font_size;
  _height = min_height;
  _margin = side_margin;
  // No real type size equals -1, so the next fit() applies the kit style even when the numbers
  // match the old ones.
  _shown_font = _shown_margin = -1;
  // The kit only ever raises a button's minimum height; a restyle may lower it.
  set_custom_minimum_size(Vec2(custom_minimum_size().x, 0));
  fit();
}

// The least values are capped by the styled ones, for a button already styled smaller. A caption
// 80.4 wide at the least type needs 81 + 2 * 8 = 97.
float EditorFitButton::least_width() const {
  FontRef font = theme_font();
  float text = font ? font->string_width(displayed_text(), std::min(LEAST_FONT, _font)) : 0;
  return std::ceil(text) + 2 * std::min(LEAST_MARGIN, _margin);
}

void EditorFitButton::resized_hook() {
  Button::resized_hook();
  fit();
}

void EditorFitButton::translation_changed_hook() {
  Button::translation_changed_hook();
  fit();
}

// Starts from the styled look each time, not from the last result. Styled at type 14 and margin
// 12, on a width of 100, a caption of 80 needs 104, so the margin drops to 10 and it fits. A
// caption of 90 takes margin 8 and still needs 106, so the type becomes floor(14 * 84 / 90) = 13.
void EditorFitButton::fit() {
  float margin = _margin, font = _font;
  bool wrap = false;
  FontRef face = theme_font();
  const float width = size().x;
  if (face && width > 0 && !displayed_text().empty()) {
    const float text = std::ceil(face->string_width(displayed_text(), _font));
    if (text + 2 * _margin > width) {
      margin = std::max(std::min(LEAST_MARGIN, _margin), std::floor((width - text) / 2));
      if (text + 2 * margin > width) {
        font = std::floor(_font * (width - 2 * margin) / std::max(1.0f, text));
        font = std::clamp(font, std::min(LEAST_FONT, _font), _font);
        // Measured again at the reduced size, because the clamp may have stopped the type above
        // what the width allows. If it still overflows, the styled type returns and the caption
        // wraps.
        wrap = std::ceil(face->string_width(displayed_text(), font)) + 2 * margin > width;
        if (wrap) font = _font;
      }
    }
  }
  if (font != _shown_font || margin != _shown_margin) {
    _shown_font = font;
    _shown_margin = margin;
    Toy::style_button(*this, _kind, font, _height, margin);
    // Runs only straight after style_button, since it subtracts from the margins it finds;
    // repeating it alone would shrink them again.
    if (_hold_height) keep_to_height(font);
  }
  const bool was = _wrap;
  const int lines = _lines.line_count();
  _wrap = wrap;
  if (_wrap) build_wrapped();
  // Asks for a new minimum size only when the wrapping or the line count changed. A resize leads
  // back to fit(), so asking each time could keep the layout going round.
  if (was != _wrap || (_wrap && lines != _lines.line_count())) update_minimum_size();
}

void EditorFitButton::keep_to_height(float font) {
  // The kit's boxes keep 30 px above and below the text; a shorter button (a compact header)
  // takes the difference from both, keeping the 4 px the text drops when pressed.
  FontRef face = theme_font();
  const float room = _height - std::ceil(face ? face->height(font) : font);
  // With a height of 34 and a face 18 high, room is 16 and short_by is -14: the top margin loses
  // 5.6 and the bottom 8.4, neither going below 2.
  const float short_by = std::min(0.0f, room - 30);
  if (short_by >= 0) return;
  for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
    auto* box = dynamic_cast<StyleBoxFlat*>(theme_stylebox(state).get());
    if (!box) continue;
    box->set_content_margin(
        SIDE_TOP, std::max(2.0f, box->content_margin_setting(SIDE_TOP) + 0.4f * short_by));
    box->set_content_margin(
        SIDE_BOTTOM, std::max(2.0f, box->content_margin_setting(SIDE_BOTTOM) + 0.6f * short_by));
  }
}

// Must follow the styling in fit(), because it reads the font size and content area that the
// styling sets.
void EditorFitButton::build_wrapped() {
  FontRef face = theme_font();
  TextLayoutParams p;
  p.font = face.get();
  p.size = theme_font_size();
  p.width = std::max(1.0f, content_area().size.x);
  p.wrap = AutowrapMode::WORD_SMART;
  p.ellipsis = true;
  p.max_lines = MAX_LINES;
  _lines.build(p, displayed_text());
}

// Only a wrapped caption raises the height, to its laid-out lines plus the box's own frame and 4
// px.
Vec2 EditorFitButton::minimum_size() const {
  Vec2 m = Button::minimum_size();
  if (!_wrap) return m;
  StyleBoxRef box = theme_stylebox("normal");
  const float frame = box ? box->minimum_size().y : 0;
  m.y = std::max(m.y, std::ceil(_lines.size().y + frame + 4));
  return m;
}

// The wrapped case paints the state's box and the prepared lines itself, in place of the base
// button's drawing.
void EditorFitButton::draw(Canvas& canvas) {
  if (!_wrap) {
    Button::draw(canvas);
    return;
  }
  Rect2 r = global_rect();
  StyleBoxRef box = state_style();
  if (box) box->draw(canvas, r);
  Rect2 area = box ? box->content_rect(r) : r;
  _lines.draw(canvas, area, text_alignment(), VAlign::CENTER, theme_color(state_color_name()),
              theme_constant("outline_size"), theme_color("font_outline_color"));
}

EditorButtonGrid::EditorButtonGrid(std::string name, int max_columns)
    : GridContainer(std::move(name)), _max_columns(std::max(1, max_columns)) {
  set_columns(_max_columns);
}

// Reports the widest visible child instead of the sum of the columns; with the full sum a parent
// could not shrink the grid enough for sort_children() to drop one.
Vec2 EditorButtonGrid::minimum_size() const {
  Vec2 m = GridContainer::minimum_size();
  float widest = 0;
  for (Node* child : children())
    if (auto* c = dynamic_cast<Control*>(child); c && c->is_visible())
      widest = std::max(widest, c->combined_minimum_size().x);
  m.x = widest;
  return m;
}

// The count starts from the maximum on each pass, so columns come back when there is room. With
// width 300, gap 8 and a need of 97, three columns give 94.7 each, too narrow, and two give 146.
void EditorButtonGrid::sort_children() {
  float need = 0;
  for (Node* child : children())
    if (auto* b = dynamic_cast<EditorFitButton*>(child); b && b->is_visible())
      need = std::max(need, b->least_width());
  const float gap = theme_constant("h_separation");
  int columns = _max_columns;
  while (columns > 1 &&
         (size().x - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns) < need)
    --columns;
  if (columns != this->columns()) set_columns(columns);
  GridContainer::sort_children();
}

}  // namespace velmor
