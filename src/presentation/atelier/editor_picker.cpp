/*
 * Extends the engine's drop-down with a list of ids that runs parallel to its items. The two stay
 * in step only while items are added and cleared through add_item_with_id() and clear_items(). The
 * constructor widens the right margin and draw() puts the arrow in that extra room.
 */
#include "presentation/atelier/editor_picker.h"

#include "engine/ui/canvas.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {
constexpr float ARROW_ROOM = 22;
}

EditorPicker::EditorPicker(std::string name, float font_size) : DropDown(std::move(name)) {
  Toy::style_button(*this, "soft", font_size, 44, 12);
  set_clip_text(true);
  set_h_size_flags(SIZE_EXPAND_FILL);
  // The arrow keeps room of its own at the right edge.
  for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) {
    // The copy is widened instead of the box itself, which other controls may share. This must
    // follow style_button(), whose boxes it reads.
    if (StyleBoxRef box = theme_stylebox(state)) {
      auto copy = box->duplicate();
      copy->set_content_margin(SIDE_RIGHT, copy->margin(SIDE_RIGHT) + ARROW_ROOM);
      add_theme_stylebox_override(state, copy);
    }
  }
}

void EditorPicker::add_item_with_id(std::string text, int id) {
  add_item(std::move(text));
  _ids.push_back(id);
}

void EditorPicker::clear_items() {
  clear();
  _ids.clear();
}

int EditorPicker::id_at(int index) const {
  // -1 covers both no selection and a bad index, so an item given the id -1 cannot be told from
  // either.
  return index >= 0 && index < static_cast<int>(_ids.size()) ? _ids[static_cast<size_t>(index)]
                                                             : -1;
}

int EditorPicker::selected_id() const { return id_at(selected()); }

bool EditorPicker::select_id(int id) {
  for (size_t i = 0; i < _ids.size(); ++i) {
    if (_ids[i] == id) {
      select(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

Vec2 EditorPicker::minimum_size() const {
  // The height of a button; the width of its margins only, so the layout decides it.
  Vec2 m = Button::minimum_size();
  return Vec2(std::min(m.x, 60.0f), m.y);
}

void EditorPicker::draw(Canvas& canvas) {
  Button::draw(canvas);
  const Rect2 r = global_rect();
  StyleBoxRef box = state_style();
  // Takes off the room the constructor added, leaving the style's own margin. With an own margin
  // of 12 and a right edge at 200, the arrow centres on 200 - 12 - 11 + 2 = 179.
  const float margin = box ? box->margin(SIDE_RIGHT) - ARROW_ROOM : 0;
  const Vec2 c(r.right() - margin - ARROW_ROOM * 0.5f + 2, r.center().y);
  Vec2 tri[3] = {c + Vec2(-5, -3), c + Vec2(5, -3), c + Vec2(0, 3)};
  Color col = theme_color(state_color_name());
  Color cols[3] = {col, col, col};
  canvas.draw_polygon(tri, cols);
}

}  // namespace velmor
