// The layout rules every screen shares, at the sizes the game meets, and the content scale and
// relayout of the game UI that apply them.
#include "presentation/ui/responsive_layout.h"

#include <gtest/gtest.h>

#include "domain/game_session.h"
#include "engine/ui/panel_container.h"
#include "game_ui_fixture.h"

namespace velmor {
namespace {

using namespace velmor::responsive;
using velmor::testing::GameUiTest;

Device desktop() { return Device{}; }
// A phone keeps the default "desktop" profile; the mobile system alone makes its layout mobile.
// That is why its signatures below begin with "desktop".
Device phone() {
  Device d;
  d.mobile_os = true;
  return d;
}
Device touch_page() {
  Device d;
  d.browser_touch = true;
  return d;
}

// Runs each size through all the class functions together, so a changed limit shows every rule it
// moves. The card is the window less 40, up to the 420 asked for: 430 gives 390 and 360 gives 320.
// The compact button follows (width - 80) / 3, up to 104: 360 gives 93.33.
TEST(ResponsiveLayout, ClassesAtTheSizesTheGameMeets) {
  struct Case {
    const char* what;
    Device device;
    glm::vec2 size;
    bool mobile, portrait, short_landscape, compact, side_play, side_briefing;
    float card_420, compact_button;
    const char* signature;
  };
  // clang-format off
  const Case cases[] = {
      {"desktop window", desktop(), {1280, 800}, false, false, false, false, false, false, 420, 104,
       "desktop:pt_BR:false:false:false:true:false:false"},
      {"small desktop window", desktop(), {1100, 760}, false, false, false, true, false, false, 420,
       104, "desktop:pt_BR:true:false:false:true:false:false"},
      {"touch tablet", phone(), {1024, 600}, true, false, true, true, true, true, 420, 104,
       "desktop:pt_BR:true:true:true:true:false:true"},
      {"mobile profile window", Device{"mobile"}, {430, 860}, true, true, false, true, false, false,
       390, 104, "mobile:pt_BR:true:true:false:false:true:false"},
      {"small phone", phone(), {360, 640}, true, true, false, true, false, false, 320, 93.3333f,
       "desktop:pt_BR:true:true:false:false:true:false"},
      {"wide phone on its side", phone(), {844, 390}, true, false, true, true, true, true, 420, 104,
       "desktop:pt_BR:true:true:true:true:false:true"},
  };
  // clang-format on
  for (const Case& k : cases) {
    bool mobile = is_mobile_layout(k.device, k.size);
    EXPECT_EQ(mobile, k.mobile) << k.what;
    EXPECT_EQ(is_portrait(k.size), k.portrait) << k.what;
    EXPECT_EQ(short_touch_landscape(mobile, k.size), k.short_landscape) << k.what;
    EXPECT_EQ(is_compact(k.size), k.compact) << k.what;
    // The last argument asks for the play screen; left out, as in the next line, it means the
    // briefing, which is stricter on touch pages.
    EXPECT_EQ(uses_side_hud(mobile, k.device.browser_touch, k.size, true), k.side_play) << k.what;
    EXPECT_EQ(uses_side_hud(mobile, k.device.browser_touch, k.size), k.side_briefing) << k.what;
    EXPECT_FLOAT_EQ(center_card_width(420, k.size.x), k.card_420) << k.what;
    EXPECT_NEAR(compact_button_width(k.size.x), k.compact_button, 1e-3) << k.what;
    EXPECT_EQ(game_layout_signature(k.device, "pt_BR", k.size), k.signature) << k.what;
  }
}

TEST(ResponsiveLayout, EdgesOfTheClasses) {
  // Mobile by width or shape only; the desktop profile's 1000 x 800 window stays desktop.
  EXPECT_FALSE(is_mobile_layout(desktop(), {1000, 800}));
  EXPECT_TRUE(is_mobile_layout(desktop(), {700, 800}));
  EXPECT_TRUE(is_mobile_layout(desktop(), {800, 900}));
  // The same 1280 x 800 is a desktop layout without touch: on a touch page the input decides, not
  // the size.
  EXPECT_TRUE(is_mobile_layout(touch_page(), {1280, 800}));
  // Short touch landscape: wide enough, and low or very wide.
  EXPECT_TRUE(short_touch_landscape(true, {1280, 720}));
  // 1024 x 768 is neither low nor very wide, while 590 x 300 further down is both but too narrow
  // for side columns.
  EXPECT_FALSE(short_touch_landscape(true, {1024, 768}));
  EXPECT_TRUE(short_touch_landscape(true, {800, 500}));
  EXPECT_FALSE(short_touch_landscape(true, {590, 300}));
  // The size that passed above fails here, since the class exists for mobile layouts alone.
  EXPECT_FALSE(short_touch_landscape(false, {1280, 720}));
  // Centred card and compact legacy buttons at the builders' limits.
  EXPECT_FLOAT_EQ(center_card_width(420, 300), 290);
  // 380 - 40 = 340, while at 300 the same sum gives 260 and the lower limit of 290 takes over.
  EXPECT_FLOAT_EQ(center_card_width(420, 380), 340);
  EXPECT_FLOAT_EQ(compact_button_width(320), 80);
  // (200 - 80) / 3 is 40, so the lower limit of 72 applies; at 1000 the upper one of 104 does.
  EXPECT_FLOAT_EQ(compact_button_width(200), 72);
  EXPECT_FLOAT_EQ(compact_button_width(1000), 104);
}

TEST(ResponsiveLayout, SideColumnsOfWideTouchScreens) {
  EXPECT_TRUE(uses_side_hud(true, false, {1280, 720}, true));
  EXPECT_FLOAT_EQ(side_hud_fraction(false, {1280, 720}), 0.255f);
  struct Case {
    float width, fraction;
  };
  // Below some width the share grows so that the column keeps its size: 0.228 of 600 is about 137
  // and 0.243 of 560 about 136, where a fixed 0.2 would leave 120 and 112.
  for (const Case& k : {Case{1280, 0.2f}, Case{692, 0.2f}, Case{600, 0.228f}, Case{560, 0.243f}})
    EXPECT_NEAR(side_hud_fraction(true, {k.width, 400}), k.fraction, 0.0005f) << k.width;
  // A touch page 600 x 400 plays with side columns but briefs without them.
  EXPECT_TRUE(uses_side_hud(true, true, {600, 400}, true));
  EXPECT_FALSE(uses_side_hud(true, true, {600, 400}, false));

  // On Android the columns keep inside the safe area: only the outer edge, top and bottom move.
  SafeArea notch{120, 40, 2400 - 240, 1080 - 80};
  // The safe area is x, y, width and height, here 120 pixels off each side and 40 off top and
  // bottom. Each edge is its share of the screen plus a margin of 0.008: 120 / 2400 + 0.008 =
  // 0.058 and 40 / 1080 + 0.008 = 0.045.
  Anchors left = side_hud_anchors(false, 0.255f, true, {2400, 1080}, notch);
  EXPECT_NEAR(left.left, 0.058f, 1e-4);
  EXPECT_NEAR(left.right, 0.255f, 1e-6);
  EXPECT_NEAR(left.top, 0.045f, 1e-4);
  EXPECT_NEAR(left.bottom, 0.955f, 1e-4);
  // The mirror image: the inner edge stays at 1 - 0.255 = 0.745 and the outer one is 2280 / 2400 -
  // 0.008 = 0.942.
  Anchors right = side_hud_anchors(true, 0.255f, true, {2400, 1080}, notch);
  EXPECT_NEAR(right.left, 0.745f, 1e-6);
  EXPECT_NEAR(right.right, 0.942f, 1e-4);
  // Off Android the same notch is ignored and the plain margins apply.
  Anchors elsewhere = side_hud_anchors(false, 0.255f, false, {2400, 1080}, notch);
  EXPECT_FLOAT_EQ(elsewhere.left, 0.018f);
  EXPECT_FLOAT_EQ(elsewhere.top, 0.035f);
}

TEST(ResponsiveLayout, AndroidCanvasKeepsTheShortEdgeNearFourHundredThirty) {
  struct Case {
    glm::ivec2 physical;
    float density;
    glm::ivec2 canvas;
  };
  // The short edge is divided by the density and held between 380 and 540: 1080 / 2.625 gives 411,
  // 1440 / 4 = 360 is raised to 380, 1600 / 1.5 is cut to 540. A density of 1.05 or less is not
  // used and the short edge becomes 430, hence the jump between 1.05 and 1.06. The long edge keeps
  // the shape: 1280 * 430 / 720 = 764. An empty edge gives an empty canvas.
  for (const Case& k : {Case{{1080, 2400}, 2.625f, {411, 914}}, Case{{720, 1280}, 1.0f, {430, 764}},
                        Case{{1440, 3200}, 4.0f, {380, 844}}, Case{{1600, 2560}, 1.5f, {540, 864}},
                        Case{{1080, 1920}, 1.05f, {430, 764}},
                        Case{{1080, 1920}, 1.06f, {540, 960}}, Case{{0, 1920}, 2.0f, {0, 0}}})
    EXPECT_EQ(android_canvas_size(k.physical, k.density), k.canvas)
        << k.physical.x << "x" << k.physical.y << " @" << k.density;
}

TEST(ResponsiveLayout, DesktopScaleFactorAndTouchHeight) {
  // The factor is 1200 / width, so 600 gives 2; 300 would give 4 and is held at 3.2. No value
  // means that the window needs no enlarging, which also covers a width of zero.
  EXPECT_FLOAT_EQ(*desktop_scale_factor(600, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(*desktop_scale_factor(300, 1.0f), 3.2f);
  EXPECT_FALSE(desktop_scale_factor(1920, 1.0f).has_value());
  EXPECT_FALSE(desktop_scale_factor(1190, 1.0f).has_value());  // 1.0084 is close enough
  EXPECT_FALSE(desktop_scale_factor(0, 1.0f).has_value());
  // Keeps 44 pixels on the window: a canvas of 1280 shown 640 wide halves everything, so 88 are
  // needed. On a window twice the canvas the sum would be 22, and 44 is the least.
  EXPECT_FLOAT_EQ(touch_height(false, 1280, 640), 88);
  EXPECT_FLOAT_EQ(touch_height(false, 1280, 2560), 44);
  EXPECT_FLOAT_EQ(touch_height(true, 1280, 640), 44);
}

// ---------------------------------------------------------------- through the game UI

TEST_F(GameUiTest, ContentScaleOnDesktopAndroidAndTouchPages) {
  make_ui();
  // A desktop window 600 device pixels wide gets twice the size; a wide one none.
  ui_root->set_window_size(ui::Vec2(600, 800));
  ui->_configure_responsive_scale();
  EXPECT_FLOAT_EQ(ui_root->content_scale_factor(), 2.0f);
  ui_root->set_window_size(ui::Vec2(1920, 1080));
  ui->_configure_responsive_scale();
  EXPECT_FLOAT_EQ(ui_root->content_scale_factor(), 1.0f);

  // Android: the canvas is the phone's, at factor 1.
  device = FakeDeviceQueries::android_phone({1080, 2400}, 2.625f);
  // A factor left over from a desktop window, so that the 1 expected below proves it was reset.
  ui_root->set_content_scale_factor(2.0f);
  ui_root->set_window_size(ui::Vec2(1080, 2400));
  ui->_configure_responsive_scale();
  EXPECT_EQ(ui_root->base_size(), ui::Vec2(411, 914));
  EXPECT_FLOAT_EQ(ui_root->content_scale_factor(), 1.0f);
  EXPECT_TRUE(ui->_is_mobile_layout());
  EXPECT_FLOAT_EQ(ui->_touch_height(), 44);

  // Headless: nothing changes.
  device = FakeDeviceQueries();
  device.no_display = true;
  ui_root->set_base_size(ui::Vec2(1280, 800));
  // On a desktop with a display this width would give factor 2, as above; staying at 1 shows that
  // the call did nothing.
  ui_root->set_window_size(ui::Vec2(600, 800));
  ui->_configure_responsive_scale();
  EXPECT_FLOAT_EQ(ui_root->content_scale_factor(), 1.0f);
}

TEST_F(GameUiTest, ATouchPageLaysOutAtItsViewport) {
  device = FakeDeviceQueries::web_page({390, 844}, true);
  make_ui();
  EXPECT_TRUE(ui->browser_touch());
  EXPECT_EQ(ui->_layout_viewport_size(), ui::Vec2(390, 844));
  // One canvas unit is one page pixel, so the touch height needs no enlarging and stays at 44.
  EXPECT_EQ(ui_root->base_size(), ui::Vec2(390, 844));
  EXPECT_FLOAT_EQ(ui->_touch_height(), 44);
  // A page that stops reporting its size keeps the last one it gave.
  device.viewport = {0, 0};
  // The viewport now reads 0 x 0; laying out at that would leave the controls no room.
  ui->_on_layout_size_changed();
  frame();
  EXPECT_EQ(ui->_layout_viewport_size(), ui::Vec2(390, 844));
}

TEST_F(GameUiTest, BurstsOfSizeChangesRelayOutOnceAndTheHudOnlyWhenItsClassChanges) {
  make_ui();
  ui->show_menu();
  // Counted from here, because building the UI and the menu may have run relayouts of their own.
  int relayouts = ui->relayouts_run();
  // Each call only asks for a relayout; the next frame runs it once for all three.
  for (int i = 0; i < 3; ++i) ui->_on_layout_size_changed();
  frame();
  EXPECT_EQ(ui->relayouts_run(), relayouts + 1);

  // The same size again rebuilds nothing; another size rebuilds the home.
  NodeRef<ui::Control> card(find<ui::Control>("HomeCard"));
  ui->_on_layout_size_changed();
  frame();
  EXPECT_EQ(find<ui::Control>("HomeCard"), card.get());
  layout_at({1100, 760});
  frame();
  EXPECT_FALSE(card) << "the home was built again";
  EXPECT_NE(find<ui::Control>("HomeCard"), nullptr);

  // On the play screen the HUD is rebuilt only for another layout class.
  Json level = {{"id", "t"}, {"rows", 3}, {"cols", 3}, {"route", {{0, 0}, {0, 2}}}};
  VelmorSession session(level);
  ui->show_game(session, 0);
  frame();
  NodeRef<ui::Control> hud(find<ui::Control>("GameplayTopHud"));
  // Without this check an empty reference would let the later "built again" expectation pass for
  // nothing.
  ASSERT_TRUE(hud);
  layout_at({1120, 760});  // still compact desktop
  EXPECT_EQ(find<ui::Control>("GameplayTopHud"), hud.get()) << "the HUD stays";
  // From landscape desktop to portrait mobile: another layout class, so the bars must be built
  // anew, and the screen must still be the game.
  layout_at({700, 900});  // portrait touch
  frame();
  EXPECT_FALSE(hud) << "the HUD was built again";
  EXPECT_NE(find<ui::Control>("GameplayTopHud"), nullptr);
  EXPECT_EQ(ui->screen, "game");
}

TEST_F(GameUiTest, PortraitBarsGrowFromTheirEdge) {
  make_ui();
  layout_at({400, 800});
  // The anchors give this panel 400 to 720 of the 800 high canvas. Fitting replaces that height by
  // the minimum of 120 and hangs the bar from the bottom margin, so it spans 668 to 788.
  auto* lower = ui->_anchored_panel({0.02f, 0.5f}, {0.98f, 0.9f}, Color(0, 0, 0, 1), 8);
  lower->set_custom_minimum_size({100, 120});
  auto* upper = ui->_anchored_panel({0.02f, 0.1f}, {0.98f, 0.4f}, Color(0, 0, 0, 1), 8);
  upper->set_custom_minimum_size({100, 90});
  // The flag picks the edge that stays put: true for the lower one, false for the upper, where the
  // second bar spans 12 to 102.
  ui->_fit_portrait_bar(*lower, true);
  ui->_fit_portrait_bar(*upper, false);
  frame();
  EXPECT_FLOAT_EQ(lower->global_rect().bottom(), 800 * 0.985f);
  EXPECT_FLOAT_EQ(lower->size().y, 120);
  EXPECT_FLOAT_EQ(upper->global_rect().top(), 800 * 0.015f);
  EXPECT_FLOAT_EQ(upper->size().y, 90);
}

}  // namespace
}  // namespace velmor
