#pragma once
#include <string>
#include <vector>

#include "engine/ui/popup.h"

namespace velmor::ui {

// A list of items (text and optional icon) in a popup: a click (or Enter on the highlighted one)
// picks an item and closes the list; Up and Down move the highlight. Item texts are translated
// at display time unless this list or the control it belongs to has translation off.
class ChoiceList : public Popup {
 public:
  explicit ChoiceList(std::string name = "ChoiceList");

  void add_item(std::string text, TextureRef icon = nullptr);
  void clear_items();
  void set_item_text(int index, std::string text);
  int item_count() const { return static_cast<int>(_items.size()); }
  const std::string& item_text(int index) const { return _items.at(index).text; }
  const TextureRef& item_icon(int index) const { return _items.at(index).icon; }
  // The text as shown.
  std::string item_display_text(int index) const;
  // Icons wider than this are drawn scaled down (0: no limit).
  void set_icon_max_width(float w);
  // The size an icon is drawn at.
  Vec2 icon_draw_size(const TextureRef& icon) const;
  void set_highlighted(int index);
  int highlighted() const { return _highlight; }
  // The item under a point in control-local coordinates, or -1.
  int item_at(Vec2 local) const;
  float row_height() const;

  std::string theme_type() const override { return "ChoiceList"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(const InputEvent& event) override;
  void translation_changed_hook() override { update_minimum_size(); }

  Signal<int> item_chosen;

 private:
  struct Item {
    std::string text;
    TextureRef icon;
  };
  void pick(int index);

  std::vector<Item> _items;
  int _highlight = -1;
  float _icon_max_width = 0;
};

}  // namespace velmor::ui
