/*
 * Keeps a row of buttons within a given width by restyling them in steps, side margins first and
 * type size second, measuring the row again after each step. When the steps run out, shrink_row
 * restores the looks and reports false, and the caller can hand the row to stack_row. That moves
 * the children into a column and takes the row out of the tree, so shrinking has to come first.
 */
#include "presentation/result/game_ui_result_fit.h"

#include <algorithm>
#include <memory>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::result_fit {

using namespace velmor::ui;

bool shrink_row(HBoxContainer& row, const std::vector<Look>& looks, float width,
                const std::function<void(Button&)>& restyled) {
  auto fits = [&] { return row.combined_minimum_size().x <= width + 0.5f; };
  if (fits()) return true;
  std::vector<Button*> buttons;
  for (Node* child : row.children())
    if (auto* b = dynamic_cast<Button*>(child)) buttons.push_back(b);
  // Looks pair with buttons by position, so a count mismatch leaves the row untouched.
  if (buttons.size() != looks.size()) return false;
  auto restyle = [&](float margin, float font_drop) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Look& look = looks[i];
      // With a drop of 4, size 17 becomes 13; a look already at 12 stays at 12.
      float font = std::max(std::min(13.0f, look.font_size), look.font_size - font_drop);
      Toy::style_button(*buttons[i], look.kind, font, look.min_height,
                        std::min(margin, look.side_margin));
      if (restyled) restyled(*buttons[i]);
    }
  };
  for (float margin : {14.0f, 8.0f}) {
    restyle(margin, 0);
    if (fits()) return true;
  }
  for (float drop = 1; drop <= 4; ++drop) {
    restyle(8, drop);
    if (fits()) return true;
  }
  // The huge margin loses to each look's own in min(), which undoes the steps above.
  restyle(1e9f, 0);
  return false;
}

void stack_row(HBoxContainer& row, float separation) {
  auto* parent = dynamic_cast<Control*>(row.parent());
  if (!parent) return;
  std::string name = row.name();
  auto column = std::make_unique<VBoxContainer>(name + "Stacked");
  column->add_theme_constant_override("separation", separation);
  for (Node* child : row.children()) column->add_child(row.remove_child(child));
  VBoxContainer* placed = parent->add_child(std::move(column));
  parent->move_child(placed, static_cast<size_t>(row.index()));
  // The row may hold the pointer that is being pressed; it goes at the end of the frame.
  std::shared_ptr<Node> gone(parent->remove_child(&row).release());
  parent->call_deferred([gone] {});
  // Renamed last, once the row holding the same name has left the parent.
  placed->set_name(name);
}

}  // namespace velmor::result_fit
