#pragma once
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace velmor::ui {

// The hover hint the root shows after the pointer rests on a control with a tooltip text.
class Tooltip : public Control {
 public:
  Tooltip();
  void set_text(const std::string& text);
  const std::string& text() const { return _text; }
  // Shows near `at`, kept inside a canvas of the given size.
  void show_at(Vec2 at, Vec2 canvas);

  std::string theme_type() const override { return "Tooltip"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  std::string _text;
  TextLayout _layout;
};

}  // namespace velmor::ui
