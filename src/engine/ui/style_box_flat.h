#pragma once
#include <vector>

#include "engine/ui/style_box.h"

namespace velmor::ui {

// The flat box: fill, per-corner radius, per-side border, drop shadow with blur and offset,
// content margins and expand margins (drawn outside the control's rectangle).
class StyleBoxFlat : public StyleBox {
 public:
  Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
  bool draw_center = true;
  Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
  float border_width[4] = {0, 0, 0, 0};   // by Side
  float corner_radius[4] = {0, 0, 0, 0};  // by Corner
  float expand_margin[4] = {0, 0, 0, 0};  // by Side
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0;
  Vec2 shadow_offset{0, 0};
  int corner_detail = 8;  // segments per rounded corner
  bool anti_aliased = true;

  void set_corner_radius_all(float r);
  void set_border_width_all(float w);
  void set_expand_margin_all(float m);

  float margin(Side side) const override;
  void draw(Canvas& canvas, const Rect2& rect) const override;
  std::shared_ptr<StyleBox> duplicate() const override {
    return std::make_shared<StyleBoxFlat>(*this);
  }

  // The rectangle actually drawn (expand margins applied), without the shadow.
  Rect2 drawn_rect(const Rect2& rect) const;
  // Corner radii after scaling down so that neighbouring corners never overlap on a side.
  void fitted_radii(const Rect2& drawn, float out[4]) const;

  // Outline of a rectangle with elliptical corners (rx, ry per corner), clockwise from the
  // top-left corner; always (detail + 1) * 4 points so two contours pair up point by point.
  static void contour(const Rect2& r, const float rx[4], const float ry[4], int detail,
                      std::vector<Vec2>& out);
};

using StyleBoxFlatRef = std::shared_ptr<StyleBoxFlat>;

}  // namespace velmor::ui
