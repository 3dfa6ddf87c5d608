#pragma once
#include "engine/ui/button.h"

namespace velmor::ui {

// A toggle button with a check mark before its text. The mark is the theme's "checked" /
// "unchecked" icon, or a drawn box when the theme has none.
class CheckBox : public Button {
 public:
  explicit CheckBox(std::string text = "", std::string name = "CheckBox");
  std::string theme_type() const override { return "CheckBox"; }

 protected:
  Vec2 lead_size() const override;
  void draw_lead(Canvas& canvas, const Rect2& area) override;
  // The theme icon for the current state, or null.
  TextureRef state_icon() const;
};

}  // namespace velmor::ui
