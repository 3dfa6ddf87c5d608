// The screen switch, the map gesture test and the shared builders of the game UI's shared context.
#include <gtest/gtest.h>

#include "domain/game_session.h"
#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/panel_container.h"
#include "game_ui_fixture.h"
#include "presentation/ui/toy_notice.h"

namespace velmor {
namespace {

using velmor::testing::GameUiTest;
using namespace velmor::ui;

// Drives the UI context through screen changes and checks what survives a switch, what is freed
// and which signals go out. SetUp builds the ui and records its two map requests as short strings
// in one list, so a test can compare their order as well as their values. build_hud and
// suspend_hud set up play and pause by hand, and suspend_hud needs the node list that build_hud
// fills. enter then makes a bare switch, without building the new screen's content. Checks for
// freed nodes come after frame(), since a replaced node lives until the frame ends.
class ScreenSwitchTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    // std::to_string writes six decimals and the first three characters keep one: 1.000000 becomes
    // "1.0". The rest is cut, not rounded.
    ui->map_view_scale_requested.connect_forever(
        [this](double s) { requests.push_back("scale " + std::to_string(s).substr(0, 3)); });
    ui->map_side_hud_requested.connect_forever(
        [this](double f) { requests.push_back("side " + std::to_string(f).substr(0, 3)); });
  }
  // A stand-in play HUD: two panels on the root, one of them hidden, and its references.
  void build_hud() {
    ui->screen = "game";
    ui->_clear_screen(Color(0, 0, 0, 0));
    hud_top = ui->_anchored_panel({0, 0}, {1, 0.2f}, Color(0, 0, 0, 1), 8);
    hud_bottom = ui->_anchored_panel({0, 0.8f}, {1, 1}, Color(0, 0, 0, 1), 8);
    hud_bottom->hide();
    // suspend_hud walks this list, so a panel missing here would be neither hidden nor remembered.
    ui->_game_hud_nodes = {hud_top.get(), hud_bottom.get()};
    ui->header_labels["score"] = hud_top->add_child(std::make_unique<Label>("0"));
    ui->go_button = hud_top->add_child(std::make_unique<Button>("IR"));
    ui->add_map_reset_button(*hud_top.get());
  }
  // What the pause does to it: every HUD control hidden, its visibility remembered.
  void suspend_hud() {
    for (auto& node : ui->_game_hud_nodes) {
      // Visibility is read before hide(); the other way round every entry would say false. Here
      // the top panel is stored as true and the bottom one as false, because build_hud had already
      // hidden it.
      ui->_suspended_hud.emplace_back(node, node->is_visible());
      node->hide();
    }
  }
  void enter(const std::string& name, Color overlay = Color(0, 0, 0, 0)) {
    // The name goes first because _clear_screen decides by it: with the same clear overlay,
    // "options" keeps the suspended HUD and "menu" drops it.
    ui->screen = name;
    ui->_clear_screen(overlay);
  }

  std::vector<std::string> requests;
  // A NodeRef turns false once its node is freed, which a raw pointer could not show.
  NodeRef<PanelContainer> hud_top, hud_bottom;
};

TEST_F(ScreenSwitchTest, TheSuspendedHudStaysUnderPauseAndOptionsAndGoesWithTheHome) {
  build_hud();
  suspend_hud();
  enter("pause", Color(0.05f, 0.13f, 0.15f, 0.62f));
  ASSERT_TRUE(hud_top && hud_bottom);
  EXPECT_EQ(hud_top->parent(), ui->root);
  EXPECT_FALSE(hud_top->is_visible());
  EXPECT_NE(ui->go_button, nullptr);
  // The pause's shade lies above the kept HUD.
  auto* shade = dynamic_cast<ColorRect*>(ui->root->child(ui->root->child_count() - 1));
  ASSERT_NE(shade, nullptr);
  EXPECT_FLOAT_EQ(shade->color().a, 0.62f);
  EXPECT_EQ(shade->mouse_filter(), MouseFilter::IGNORE);

  enter("options");
  EXPECT_TRUE(hud_top) << "options over the pause keep the HUD";
  EXPECT_EQ(ui->_suspended_hud.size(), 2u);

  enter("menu");
  frame();
  EXPECT_FALSE(hud_top);
  EXPECT_FALSE(hud_bottom);
  EXPECT_TRUE(ui->_game_hud_nodes.empty());
  EXPECT_TRUE(ui->_suspended_hud.empty());
  EXPECT_TRUE(ui->header_labels.empty());
  EXPECT_EQ(ui->go_button, nullptr);
  EXPECT_EQ(ui->map_reset_button(), nullptr);
  // The pause's overlay had alpha 0.62 and added a ColorRect; this one has alpha 0. A count of
  // zero also shows that both panels have left the root.
  EXPECT_EQ(ui->root->child_count(), 0u) << "a clear backdrop adds nothing";
}

