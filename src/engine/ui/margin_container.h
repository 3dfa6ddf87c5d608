#pragma once
#include "engine/ui/container.h"

namespace velmor::ui {

// Children fill the rectangle less the theme's margin_left/top/right/bottom constants.
class MarginContainer : public Container {
 public:
  explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
  // Shorthand for the four margin overrides.
  void set_margins(float left, float top, float right, float bottom);
  void set_margin_all(float m) { set_margins(m, m, m, m); }

  std::string theme_type() const override { return "MarginContainer"; }
  Vec2 minimum_size() const override;
  void sort_children() override;

 private:
  Rect2 inner() const;
};

}  // namespace velmor::ui
