#pragma once
#include "engine/ui/button.h"

namespace velmor {

// A button that holds a whole card: its children are laid out inside the content area of its
// "normal" box, as a panel lays out its content, and its minimum size is theirs plus that box's
// margins. Every child should ignore the pointer, so the whole card presses as one button.
class CardButton : public ui::Button {
 public:
  explicit CardButton(std::string name = "CardButton") : ui::Button("", std::move(name)) {}

  ui::Vec2 minimum_size() const override;
  void layout_children() override;
};

}  // namespace velmor
