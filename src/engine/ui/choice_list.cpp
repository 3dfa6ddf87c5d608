/*
 * Measures, draws and handles input for a popup of equally tall rows. item_at() and draw() both
 * rely on row_height() and the panel's content rectangle, so the row under the pointer is the row
 * on screen. Pointer motion and the arrow keys move the same _highlight, and a left release or the
 * accept action ends in pick().
 */
#include "engine/ui/choice_list.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_actions.h"

namespace velmor::ui {

ChoiceList::ChoiceList(std::string name) : Popup(std::move(name)) {
  set_focus_mode(FocusMode::ALL);
}

void ChoiceList::add_item(std::string text, TextureRef icon) {
  _items.push_back({std::move(text), std::move(icon)});
  update_minimum_size();
}

void ChoiceList::set_item_text(int index, std::string text) {
  if (index < 0 || index >= item_count()) return;
  _items[static_cast<size_t>(index)].text = std::move(text);
  update_minimum_size();
  queue_redraw();
}

void ChoiceList::clear_items() {
  _items.clear();
  // The old index could point past the items added next.
  _highlight = -1;
  update_minimum_size();
}

std::string ChoiceList::item_display_text(int index) const {
  // at() throws for a bad index, unlike the setters, which ignore one.
  const std::string& text = _items.at(index).text;
  // A drop-down that shows its items untranslated (language names) keeps its list so.
  const Control* owner = parent_control();
  bool translate = auto_translate() && (!owner || owner->auto_translate());
  return translate ? atr(text) : text;
}

void ChoiceList::set_icon_max_width(float w) {
  _icon_max_width = std::max(0.0f, w);
  update_minimum_size();
}

// Scales both axes by one factor and never enlarges: a 64x32 icon under a limit of 16 becomes
// 16x8. A missing icon yields zero, which the callers read as no icon and no separation.
Vec2 ChoiceList::icon_draw_size(const TextureRef& icon) const {
  if (!icon || !icon->valid()) return Vec2(0.0f);
  Vec2 s(static_cast<float>(icon->width), static_cast<float>(icon->height));
  if (_icon_max_width > 0 && s.x > _icon_max_width) s *= _icon_max_width / s.x;
  return s;
}

void ChoiceList::set_highlighted(int index) {
  _highlight = index >= 0 && index < item_count() ? index : -1;
  queue_redraw();
}

// One height serves all rows, set by the font or the tallest icon, so item_at() can find a row by
// division.
float ChoiceList::row_height() const {
  FontRef font = theme_font();
  float fs = theme_font_size();
  StyleBoxRef hover = theme_stylebox("hover");
  float pad = hover ? hover->minimum_size().y : 6;
  float h = font ? font->height(fs) : fs;
  for (const Item& item : _items) h = std::max(h, icon_draw_size(item.icon).y);
  return std::ceil(h + pad);
}

Vec2 ChoiceList::minimum_size() const {
  FontRef font = theme_font();
  float fs = theme_font_size();
  StyleBoxRef hover = theme_stylebox("hover");
  float pad = hover ? hover->minimum_size().x : 12;
  float sep = theme_constant("h_separation");
  float w = 0;
  for (int i = 0; i < item_count(); ++i) {
    float iw = icon_draw_size(_items[i].icon).x;
    float tw = font ? font->string_width(item_display_text(i), fs) : 0;
    w = std::max(w, tw + (iw > 0 ? iw + sep : 0));
  }
  StyleBoxRef panel = theme_stylebox("panel");
  Vec2 m = panel ? panel->minimum_size() : Vec2(0.0f);
  // An empty list still keeps the padding and panel width, but its rows add no height.
  return Vec2(std::ceil(w + pad), row_height() * static_cast<float>(_items.size())) + m;
}

int ChoiceList::item_at(Vec2 local) const {
  StyleBoxRef panel = theme_stylebox("panel");
  Rect2 inner = panel ? panel->content_rect(Rect2(Vec2(0.0f), size())) : Rect2(Vec2(0.0f), size());
  // Must come before the division: the cast truncates towards zero, so a point just above the
  // first row would otherwise count as row 0.
  if (!inner.contains(local)) return -1;
  // With rows 24 high, a point 50 below the top gives 2.08, so row 2.
  int i = static_cast<int>((local.y - inner.top()) / row_height());
  return i >= 0 && i < item_count() ? i : -1;
}

// A miss arrives as -1 and leaves the list open. Closing comes before the signal, so handlers run
// with the list already closed.
void ChoiceList::pick(int index) {
  if (index < 0 || index >= item_count()) return;
  close();
  item_chosen.emit(index);
}

void ChoiceList::gui_input(const InputEvent& e) {
  if (e.type == InputEventType::MOUSE_MOTION) {
    int i = item_at(e.position);
    // Motion within one row asks for no redraw.
    if (i != _highlight) set_highlighted(i);
    accept_event();
  } else if (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
    // The choice is made on release; the press is only consumed.
    if (!e.pressed) pick(item_at(e.position));
    accept_event();
  } else if (e.type == InputEventType::KEY && e.pressed) {
    if (is_action_pressed(e, UiAction::DOWN)) {
      // The highlight stops at the ends instead of wrapping. From -1, Down and Up both reach row
      // 0; in an empty list it stays -1.
      set_highlighted(std::min(item_count() - 1, _highlight + 1));
      accept_event();
    } else if (is_action_pressed(e, UiAction::UP)) {
      set_highlighted(std::max(0, _highlight - 1));
      accept_event();
    } else if (is_action_pressed(e, UiAction::ACCEPT)) {
      pick(_highlight);
      accept_event();
    }
  }
}

void ChoiceList::draw(Canvas& canvas) {
  Popup::draw(canvas);
  Rect2 r = global_rect();
  StyleBoxRef panel = theme_stylebox("panel");
  Rect2 inner = panel ? panel->content_rect(r) : r;
  StyleBoxRef hover = theme_stylebox("hover");
  FontRef font = theme_font();
  float fs = theme_font_size();
  float rh = row_height();
  Color color = theme_color("font_color");
  for (int i = 0; i < item_count(); ++i) {
    Rect2 row(inner.left(), inner.top() + rh * i, inner.size.x, rh);
    if (i == _highlight && hover) hover->draw(canvas, row);
    float x = row.left() + (hover ? hover->margin(SIDE_LEFT) : 6);
    if (Vec2 is = icon_draw_size(_items[i].icon); is.x > 0) {
      canvas.draw_texture_rect(_items[i].icon,
                               Rect2(x, std::round(row.top() + (rh - is.y) * 0.5f), is.x, is.y));
      x += is.x + theme_constant("h_separation");
    }
    // Without a font the highlight and icons are still drawn.
    if (!font) continue;
    float base = std::round(row.top() + (rh - font->height(fs)) * 0.5f + font->ascent(fs));
    font->draw_string(canvas, Vec2(x, base), item_display_text(i), fs, color);
  }
}

}  // namespace velmor::ui
