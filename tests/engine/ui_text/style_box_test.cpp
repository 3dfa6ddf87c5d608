#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/style_box_flat.h"

namespace velmor::ui {
namespace {

struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds bounds(const Canvas& c, size_t from = 0, size_t to = SIZE_MAX) {
  Bounds b;
  for (size_t i = from; i < std::min(to, c.vertices().size()); ++i) {
    const auto& v = c.vertices()[i];
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

uint8_t alpha(uint32_t rgba) { return static_cast<uint8_t>(rgba >> 24); }

StyleBoxFlat plain_box(Color fill) {
  StyleBoxFlat box;
  box.bg_color = fill;
  box.anti_aliased = false;
  return box;
}

TEST(StyleBoxFlat, SquareBoxFillsExactlyItsRectangle) {
  Canvas c;
  plain_box(Color(1, 0, 0)).draw(c, Rect2(10, 20, 100, 50));
  Bounds b = bounds(c);
  EXPECT_FLOAT_EQ(b.x0, 10);
  EXPECT_FLOAT_EQ(b.y0, 20);
  EXPECT_FLOAT_EQ(b.x1, 110);
  EXPECT_FLOAT_EQ(b.y1, 70);
  for (const auto& v : c.vertices()) EXPECT_EQ(v.color, to_rgba8(Color(1, 0, 0)));
  ASSERT_EQ(c.commands().size(), 1u);
  EXPECT_EQ(c.commands()[0].texture, nullptr);
  EXPECT_EQ(c.vertices()[0].u, UNTEXTURED);
}

TEST(StyleBoxFlat, ExpandMarginsDrawOutsideTheRectangle) {
  StyleBoxFlat box = plain_box(Color(1, 1, 1));
  box.expand_margin[SIDE_LEFT] = 3;
  box.expand_margin[SIDE_TOP] = 4;
  box.expand_margin[SIDE_RIGHT] = 5;
  box.expand_margin[SIDE_BOTTOM] = 6;
  Canvas c;
  box.draw(c, Rect2(10, 20, 100, 50));
  Bounds b = bounds(c);
  EXPECT_FLOAT_EQ(b.x0, 7);
  EXPECT_FLOAT_EQ(b.y0, 16);
  EXPECT_FLOAT_EQ(b.x1, 115);
  EXPECT_FLOAT_EQ(b.y1, 76);
  // Expanding changes neither the minimum size nor the content area.
  EXPECT_EQ(box.minimum_size(), Vec2(0, 0));
}

TEST(StyleBoxFlat, RoundedCornersFollowTheirRadius) {
  StyleBoxFlat box = plain_box(Color(1, 1, 1));
  box.corner_radius[CORNER_TOP_LEFT] = 0;
  box.corner_radius[CORNER_TOP_RIGHT] = 20;
  box.corner_radius[CORNER_BOTTOM_RIGHT] = 10;
  box.corner_radius[CORNER_BOTTOM_LEFT] = 20;
  const Rect2 r(0, 0, 100, 60);
  Canvas c;
  box.draw(c, r);
  bool square_top_left = false;
  for (const auto& v : c.vertices()) {
    if (v.x == 0 && v.y == 0) square_top_left = true;
    // Nothing is drawn in the cut-off parts of the rounded corners.
    auto outside = [&](float cx, float cy, float rad, bool right, bool bottom) {
      bool in_corner = (right ? v.x > cx : v.x < cx) && (bottom ? v.y > cy : v.y < cy);
      return in_corner && std::hypot(v.x - cx, v.y - cy) > rad + 0.01f;
    };
    EXPECT_FALSE(outside(80, 20, 20, true, false)) << v.x << "," << v.y;
    EXPECT_FALSE(outside(90, 50, 10, true, true)) << v.x << "," << v.y;
    EXPECT_FALSE(outside(20, 40, 20, false, true)) << v.x << "," << v.y;
  }
  EXPECT_TRUE(square_top_left);
  // The arc points of the top-right corner lie on its circle, and reach both sides.
  int on_arc = 0;
  for (const auto& v : c.vertices())
    if (v.x > 80 && v.y < 20) {
      EXPECT_NEAR(std::hypot(v.x - 80, v.y - 20), 20, 0.01f);
      ++on_arc;
    }
  EXPECT_GE(on_arc, box.corner_detail - 1);
}

TEST(StyleBoxFlat, OversizedRadiiShrinkToFit) {
  StyleBoxFlat box;
  box.set_corner_radius_all(999);
  float radii[4];
  box.fitted_radii(Rect2(0, 0, 100, 40), radii);
  for (float r : radii) EXPECT_FLOAT_EQ(r, 20);  // a pill: half the height
  box.set_corner_radius_all(10);
  box.fitted_radii(Rect2(0, 0, 100, 40), radii);
  for (float r : radii) EXPECT_FLOAT_EQ(r, 10);
}

TEST(StyleBoxFlat, PerSideBordersAndContentMargins) {
  StyleBoxFlat box = plain_box(Color(0, 0, 1));
  box.border_color = Color(1, 0, 0);
  box.border_width[SIDE_BOTTOM] = 6;
  Canvas c;
  box.draw(c, Rect2(0, 0, 100, 50));
  // The fill stops where the bottom border starts; the border reaches the bottom edge.
  Bounds fill, border;
  for (const auto& v : c.vertices()) {
    Bounds& b = v.color == to_rgba8(Color(0, 0, 1)) ? fill : border;
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  EXPECT_FLOAT_EQ(fill.y0, 0);
  EXPECT_FLOAT_EQ(fill.y1, 44);
  EXPECT_FLOAT_EQ(fill.x0, 0);
  EXPECT_FLOAT_EQ(fill.x1, 100);
  EXPECT_FLOAT_EQ(border.y1, 50);
  EXPECT_FLOAT_EQ(border.y0, 0);  // the zero-width sides collapse onto the edge

  // Content margins default to the border widths and can be set per side.
  EXPECT_FLOAT_EQ(box.margin(SIDE_BOTTOM), 6);
  EXPECT_FLOAT_EQ(box.margin(SIDE_TOP), 0);
  box.set_content_margin(SIDE_LEFT, 28);
  box.set_content_margin(SIDE_TOP, 12);
  EXPECT_EQ(box.minimum_size(), Vec2(28, 18));
  Rect2 content = box.content_rect(Rect2(0, 0, 100, 50));
  EXPECT_EQ(content, Rect2(28, 12, 72, 32));
}

TEST(StyleBoxFlat, ShadowIsDrawnFirstBlurredAndOffset) {
  StyleBoxFlat box = plain_box(Color(1, 1, 1));
  box.set_corner_radius_all(22);
  box.shadow_color = Color(0.28f, 0.14f, 0.05f, 0.36f);
  box.shadow_size = 10;
  box.shadow_offset = Vec2(0, 8);
  const Rect2 r(100, 100, 200, 60);
  Canvas c;
  box.draw(c, r);
  // Shadow vertices come before the fill's: find where the first opaque white vertex is.
  size_t first_fill = 0;
  while (first_fill < c.vertices().size() &&
         c.vertices()[first_fill].color != to_rgba8(Color(1, 1, 1)))
    ++first_fill;
  ASSERT_GT(first_fill, 0u);
  ASSERT_LT(first_fill, c.vertices().size());
  Bounds shadow = bounds(c, 0, first_fill);
  // Spread by half the blur size on every side, then moved by the offset.
  EXPECT_NEAR(shadow.x0, 95, 0.01f);
  EXPECT_NEAR(shadow.x1, 305, 0.01f);
  EXPECT_NEAR(shadow.y0, 103, 0.01f);
  EXPECT_NEAR(shadow.y1, 173, 0.01f);
  // It fades: the outer ring is transparent, the core carries the shadow's alpha.
  bool clear_edge = false, solid_core = false;
  for (size_t i = 0; i < first_fill; ++i) {
    uint8_t a = alpha(c.vertices()[i].color);
    clear_edge |= a == 0;
    solid_core |= a == to_rgba8(box.shadow_color) >> 24;
  }
  EXPECT_TRUE(clear_edge);
  EXPECT_TRUE(solid_core);
  // Without a shadow colour nothing extra is drawn.
  Canvas bare;
  box.shadow_color.a = 0;
  box.draw(bare, r);
  EXPECT_EQ(bare.vertices().size(), c.vertices().size() - first_fill);
}

TEST(StyleBoxFlat, EmptyRectanglesAndNoFillDrawNothing) {
  Canvas c;
  plain_box(Color(1, 1, 1)).draw(c, Rect2(0, 0, 0, 10));
  EXPECT_TRUE(c.vertices().empty());
  StyleBoxFlat hollow = plain_box(Color(1, 1, 1));
  hollow.draw_center = false;
  hollow.draw(c, Rect2(0, 0, 10, 10));
  EXPECT_TRUE(c.vertices().empty());
  // A focus ring: no fill, a border only.
  hollow.set_border_width_all(3);
  hollow.border_color = Color(0.96f, 0.72f, 0.25f);
  hollow.draw(c, Rect2(0, 0, 40, 40));
  ASSERT_FALSE(c.vertices().empty());
  for (const auto& v : c.vertices()) EXPECT_EQ(v.color, to_rgba8(hollow.border_color));
}

TEST(StyleBox, DuplicateIsIndependent) {
  auto box = std::make_shared<StyleBoxFlat>();
  box->set_corner_radius_all(22);
  StyleBoxRef copy = box->duplicate();
  auto* flat = dynamic_cast<StyleBoxFlat*>(copy.get());
  ASSERT_NE(flat, nullptr);
  flat->corner_radius[0] = 5;
  EXPECT_FLOAT_EQ(box->corner_radius[0], 22);
}

}  // namespace
}  // namespace velmor::ui
