#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

// Draws its "panel" style box and places the children in the box's content rectangle.
class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = "PanelContainer");

  std::string theme_type() const override { return "PanelContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;
  void draw(Canvas& canvas) override;
};

}  // namespace velmor::ui
