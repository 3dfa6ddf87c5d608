#pragma once
#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"

namespace velmor::ui {

// A drop-down list: shows the selected item and opens the list of items below itself when
// pressed; picking one selects it and emits `item_selected`.
class DropDown : public Button {
 public:
  explicit DropDown(std::string name = "DropDown");

  void add_item(std::string text, TextureRef icon = nullptr);
  void clear();
  // Renames an item (and the shown text when it is the chosen one).
  void set_item_text(int index, std::string text);
  int item_count() const { return _menu->item_count(); }
  const std::string& item_text(int index) const { return _menu->item_text(index); }
  // Item icons (and the button's) wider than this are drawn scaled down (0: no limit).
  void set_icon_max_width(float w);
  // -1 for none; emits nothing.
  void select(int index);
  int selected() const { return _selected; }
  ChoiceList* menu() const { return _menu; }
  void show_menu();
  // Whether the drop-down is at least as wide as its longest item (the default); when not, it
  // takes the width its container gives (with clip text, a long item then ends in "…").
  void set_fit_to_longest_item(bool on);
  bool fit_to_longest_item() const { return _fit_longest; }

  std::string theme_type() const override { return "DropDown"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;

  Signal<int> item_selected;

 private:
  ChoiceList* _menu = nullptr;
  int _selected = -1;
  bool _fit_longest = true;
};

}  // namespace velmor::ui
