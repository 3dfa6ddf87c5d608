#pragma once
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace velmor::ui {

// Text in the theme's font, translated at display time. With smart wrapping its minimum
// width is small and its height follows the lines at the width it is given; without, its
// minimum width is the text's width unless the text is cut with an ellipsis.
class Label : public Control {
 public:
  explicit Label(std::string text = "", std::string name = "Label");

  void set_text(std::string text);
  const std::string& text() const { return _text; }
  // The text as shown (translated when automatic translation is on).
  const std::string& displayed_text() const;
  void set_autowrap(AutowrapMode mode);
  AutowrapMode autowrap() const { return _wrap; }
  void set_ellipsis(bool on);
  bool ellipsis() const { return _ellipsis; }
  void set_max_lines(int n);
  void set_horizontal_alignment(HAlign a);
  void set_vertical_alignment(VAlign a);
  HAlign horizontal_alignment() const { return _halign; }
  VAlign vertical_alignment() const { return _valign; }

  // The laid-out lines at the current width.
  const TextLayout& text_layout() const;
  int line_count() const { return text_layout().line_count(); }

  std::string theme_type() const override { return "Label"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;
  void resized_hook() override;
  void translation_changed_hook() override;

 private:
  void relayout_if_needed(float width) const;
  float content_width() const;

  std::string _text;
  AutowrapMode _wrap = AutowrapMode::OFF;
  bool _ellipsis = false;
  int _max_lines = 0;
  HAlign _halign = HAlign::LEFT;
  VAlign _valign = VAlign::TOP;
  mutable std::string _shown;
  mutable bool _shown_valid = false;
  mutable TextLayout _layout;
  mutable const Font* _layout_font = nullptr;
  mutable float _layout_size = -1;
  mutable float _layout_width = -1;
  mutable bool _layout_valid = false;
};

}  // namespace velmor::ui