// The list is emptied between steps, so each expectation holds the requests of one switch: the
// preview asks for the scale, the menu for the scale and then the side, the game for neither.
TEST_F(ScreenSwitchTest, TheSwitchTellsTheBoardHowMuchOfTheScreenItHas) {
  enter("preview");
  EXPECT_EQ(requests, (std::vector<std::string>{"scale 1.0"}));
  requests.clear();
  enter("menu");
  EXPECT_EQ(requests, (std::vector<std::string>{"scale 1.0", "side 0.0"}));
  requests.clear();
  enter("game");
  EXPECT_TRUE(requests.empty());
}

TEST_F(ScreenSwitchTest, TheCityBehindTheHomeIsLetGoOnceWhenAnotherScreenComes) {
  std::vector<std::string> calls;
  // Returning true reports that the city is shown, and the home then builds no painted backdrop of
  // its own.
  ui->city_menu_presenter = [&](bool enabled, bool portrait) {
    calls.push_back(std::string(enabled ? "on" : "off") + (portrait ? " portrait" : ""));
    return enabled;
  };
  ui->show_menu();
  EXPECT_EQ(find<Control>(GameUiContext::BACKDROP_NAME), nullptr) << "the city stands behind";
  ui->show_options();
  ui->show_menu();
  ui->show_menu();
  // Options brings the one "off". The last "on" follows another "on" directly, because a home
  // replaced by a home does not let the city go.
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "on", "on"}));
}

TEST_F(ScreenSwitchTest, TheMapMovesOnlyWherePanelsDoNotLie) {
  ui->show_menu();
  frame();
  // The home refuses the gesture at a point that the play screen would leave open.
  EXPECT_FALSE(ui->map_gesture_available_at({900, 400}));
  build_hud();
  frame();
  // The root is 1280x800, so the top panel covers y 0 to 160 and the bottom one starts at 640. The
  // point at y 700 therefore lies inside the bottom panel's area, and only its hidden state leaves
  // the map free there.
  EXPECT_FALSE(ui->map_gesture_available_at({640, 60})) << "over the top panel";
  EXPECT_TRUE(ui->map_gesture_available_at({640, 400})) << "over the open board";
  EXPECT_TRUE(ui->map_gesture_available_at({640, 700})) << "the bottom panel is hidden";
  EXPECT_FALSE(ui->map_gesture_available_at({1400, 400})) << "outside the root";
}

TEST_F(ScreenSwitchTest, ANoticeOverTheHomeOutlivesTheSwitch) {
  ui->show_menu();
  ToyNotice* notice = ToyNotice::open_in(*ui, "AtelierAccessDenied", "Ateliê", "Ainda não.");
  NodeRef<ToyNotice> ref(notice);
  ui->show_how_to();
  frame();
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->is_visible());
}

TEST_F(ScreenSwitchTest, AScreenReplacedFromItsOwnButtonIsFreedAfterThePress) {
  ui->show_menu();
  frame();
  auto* help = find<Button>("HomeHelp");
  ASSERT_NE(help, nullptr);
  NodeRef<Button> ref(help);
  // The press handler replaces the screen that holds this very button. Freeing it at once would
  // destroy a node whose press is still being handled.
  click(*help);
  EXPECT_EQ(ui->screen, "howto");
  EXPECT_TRUE(ref) << "still alive until the end of the frame";
  frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(audio->count("click"), 1u);
}

TEST_F(ScreenSwitchTest, EveryScreenFadesInAndAnotherSwitchCutsTheFadeShort) {
  ui->show_menu();
  EXPECT_FLOAT_EQ(ui->root->modulate().a, GameUiContext::FADE_FROM);
  // The two steps add up to 0.12 s, which must fall inside the fade for the midway checks to hold.
  frame(0.08);
  frame(0.04);
  float midway = ui->root->modulate().a;
  EXPECT_GT(midway, GameUiContext::FADE_FROM);
  EXPECT_LT(midway, 1.0f);
  // A switch stops the fade and shows the root whole; the next screen fades anew.
  enter("game");
  EXPECT_FLOAT_EQ(ui->root->modulate().a, 1.0f);
  ui->show_options();
  // Twelve steps of 0.02 s make 0.24 s, enough for the new fade to reach full opacity.
  for (int i = 0; i < 12; ++i) frame(0.02);
  EXPECT_FLOAT_EQ(ui->root->modulate().a, 1.0f);
}

