#pragma once
#include "engine/ui/check_box.h"

namespace velmor::ui {

// A two-state button drawn as a sliding switch before its text: the theme's "checked" /
// "unchecked" icons, or a drawn track and knob.
class ToggleSwitch : public CheckBox {
 public:
  explicit ToggleSwitch(std::string text = "", std::string name = "ToggleSwitch");
  std::string theme_type() const override { return "ToggleSwitch"; }

 protected:
  Vec2 lead_size() const override;
  void draw_lead(Canvas& canvas, const Rect2& area) override;
};

}  // namespace velmor::ui
