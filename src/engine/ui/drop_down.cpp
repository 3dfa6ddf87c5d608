#include "engine/ui/drop_down.h"

#include <cmath>

namespace velmor::ui {

namespace {
constexpr float ARROW_ROOM = 22;
}

DropDown::DropDown(std::string name) : Button("", std::move(name)) {
  set_text_alignment(HAlign::LEFT);
  set_action_mode(ActionMode::PRESS);
  _menu = make_child<ChoiceList>("Items");
  pressed.connect_forever([this] { show_menu(); });
  _menu->item_chosen.connect_forever([this](int i) {
    select(i);
    item_selected.emit(i);
  });
}

void DropDown::set_icon_max_width(float w) {
  _menu->set_icon_max_width(w);
  Button::set_icon_max_width(w);
}

void DropDown::add_item(std::string text, TextureRef icon) {
  _menu->add_item(std::move(text), std::move(icon));
  if (_selected < 0) select(0);
  update_minimum_size();
}

void DropDown::set_item_text(int index, std::string text) {
  _menu->set_item_text(index, std::move(text));
  if (index == _selected) set_text(item_text(index));
  update_minimum_size();
}

void DropDown::clear() {
  _menu->clear_items();
  select(-1);
}

void DropDown::select(int index) {
  _selected = index >= 0 && index < item_count() ? index : -1;
  set_text(_selected >= 0 ? item_text(_selected) : "");
  set_icon(_selected >= 0 ? _menu->item_icon(_selected) : nullptr);
}

void DropDown::show_menu() {
  if (item_count() == 0) return;
  Rect2 r = global_rect();
  _menu->set_highlighted(_selected);
  _menu->popup(Rect2(r.left(), r.bottom(), r.size.x, 0));
  _menu->grab_focus();
}

void DropDown::set_fit_to_longest_item(bool on) {
  _fit_longest = on;
  update_minimum_size();
}

Vec2 DropDown::minimum_size() const {
  Vec2 m = Button::minimum_size();
  if (!_fit_longest) return m + Vec2(ARROW_ROOM, 0);
  // Wide enough for the longest item, plus the arrow.
  FontRef font = theme_font();
  float fs = theme_font_size();
  float widest = 0;
  for (int i = 0; i < item_count(); ++i)
    if (font) widest = std::max(widest, font->string_width(_menu->item_display_text(i), fs));
  float shown = font ? font->string_width(displayed_text(), fs) : 0;
  m.x += std::ceil(std::max(0.0f, widest - shown)) + ARROW_ROOM;
  return m;
}

void DropDown::draw(Canvas& canvas) {
  Button::draw(canvas);
  Rect2 r = global_rect();
  StyleBoxRef box = state_style();
  float right = box ? r.right() - box->margin(SIDE_RIGHT) : r.right();
  Vec2 c(right - ARROW_ROOM * 0.5f + 4, r.center().y);
  Vec2 tri[3] = {c + Vec2(-5, -3), c + Vec2(5, -3), c + Vec2(0, 3)};
  Color col = theme_color(state_color_name());
  Color cols[3] = {col, col, col};
  canvas.draw_polygon(tri, cols);
}

}  // namespace velmor::ui
