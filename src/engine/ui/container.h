#pragma once
#include <vector>

#include "engine/ui/control.h"

namespace velmor::ui {

// A control that places its children itself, by their minimum sizes and size flags, instead
// of by their anchors. Lets pointer events pass to its parent by default.
class Container : public Control {
 public:
  explicit Container(std::string name = "Container");

  void layout_children() final { sort_children(); }
  virtual void sort_children() {}
  std::string theme_type() const override { return "Container"; }

  // Places a child in a cell: filling it, or at its minimum size at the start, centre or end,
  // per axis as its size flags say.
  static void fit_child_in_rect(Control& child, const Rect2& cell);
  // Visible children that take part in layout (top-level ones do not).
  std::vector<Control*> layout_children_list() const;

  // Shares `available` among items: every item gets at least its minimum, and the room left
  // goes to the expanding ones by their ratios (an expander whose share falls below its
  // minimum keeps its minimum and leaves the rest to the others).
  static std::vector<float> distribute(const std::vector<float>& mins,
                                       const std::vector<bool>& expand,
                                       const std::vector<float>& ratios, float available);
};

}  // namespace velmor::ui
