#pragma once
#include <string>

#include "engine/ui/base_button.h"
#include "engine/ui/text_layout.h"

namespace velmor::ui {

enum class IconAlignment { LEFT, CENTER, RIGHT };

// A push (or toggle) button with a text and an optional icon, drawn with the style box and
// text colour of its current state ("normal", "hover", "pressed", "hover_pressed", "disabled")
// and the "focus" box on top while focused. The text is translated at display time.
class Button : public BaseButton {
 public:
  explicit Button(std::string text = "", std::string name = "Button");

  void set_text(std::string text);
  const std::string& text() const { return _text; }
  const std::string& displayed_text() const;
  void set_icon(TextureRef icon);
  const TextureRef& icon() const { return _icon; }
  void set_icon_alignment(IconAlignment a);
  // Icons wider than this are drawn scaled down, keeping their aspect (0: no limit).
  void set_icon_max_width(float w);
  void set_text_alignment(HAlign a);
  HAlign text_alignment() const { return _align; }
  // Cut the text with "…" when it does not fit (the minimum width then ignores the text).
  void set_clip_text(bool on);
  bool clip_text() const { return _clip_text; }
  // No box unless hovered or pressed.
  void set_flat(bool on);

  // The laid-out text line at the current width.
  const TextLayout& text_layout() const;

  std::string theme_type() const override { return "Button"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;
  // The "focus" box, over the content.
  void draw_over(Canvas& canvas) override;
  void translation_changed_hook() override;
  void resized_hook() override;

 protected:
  // Names of the current state's style box and text colour.
  std::string state_style_name() const;
  std::string state_color_name() const;
  // The style box of the current state, falling back to "normal".
  StyleBoxRef state_style() const;
  // Room a subclass keeps for its own drawing at the left of the content (check marks).
  virtual Vec2 lead_size() const { return Vec2(0.0f); }
  virtual void draw_lead(Canvas& /*canvas*/, const Rect2& /*area*/) {}
  Rect2 content_area() const;

 private:
  // The size the icon is drawn at.
  Vec2 icon_size() const;

  std::string _text;
  TextureRef _icon;
  IconAlignment _icon_align = IconAlignment::LEFT;
  float _icon_max_width = 0;
  HAlign _align = HAlign::CENTER;
  bool _clip_text = false;
  bool _flat = false;
  mutable std::string _shown;
  mutable bool _shown_valid = false;
  mutable TextLayout _layout;
  mutable bool _layout_valid = false;
  mutable float _layout_width = -1;
  mutable const Font* _layout_font = nullptr;
  mutable float _layout_size = -1;
};

}  // namespace velmor::ui
