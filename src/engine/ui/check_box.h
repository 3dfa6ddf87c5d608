#pragma once
#include "engine/ui/button.h"

namespace velmor::ui {

// A toggle button with a check mark before its text. The mark is the theme's "checked" /
// "unchecked" icon (or their "_disabled" variants), or a drawn rounded box when the theme has
// none. Without disabled variants a disabled mark is tinted by "icon_disabled_color".
class CheckBox : public Button {
 public:
  explicit CheckBox(std::string text = "", std::string name = "CheckBox");
  std::string theme_type() const override { return "CheckBox"; }

 protected:
  Vec2 lead_size() const override;
  void draw_lead(Canvas& canvas, const Rect2& area) override;
  // The theme icon for the current state, or null.
  TextureRef state_icon() const;
  // The tint of that icon in the current state.
  Color icon_tint() const;
};

}  // namespace velmor::ui
