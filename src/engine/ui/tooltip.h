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
  // Shows near `at`, kept inside a canvas of the given size with a margin all round.
  void show_at(Vec2 at, Vec2 canvas);
  // Shows the hint of the control at `owner` for a pointer at `pointer`: beside the pointer
  // inside the control's own box when it fits there (a wide row keeps room after its caption),
  // else under the control, or over it when the canvas has no room below; so it never covers
  // the control's neighbours in a row of its own, nor the control itself. The window's edges
  // keep a margin.
  void show_for(const Rect2& owner, Vec2 pointer, Vec2 canvas);
  // Where `show_for` puts a hint of size `tip`.
  static Vec2 place(Vec2 tip, const Rect2& owner, Vec2 pointer, Vec2 canvas);

  std::string theme_type() const override { return "Tooltip"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;

 private:
  void wrap(float width);
  void fit_width(float canvas_width);

  std::string _text;
  float _wrap_width = 0;
  TextLayout _layout;
};

}  // namespace velmor::ui
