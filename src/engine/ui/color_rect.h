/*
 * Fills the control's global rectangle with one stored colour. A new colour cannot change the
 * size, so set_color() asks for a redraw and no layout.
 */
#pragma once
#include "engine/ui/control.h"

namespace velmor::ui {

// A plain filled rectangle (tints, dividers, backdrops).
class ColorRect : public Control {
 public:
  explicit ColorRect(Color color = colors::WHITE, std::string name = "ColorRect")
      : Control(std::move(name)), _color(color) {}
  void set_color(Color c) {
    _color = c;
    queue_redraw();
  }
  Color color() const { return _color; }
  std::string theme_type() const override { return "ColorRect"; }
  void draw(Canvas& canvas) override { canvas.draw_rect(global_rect(), _color); }

 private:
  Color _color;
};

}  // namespace velmor::ui
