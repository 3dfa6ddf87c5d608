// The play HUD's frame as pure rules: layout classes, side panels, the mobile bars' edge and
// the board framing each collapse state asks for.
#include <gtest/gtest.h>

#include <string>

#include "presentation/play/game_ui_gameplay_layout.h"

namespace velmor {
namespace {

using namespace velmor::play_layout;

enum class On { DESKTOP, DESKTOP_MOBILE_PROFILE, ANDROID, WEB, WEB_TOUCH };

// The flags as the game UI computes them for a device and a layout size.
LayoutFlags flags_on(On on, glm::vec2 size) {
  Viewport v;
  v.size = size;
  v.device.profile = on == On::DESKTOP_MOBILE_PROFILE ? "mobile" : "desktop";
  v.device.mobile_os = on == On::ANDROID;
  v.device.browser_touch = on == On::WEB_TOUCH;
  v.web_build = on == On::WEB || on == On::WEB_TOUCH;
  v.mobile_layout = responsive::is_mobile_layout(v.device, size);
  v.touch_height = 44;
  return layout_flags(v);
}

TEST(PlayLayout, ClassesOfViewports) {
  struct Case {
    On on;
    glm::vec2 size;
    LayoutClass expected;
  };
  const Case cases[] = {
      {On::DESKTOP, {1300, 800}, LayoutClass::DESKTOP},
      {On::DESKTOP, {1180, 680}, LayoutClass::DESKTOP},
      {On::DESKTOP, {1179, 800}, LayoutClass::COMPACT_DESKTOP},
      {On::DESKTOP, {1280, 679}, LayoutClass::COMPACT_DESKTOP},
      {On::DESKTOP_MOBILE_PROFILE, {1280, 800}, LayoutClass::SIDE},
      // A touch viewport takes side panels from 640 wide and 1.28 times wider than high.
      {On::ANDROID, {640, 500}, LayoutClass::SIDE},
      {On::ANDROID, {639, 500}, LayoutClass::MOBILE_BAR},
      {On::ANDROID, {600, 450}, LayoutClass::MOBILE_BAR},
      {On::WEB_TOUCH, {600, 450}, LayoutClass::SIDE},  // 560 wide is enough on a touch page
      {On::WEB_TOUCH, {559, 420}, LayoutClass::WEB_INLINE},
      {On::ANDROID, {412, 915}, LayoutClass::PORTRAIT},
      {On::DESKTOP, {700, 900}, LayoutClass::PORTRAIT},
      {On::WEB_TOUCH, {390, 844}, LayoutClass::PORTRAIT},
      {On::WEB_TOUCH, {700, 600}, LayoutClass::WEB_INLINE},
      {On::WEB, {1280, 800}, LayoutClass::DESKTOP},
      {On::DESKTOP, {740, 600}, LayoutClass::MOBILE_BAR},
  };
  for (const Case& c : cases) {
    LayoutFlags f = flags_on(c.on, c.size);
    EXPECT_EQ(layout_class_name(f.layout_class()), layout_class_name(c.expected))
        << c.size.x << "x" << c.size.y << " on " << int(c.on);
  }
  // Only the web build's portrait on a touch page is the web portrait HUD.
  EXPECT_TRUE(flags_on(On::WEB_TOUCH, {390, 844}).web_portrait);
  EXPECT_FALSE(flags_on(On::ANDROID, {412, 915}).web_portrait);
  // Touch targets only count with a mobile HUD.
  EXPECT_FLOAT_EQ(flags_on(On::DESKTOP, {1300, 800}).touch_height, 0);
  EXPECT_FLOAT_EQ(flags_on(On::ANDROID, {800, 700}).touch_height, 44);
}

TEST(PlayLayout, SidePanelFractions) {
  struct Case {
    On on;
    float width;
    float fraction;
  };
  const Case cases[] = {
      {On::WEB_TOUCH, 1000, 0.2f},
      {On::WEB_TOUCH, 560, 0.243f},
      {On::ANDROID, 1000, 0.255f},
      {On::ANDROID, 2000, 0.255f},
  };
  for (const Case& c : cases) {
    LayoutFlags f = flags_on(c.on, {c.width, c.width / 1.5f});
    EXPECT_TRUE(f.side) << c.width;
    EXPECT_NEAR(f.side_fraction, c.fraction, 5e-4) << c.width;
    // The toast keeps between the two panels.
    Placement toast = toast_panel(f);
    EXPECT_NEAR(toast.from.x, c.fraction + 0.02f, 5e-4);
    EXPECT_NEAR(toast.to.x, 0.98f - c.fraction, 5e-4);
  }
}

TEST(PlayLayout, MobileTopEdge) {
  struct Case {
    float height;
    bool short_wide;
    float touch;
    float edge;
  };
  const Case cases[] = {
      {1000, false, 44, 0.68f},  // room enough: the cap
      {600, false, 44, 0.99f - 245 / 600.0f},
      {600, false, 60, 0.99f - 257 / 600.0f},  // taller touch targets reserve more
      {500, true, 44, 0.99f - 176 / 500.0f},
      {2000, true, 44, 0.78f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(mobile_top_edge(c.height, c.short_wide, c.touch), c.edge, 1e-5) << c.height;
  LayoutFlags bar = flags_on(On::ANDROID, {800, 700});
  Placement bottom = bottom_panel(bar, {800, 700});
  Placement collapse = bottom_collapse(bar, {800, 700});
  EXPECT_NEAR(bottom.from.y, mobile_top_edge(700, false, 44), 1e-6);
  EXPECT_NEAR(collapse.from.y, bottom.from.y - 0.045f, 1e-6);
  EXPECT_NEAR(collapse.to.y, bottom.from.y + 0.005f, 1e-6);
}

TEST(PlayLayout, BoardFramingForEachCollapseState) {
  struct Case {
    glm::vec2 size;  // an Android phone
    bool top, bottom;
    double fraction;
    double scale;  // < 0: no scale asked for
  };
  const Case cases[] = {
      // Short touch landscape, no side panels.
      {{650, 520}, false, false, 0, 1.42},
      {{650, 520}, true, false, 0, 1.24},
      {{650, 520}, false, true, 0, 1.06},
      {{650, 520}, true, true, 0, 0.9},
      // Mobile bars otherwise.
      {{800, 700}, false, false, 0, 1.0},
      {{800, 700}, true, false, 0, 0.95},
      {{800, 700}, false, true, 0, 0.95},
      {{800, 700}, true, true, 0, 0.9},
      // Side panels keep their room until both bars are away.
      {{915, 412}, false, false, 0.255, -1},
      {{915, 412}, true, false, 0.255, -1},
      {{915, 412}, true, true, 0, 1.0},
  };
  for (const Case& c : cases) {
    MapFraming m = collapse_framing(flags_on(On::ANDROID, c.size), c.top, c.bottom);
    EXPECT_NEAR(m.side_fraction, c.fraction, 1e-6) << c.size.x << " " << c.top << c.bottom;
    EXPECT_EQ(m.scale.has_value(), c.scale >= 0) << c.size.x << " " << c.top << c.bottom;
    if (m.scale) {
      EXPECT_DOUBLE_EQ(*m.scale, c.scale) << c.size.x << " " << c.top << c.bottom;
    }
  }
  // Without mobile bars there is nothing to collapse: no side room, no scale.
  MapFraming desk = collapse_framing(flags_on(On::DESKTOP, {1280, 800}), false, false);
  EXPECT_EQ(desk.side_fraction, 0);
  EXPECT_FALSE(desk.scale);
}

TEST(PlayLayout, PanelPlacesPerClass) {
  LayoutFlags desk = flags_on(On::DESKTOP, {1300, 800});
  Placement bottom = bottom_panel(desk, {1300, 800});
  EXPECT_EQ(bottom.kind, Placement::Kind::CENTRED);
  EXPECT_FLOAT_EQ(bottom.width, 1260);
  EXPECT_FLOAT_EQ(bottom_panel(desk, {1200, 800}).width, 1168);
  EXPECT_FLOAT_EQ(top_panel(desk, {1300, 800}).to.y, 0.1f);
  LayoutFlags compact = flags_on(On::DESKTOP, {1100, 760});
  EXPECT_FLOAT_EQ(top_panel(compact, {1100, 760}).to.y, 0.145f);
  EXPECT_FLOAT_EQ(bottom_panel(compact, {1100, 760}).from.y, 0.75f);
  LayoutFlags portrait = flags_on(On::ANDROID, {412, 915});
  EXPECT_EQ(top_panel(portrait, {412, 915}).kind, Placement::Kind::PIN_TOP);
  EXPECT_EQ(bottom_panel(portrait, {412, 915}).kind, Placement::Kind::PIN_BOTTOM);
  LayoutFlags side = flags_on(On::ANDROID, {915, 412});
  EXPECT_EQ(top_panel(side, {915, 412}).kind, Placement::Kind::SIDE);
  EXPECT_TRUE(bottom_panel(side, {915, 412}).right);
  // Inner margins: a touch page 4, a mobile HUD 8, else 12 on top and 14 below.
  EXPECT_FLOAT_EQ(panel_margin(flags_on(On::WEB_TOUCH, {700, 600}), true), 4);
  EXPECT_FLOAT_EQ(panel_margin(side, false), 8);
  EXPECT_FLOAT_EQ(panel_margin(desk, true), 12);
  EXPECT_FLOAT_EQ(panel_margin(desk, false), 14);
}

}  // namespace
}  // namespace velmor
