#pragma once
#include "engine/ui/control.h"

namespace velmor::ui {

// Draws its "panel" style box; children are placed by their anchors.
class Panel : public Control {
 public:
  explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
  std::string theme_type() const override { return "Panel"; }
  void draw(Canvas& canvas) override {
    if (StyleBoxRef box = theme_stylebox("panel")) box->draw(canvas, global_rect());
  }
};

}  // namespace velmor::ui
