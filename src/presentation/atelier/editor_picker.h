#pragma once
#include <string>
#include <vector>

#include "engine/ui/drop_down.h"

namespace velmor {

// The atelier's drop-down picker: the kit's soft look, at least 44 px high, as wide as its
// place in the layout rather than its longest item (long texts end in an ellipsis), and an id
// carried by each item.
class EditorPicker : public ui::DropDown {
 public:
  explicit EditorPicker(std::string name, float font_size = 15);

  void add_item_with_id(std::string text, int id);
  void clear_items();
  // The chosen item's id, or -1.
  int selected_id() const;
  int id_at(int index) const;
  // The first item carrying `id` becomes the chosen one (no notification); false when none.
  bool select_id(int id);

  ui::Vec2 minimum_size() const override;
  // The arrow goes in the room kept for it, clear of a long item's text.
  void draw(ui::Canvas& canvas) override;

 private:
  std::vector<int> _ids;
};

}  // namespace velmor
