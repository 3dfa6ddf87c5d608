/*
 * Turns the live control tree into JSON for a test page. GameProbe::read walks the tree below the
 * UI root depth first, gathering visible texts and buttons into one array and popups into another,
 * then adds the screen, cover count and home state. Rectangles pass through the root's to_window,
 * so they are in window pixels. Nothing in the walk presses or changes a control.
 */
#include "game_probe.h"

#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"
#include "engine/ui/ui_root.h"
#include "main_covers.h"
#include "main_game_scene.h"
#include "presentation/ui/game_ui.h"

namespace velmor {

namespace {

// An open list draws its items itself: each is reported as a button over its row.
void add_items(const ui::ChoiceList& list, const ui::UiRoot& root, Json& out) {
  // Row positions are found by asking the list itself: for each item, every whole y down the
  // middle is tested with item_at. An item answering for y from 24 to 47 gets top 24 and bottom
  // 48, so a height of 24.
  ui::Rect2 rect = list.global_rect();
  for (int i = 0; i < list.item_count(); ++i) {
    float top = -1, bottom = -1;
    for (float y = 0; y < rect.size.y; y += 1.0f) {
      if (list.item_at(ui::Vec2(rect.size.x / 2, y)) != i) continue;
      if (top < 0) top = y;
      bottom = y + 1.0f;
    }
    // No tested point belongs to this item, as when it lies outside the part of the list on show,
    // so there is nothing to press and it is left out.
    if (top < 0) continue;
    ui::Vec2 at = root.to_window(rect.position + ui::Vec2(0.0f, top));
    ui::Vec2 size = root.to_window(ui::Vec2(rect.size.x, bottom - top));
    out.push_back({{"text", list.item_display_text(i)},
                   {"button", true},
                   {"name", list.name()},
                   {"x", at.x},
                   {"y", at.y},
                   {"w", size.x},
                   {"h", size.y}});
  }
}

void collect(const Node& node, const ui::UiRoot& root, Json& out, Json& popups) {
  for (Node* child : node.children()) {
    auto* control = dynamic_cast<ui::Control*>(child);
    // Skips the whole subtree of a hidden control. A node that is not a control has no visibility
    // to test here, so the walk still goes through it.
    if (control && !control->is_visible_in_tree()) continue;
    if (auto* popup = dynamic_cast<ui::Popup*>(child)) {
      ui::Rect2 rect = popup->global_rect();
      ui::Vec2 at = root.to_window(rect.position), size = root.to_window(rect.size);
      // The popup goes in its own array and the walk carries on, so its labels and buttons also
      // appear among the texts.
      popups.push_back(
          {{"name", popup->name()}, {"x", at.x}, {"y", at.y}, {"w", size.x}, {"h", size.y}});
    }
    std::string text;
    bool button = false;
    if (auto* label = dynamic_cast<ui::Label*>(child)) {
      text = label->displayed_text();
    } else if (auto* pressable = dynamic_cast<ui::Button*>(child)) {
      text = pressable->displayed_text();
      button = true;
    }
    // An empty label is dropped, but a button without text is kept, since it can still be pressed
    // and found by its name.
    if (control && (!text.empty() || button)) {
      ui::Rect2 rect = control->global_rect();
      ui::Vec2 at = root.to_window(rect.position), size = root.to_window(rect.size);
      out.push_back({{"text", text},
                     {"button", button},
                     {"name", control->name()},
                     {"x", at.x},
                     {"y", at.y},
                     {"w", size.x},
                     {"h", size.y}});
    }
    if (auto* list = dynamic_cast<ui::ChoiceList*>(child); list && control->is_visible_in_tree()) {
      add_items(*list, root, out);
    }
    collect(*child, root, out, popups);
  }
}

}  // namespace

Json GameProbe::read(GameScene& scene) {
  Json texts = Json::array(), popups = Json::array();
  // The root serves twice, as the start of the walk and as the converter to window pixels; it is
  // not reported itself, only what lies below it.
  collect(scene.ui_root(), scene.ui_root(), texts, popups);
  return {{"screen", scene.game_ui().screen},
          {"covers", scene.covers().open_count()},
          {"home_drawn", scene.home_drawn()},
          {"texts", std::move(texts)},
          {"popups", std::move(popups)}};
}

}  // namespace velmor
