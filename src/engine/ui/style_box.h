#pragma once
#include <memory>

#include "engine/ui/canvas.h"

namespace velmor::ui {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner {
  CORNER_TOP_LEFT = 0,
  CORNER_TOP_RIGHT = 1,
  CORNER_BOTTOM_RIGHT = 2,
  CORNER_BOTTOM_LEFT = 3
};

// The box a control draws behind its content. This base draws nothing; it only keeps content
// margins, so it doubles as the empty style.
class StyleBox {
 public:
  virtual ~StyleBox() = default;

  // Negative means "the box's own default" (a flat box uses its border width).
  void set_content_margin(Side side, float value) { _content_margin[side] = value; }
  void set_content_margin_all(float value);
  float content_margin_setting(Side side) const { return _content_margin[side]; }
  virtual float margin(Side side) const;

  Vec2 minimum_size() const;
  // The rectangle left for content inside a control of this rectangle.
  Rect2 content_rect(const Rect2& rect) const;

  virtual void draw(Canvas& /*canvas*/, const Rect2& /*rect*/) const {}
  virtual std::shared_ptr<StyleBox> duplicate() const { return std::make_shared<StyleBox>(*this); }

 protected:
  float _content_margin[4] = {-1, -1, -1, -1};
};

using StyleBoxRef = std::shared_ptr<StyleBox>;

}  // namespace velmor::ui