// ---------------------------------------------------------------- builders

TEST_F(ScreenSwitchTest, LegacyButtonsAndTheCentredCardFollowTheLayoutWidth) {
  ui->screen = "editor";
  struct Case {
    float width;
    bool compact;
    float button_width, button_height;
  };
  for (const Case& k : {Case{320, true, 80, 48}, Case{200, true, 72, 48}, Case{1000, true, 104, 42},
                        Case{1280, false, 150, 48}}) {
    // Layouts narrower than 760 get a height of 900 and so stand upright; the wider ones are 800
    // high and lie flat.
    layout_at({k.width, k.width < 760 ? 900.0f : 800.0f});
    ui->compact_controls = k.compact;
    Button* b = ui->_add_button(*ui->root, "SALVAR", nullptr, true);
    EXPECT_FLOAT_EQ(b->custom_minimum_size().x, k.button_width) << k.width;
    EXPECT_FLOAT_EQ(b->custom_minimum_size().y, k.button_height) << k.width;
  }
  ui->compact_controls = false;
  for (auto [width, card] :
       {std::pair{300.0f, 290.0f}, std::pair{380.0f, 340.0f}, std::pair{1280.0f, 420.0f}}) {
    layout_at({width, 800});
    // The requested 420 is a ceiling. At 380 the card leaves 40 pixels free, at 300 only 10, so
    // the margin is not constant.
    EXPECT_FLOAT_EQ(ui->_center_card(420)->custom_minimum_size().x, card) << width;
  }
}

TEST_F(ScreenSwitchTest, TheMapResetButtonHidesWhenPressedAndAsksOnce) {
  build_hud();
  int asked = 0;
  ui->map_recenter_requested.connect_forever([&] { ++asked; });
  Button* reset = ui->map_reset_button();
  ASSERT_NE(reset, nullptr);
  EXPECT_FALSE(reset->is_visible());
  ui->show_map_reset(true);
  // The frame lays the button out after it is shown; its rectangle and the click below depend on
  // that.
  frame();
  // It sits five pixels under the header.
  EXPECT_FLOAT_EQ(reset->global_rect().top(), hud_top->global_rect().bottom() + 5);
  click(*reset);
  EXPECT_FALSE(reset->is_visible());
  EXPECT_EQ(asked, 1);
}

TEST_F(ScreenSwitchTest, DirectionButtonsSendTheirMoveWithTheArrowSound) {
  // A cell is row first, then column, so {-1, 0} points up. The zero move matches none of the
  // other directions and gets the right arrow.
  EXPECT_EQ(GameUiContext::_arrow_symbol({-1, 0}), "\u2191");
  EXPECT_EQ(GameUiContext::_arrow_symbol({1, 0}), "\u2193");
  EXPECT_EQ(GameUiContext::_arrow_symbol({0, -1}), "\u2190");
  EXPECT_EQ(GameUiContext::_arrow_symbol({0, 0}), "\u2192");
  std::vector<GridCell> moves;
  ui->move_requested.connect_forever([&](GridCell m) { moves.push_back(m); });
  auto* pad = ui->root->make_child<HBoxContainer>("Pad");
  pad->set_position({100, 100});
  ui->_add_direction(*pad, GameUiContext::_arrow_symbol({-1, 0}), {-1, 0});
  frame();
  auto* up = dynamic_cast<Button*>(pad->child(0));
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->accessibility_name(), "ACCESS_ROUTE_UP");
  EXPECT_EQ(up->custom_minimum_size(), Vec2(58, 50));
  click(*up);
  EXPECT_EQ(moves, (std::vector<GridCell>{{-1, 0}}));
  // Comparing the whole list also proves that the ordinary "click" sound is not played on top of
  // the arrow's.
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"arrow"}));
}

TEST_F(ScreenSwitchTest, WithoutASoundServiceTheScreensStaySilent) {
  ui->set_audio(nullptr);
  ui->show_menu();
  frame();
  click(*find<Button>("HomeOptions"));
  EXPECT_EQ(ui->screen, "options");
  // The fixture's recorder still exists after being detached, so its empty list shows that no call
  // reached it, while the press still switched the screen.
  EXPECT_TRUE(audio->calls.empty());
}

}  // namespace
}  // namespace velmor
