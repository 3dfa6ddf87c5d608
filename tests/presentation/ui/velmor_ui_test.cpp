/*
 * Builds controls, style boxes, fonts and icons through `Toy` and reads the results back. Tables
 * of inputs and expected numbers drive many tests, with colours compared as hex strings. A
 * free-standing control is enough to check plain styling, while rows that fit a width and dialogs
 * go under the fixture's root and need layout passes or processed frames before they can be read.
 * Fonts and icons are compared by reference because they are shared, whereas card boxes must
 * differ from call to call.
 */
#include "presentation/ui/velmor_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/ui/check_box.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/ui_fixture.h"

namespace velmor {
namespace {

using namespace velmor::ui;

// Colours compared as the 8-bit sRGB they are drawn with.
std::string hex(const Color& c) {
  char buffer[16];
  // Clamping comes first, so a component outside 0 to 1 still gives two hex digits. Rounding takes
  // 0.5 to 128 (127.5 goes up), shown as 80. Alpha is left out, so tests of opacity have to read
  // `a` themselves.
  auto to8 = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", to8(c.r), to8(c.g), to8(c.b));
  return buffer;
}

// Gives null when the box under `name` is of another class. The pointer does not own the box, so
// use it while the control still holds it.
StyleBoxFlat* flat_of(const Control& c, const std::string& name) {
  return dynamic_cast<StyleBoxFlat*>(c.theme_stylebox(name).get());
}

class VelmorUiTest : public testing::UiTest {};

// A kit label asked for 12 is drawn at 14, while a HUD label asked for 9 stays at 9. Smaller type
// therefore has to go through `hud_label`.
TEST_F(VelmorUiTest, KitLabelsNeverDrawBelowFourteenHudLabelsTakeAnySize) {
  struct Case {
    float asked;
    bool hud;
    float drawn;
  };
  for (const Case& k : {Case{12, false, 14}, Case{14, false, 14}, Case{34, false, 34},
                        Case{12, true, 12}, Case{9, true, 9}}) {
    auto l = k.hud ? Toy::hud_label("Pausa", k.asked, Toy::INK) : Toy::label("Pausa", k.asked);
    EXPECT_EQ(l->theme_font_size(), k.drawn) << k.asked << (k.hud ? " hud" : "");
    EXPECT_EQ(l->autowrap(), AutowrapMode::WORD_SMART);
  }
  auto plain = Toy::label("JOGAR", Toy::T_BODY, Toy::SEA, true, false);
  EXPECT_EQ(plain->autowrap(), AutowrapMode::OFF);
  EXPECT_EQ(plain->theme_font(), Toy::font_bold());
  EXPECT_EQ(hex(plain->theme_color("font_color")), "#2F9C95");
  // The fonts are made once and shared, with the symbol face behind the text face.
  EXPECT_EQ(Toy::font_body(), Toy::font_body());
  EXPECT_NE(Toy::font_body(), Toy::font_bold());
  EXPECT_EQ(Toy::font_bold()->chain().size(), 2u);
  EXPECT_TRUE(Toy::font_bold()->has_char(U'\u2192'));  // "→" comes from the fallback
}

// Pressing cuts the bottom edge from 6 to 2 and moves 4 px of margin from the bottom to the top.
// 12 + 18 and 16 + 14 are both 30, so the words sink while the margins keep their total height. A
// state with no look of its own, here "sideways", gets the normal one.
TEST_F(VelmorUiTest, ButtonBoxStatesFollowTheTable) {
  struct Case {
    const char* state;
    // The hover fill equals the base mixed 7% towards white: red 217 + 0.07 × 38 = 219.66, drawn
    // as 220, hex DC. The pressed fill equals the base times 0.94: 217 × 0.94 = 203.98, drawn as
    // 204, hex CC.
    const char* fill;
    float edge, top, bottom, shadow;
    const char* edge_color;
  };
  const Case cases[] = {
      {"normal", "#D9663F", 6, 12, 18, 6, "#A9461F"},
      {"hover", "#DC714C", 6, 12, 18, 8, "#A9461F"},
      {"pressed", "#CC603B", 2, 16, 14, 0, "#A9461F"},
      {"disabled", "#E4D7BC", 4, 12, 16, 0, "#CDBE9F"},
      {"sideways", "#D9663F", 6, 12, 18, 6, "#A9461F"},
  };
  for (const Case& k : cases) {
    auto box = Toy::button_box(Toy::TERRACOTTA, Toy::TERRACOTTA_DARK, k.state, 22, 28);
    EXPECT_EQ(hex(box->bg_color), k.fill) << k.state;
    EXPECT_EQ(hex(box->border_color), k.edge_color) << k.state;
    EXPECT_EQ(box->border_width[SIDE_BOTTOM], k.edge) << k.state;
    EXPECT_EQ(
        box->border_width[SIDE_TOP] + box->border_width[SIDE_LEFT] + box->border_width[SIDE_RIGHT],
        0)
        << k.state;
    EXPECT_EQ(box->margin(SIDE_TOP), k.top) << k.state;
    EXPECT_EQ(box->margin(SIDE_BOTTOM), k.bottom) << k.state;
    EXPECT_EQ(box->margin(SIDE_LEFT), 28) << k.state;
    EXPECT_EQ(box->shadow_size, k.shadow) << k.state;
    EXPECT_EQ(box->corner_radius[CORNER_BOTTOM_RIGHT], 22) << k.state;
  }
  // Disabled ignores whatever fill and edge it is given.
  auto odd = Toy::button_box(Color(0, 1, 0), Color(1, 0, 1), "disabled");
  EXPECT_EQ(hex(odd->bg_color), "#E4D7BC");
  EXPECT_EQ(hex(odd->border_color), "#CDBE9F");
}

TEST_F(VelmorUiTest, ButtonKindsTheirColoursAndHeights) {
  struct Case {
    const char* kind;
    const char* fill;
    const char* hover;
    const char* pressed;
    const char* text;
  };
  for (const Case& k : {Case{"primary", "#D9663F", "#DC714C", "#CC603B", "#FFF4DD"},
                        Case{"secondary", "#2F9C95", "#3EA39C", "#2C938C", "#FFF4DD"},
                        Case{"soft", "#F6E3BC", "#F7E5C1", "#E7D5B1", "#4A2F22"},
                        Case{"anything", "#F6E3BC", "#F7E5C1", "#E7D5B1", "#4A2F22"}}) {
    auto b = Toy::button("JOGAR", k.kind);
    EXPECT_EQ(hex(flat_of(*b, "normal")->bg_color), k.fill) << k.kind;
    EXPECT_EQ(hex(flat_of(*b, "hover")->bg_color), k.hover) << k.kind;
    EXPECT_EQ(hex(flat_of(*b, "pressed")->bg_color), k.pressed) << k.kind;
    EXPECT_EQ(hex(b->theme_color("font_color")), k.text) << k.kind;
    EXPECT_EQ(hex(b->theme_color("font_disabled_color")), "#9A8A70") << k.kind;
    EXPECT_EQ(b->focus_mode(), FocusMode::ALL);
    EXPECT_EQ(b->custom_minimum_size().y, 56);
    // The focus box must stay an outline, since a filled centre would compete with the button's
    // own state box. Growing outwards by its border width, 3 px, puts the line around the button.
    StyleBoxFlat* ring = flat_of(*b, "focus");
    EXPECT_FALSE(ring->draw_center);
    EXPECT_EQ(ring->border_width[SIDE_LEFT], 3);
    EXPECT_EQ(ring->expand_margin[SIDE_TOP], 3);
    EXPECT_EQ(hex(ring->border_color), "#F4B73F");
  }
  // `hex` cannot show opacity, so alpha is checked directly: 0 at rest and 0.08 on hover. The last
  // argument asks for a side margin of 40, but a ghost button keeps its own 12.
  auto ghost = Toy::button("VOLTAR", "ghost", 20, 56, 40);
  StyleBoxFlat* normal = flat_of(*ghost, "normal");
  EXPECT_EQ(normal->bg_color.a, 0);
  EXPECT_EQ(normal->margin(SIDE_LEFT), 12);  // the side margin is ignored
  EXPECT_NEAR(flat_of(*ghost, "hover")->bg_color.a, 0.08f, 1e-6);
  EXPECT_EQ(hex(ghost->theme_color("font_hover_color")), "#7E5E49");
  EXPECT_EQ(flat_of(*ghost, "focus")->corner_radius[0], 16);

  // An existing taller minimum stays; the width is not touched.
  Button tall("IR");
  tall.set_custom_minimum_size(Vec2(30, 80));
  Toy::style_button(tall, "primary");
  EXPECT_EQ(tall.custom_minimum_size(), Vec2(30, 80));
}

// Compact toggles take dark fills and the others light ones. Hover equals the normal fill mixed
// 18% towards white: red 22 + 0.18 × 233 = 63.94, drawn as 64, hex 40. Only the switch has an icon
// of its own for compact; the check box keeps check_on.svg.
TEST_F(VelmorUiTest, TogglesTakeTheirIconsAndStateFills) {
  struct Case {
    bool is_switch, compact;
    const char* icon_on;
    const char* normal;
    const char* hover;
    const char* disabled;
    float radius;
  };
  for (const Case& k :
       {Case{false, false, "assets/ui/check_on.svg", "#F6E3BC", "#F8E8C8", "#E7D5B1", 16},
        Case{true, false, "assets/ui/switch_on.svg", "#F6E3BC", "#F8E8C8", "#E7D5B1", 16},
        Case{true, true, "assets/ui/switch_on_compact.svg", "#16424F", "#40646F", "#153E4A", 10},
        Case{false, true, "assets/ui/check_on.svg", "#16424F", "#40646F", "#153E4A", 10}}) {
    // The object is handed on as a plain CheckBox and no argument says which kind it is, so the
    // switch icon has to come from the object's real class.
    std::unique_ptr<CheckBox> t = k.is_switch ? std::make_unique<ToggleSwitch>("Música")
                                              : std::make_unique<CheckBox>("Música");
    Toy::style_toggle(*t, 48, 16, k.compact);
    TextureRef on = t->theme_icon("checked");
    ASSERT_TRUE(on) << k.icon_on;
    EXPECT_EQ(on->source, k.icon_on);
    EXPECT_EQ(hex(flat_of(*t, "normal")->bg_color), k.normal);
    EXPECT_EQ(hex(flat_of(*t, "pressed")->bg_color), k.normal);
    EXPECT_EQ(hex(flat_of(*t, "hover_pressed")->bg_color), k.hover);
    EXPECT_EQ(hex(flat_of(*t, "disabled")->bg_color), k.disabled);
    EXPECT_EQ(flat_of(*t, "focus")->corner_radius[0], k.radius);
    EXPECT_EQ(t->custom_minimum_size().y, 48);
    EXPECT_TRUE(t->clip_text());
    EXPECT_EQ(hex(t->theme_color("font_disabled_color")), k.compact ? "#B9DCE0" : "#7E5E49");
  }
}

TEST_F(VelmorUiTest, ProgressBarsBadgesAndPills) {
  struct Case {
    // A maximum of 0 is replaced by 1, which keeps the ratio from dividing by zero: 0.5 of 0
    // becomes 0.5 of 1. Values outside the range stop at its ends, so 3 of 2 gives 1 and -2 of 4
    // gives 0.
    double value, maximum, max_value, ratio;
  };
  for (const Case& k :
       {Case{0.5, 0, 1, 0.5}, Case{3, 2, 2, 1}, Case{1, 4, 4, 0.25}, Case{-2, 4, 4, 0}}) {
    auto bar = Toy::progress_bar(k.value, k.maximum);
    EXPECT_EQ(bar->max_value(), k.max_value) << k.value << "/" << k.maximum;
    EXPECT_DOUBLE_EQ(bar->ratio(), k.ratio) << k.value << "/" << k.maximum;
    EXPECT_FALSE(bar->show_percentage());
    EXPECT_EQ(bar->custom_minimum_size().y, 18);
    EXPECT_EQ(hex(flat_of(*bar, "fill")->bg_color), "#F4B73F");
  }
  // The radius is half the diameter cut down to a whole number: 75 / 2 = 37.5 gives 37. An even
  // size such as 72 would not show the cutting.
  for (auto [diameter, radius] : {std::pair{72.0f, 36.0f}, {75.0f, 37.0f}, {41.0f, 20.0f}}) {
    auto badge = Toy::badge("★", diameter);
    EXPECT_EQ(flat_of(*badge, "panel")->corner_radius[CORNER_TOP_LEFT], radius) << diameter;
    EXPECT_EQ(badge->custom_minimum_size(), Vec2(diameter, diameter));
  }
  auto pill = Toy::pill("DISPONÍVEL");
  StyleBoxFlat* box = flat_of(*pill, "panel");
  EXPECT_EQ(box->margin(SIDE_LEFT), 18);
  EXPECT_EQ(box->margin(SIDE_TOP), 10);
  EXPECT_EQ(box->shadow_size, 8);
}

TEST_F(VelmorUiTest, SegmentedRowsStartAtTheirIndexAndReportPresses) {
  std::vector<int> chosen;
  // Index 2 is past the end of a row of two options. It leaves both unpressed, and the row still
  // answers a later press.
  auto* out_of_range = root->add_child(
      Toy::segmented({"DESKTOP", "MOBILE"}, 2, [&](int i) { chosen.push_back(i); }));
  auto* row =
      root->add_child(Toy::segmented({"A", "B", "C"}, 1, [&](int i) { chosen.push_back(i); }));
  auto option = [](Control* r, int i) { return dynamic_cast<Button*>(r->child(i)); };
  EXPECT_FALSE(option(out_of_range, 0)->button_pressed());
  EXPECT_FALSE(option(out_of_range, 1)->button_pressed());
  EXPECT_TRUE(option(row, 1)->button_pressed());
  EXPECT_EQ(hex(flat_of(*option(row, 1), "pressed")->bg_color), "#2F9C95");
  option(row, 2)->activate();
  EXPECT_FALSE(option(row, 1)->button_pressed());
  EXPECT_TRUE(option(row, 2)->button_pressed());
  option(out_of_range, 0)->activate();
  // The first entry is 2 and not 1, so the option that starts pressed makes no report; the
  // activations do.
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST_F(VelmorUiTest, SegmentedRowsGiveWayOnNarrowScreens) {
  struct Case {
    float width;
    bool nominal;  // the options keep 28 px margins and 17 px type
  };
  for (const Case& k : {Case{900, true}, Case{420, false}, Case{330, false}}) {
    auto* holder = root->make_child<Control>("Holder");
    holder->set_position(Vec2(0, 0));
    holder->set_size(Vec2(k.width, 60));
    auto* row =
        holder->add_child(Toy::segmented({"HORIZONTAL", "VERTICAL", "AUTOMÁTICA"}, 0, nullptr));
    row->set_anchors_preset(LayoutPreset::FULL_RECT);
    // The sizes are read after a second pass, so that a change of margin or type made in answer to
    // the first pass's width is laid out too.
    layout();
    layout();
    SCOPED_TRACE(k.width);
    EXPECT_LE(row->combined_minimum_size().x, k.width);
    for (size_t i = 0; i < row->child_count(); ++i) {
      auto* option = dynamic_cast<Button*>(row->child(i));
      float margin = flat_of(*option, "normal")->margin(SIDE_LEFT);
      float font = option->theme_font_size();
      // On the narrow widths it is enough that either the margin or the type has changed. The two
      // checks below set how far both may shrink.
      EXPECT_EQ(margin == 28 && font == 17, k.nominal);
      EXPECT_GE(margin, 8);
      EXPECT_GE(font, 13);
      // The whole text fits inside its option.
      float text = option->theme_font()->string_width(option->displayed_text(), font);
      EXPECT_LE(text + 2 * margin, option->size().x + 0.5f);
      EXPECT_LE(option->global_rect().right(), k.width + 0.5f);
    }
    // `queue_free` puts the removal off until a frame is processed; without that frame the old row
    // would still be under `root` for the next width.
    holder->queue_free();
    tree.process_frame(0.016);
  }
}

TEST_F(VelmorUiTest, PortraitDirectionSizes) {
  struct Case {
    // Width and height do not shrink in step: 360x640 gives 54x48, wider than tall, but 320x480
    // gives 44x46, taller than wide. Even 1280x800 gets no more than 60.
    Vec2 viewport, size;
  };
  for (const Case& k :
       {Case{{390, 844}, {60, 60}}, Case{{360, 640}, {54, 48}}, Case{{375, 667}, {58, 51}},
        Case{{320, 480}, {44, 46}}, Case{{1280, 800}, {60, 60}}}) {
    EXPECT_EQ(Toy::portrait_direction_size(k.viewport), k.size)
        << k.viewport.x << "x" << k.viewport.y;
  }
  Button pad("\u2191");
  pad.set_focus_mode(FocusMode::NONE);
  Toy::style_portrait_direction(pad, Vec2(360, 640));
  EXPECT_EQ(pad.custom_minimum_size(), Vec2(54, 48));
  EXPECT_EQ(pad.focus_mode(), FocusMode::NONE);
  EXPECT_EQ(hex(flat_of(pad, "normal")->bg_color), "#2F9C95");
  EXPECT_EQ(Toy::direction_accessibility("\u2190"), "ACCESS_ROUTE_LEFT");
  EXPECT_EQ(Toy::direction_accessibility("x"), "x");
}

TEST_F(VelmorUiTest, HudIconsAreMadeOncePerKey) {
  // An unknown name gives a blank picture, not a null reference, and the blank is kept under its
  // name like a real icon.
  TextureRef blank = Toy::hud_icon("no_such_icon");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width, 32);
  EXPECT_EQ(blank->height, 32);
  bool transparent = true;
  for (size_t i = 3; i < blank->pixels.size(); i += 4)
    transparent = transparent && !blank->pixels[i];
  EXPECT_TRUE(transparent);
  EXPECT_EQ(Toy::hud_icon("no_such_icon"), blank);
  for (const std::string& key : Toy::hud_icon_keys()) {
    TextureRef icon = Toy::hud_icon(key);
    ASSERT_TRUE(icon) << key;
    EXPECT_EQ(icon->width, 32) << key;
    EXPECT_EQ(Toy::hud_icon(key), icon) << key;
    // Counts pixels that are more than half opaque. A 32 by 32 icon has 1024, and asking for more
    // than 40 catches a picture of the right size that came out empty.
    int inked = 0;
    for (size_t i = 0; i < icon->pixels.size(); i += 4)
      if (icon->pixels[i + 3] > 128) {
        ++inked;
        EXPECT_GT(icon->pixels[i], 240) << key;  // white lines, for callers to tint
      }
    EXPECT_GT(inked, 40) << key;
  }
}

TEST_F(VelmorUiTest, PauseHeadingAndScoreBand) {
  auto* column = root->make_child<VBoxContainer>();
  // With no callback an information button would have nothing to do, so null is returned and the
  // row holds the title alone.
  EXPECT_EQ(Toy::pause_heading(*column, "Dicas", nullptr), nullptr);
  Control* row = dynamic_cast<Control*>(column->child(0));
  ASSERT_EQ(row->child_count(), 1u);
  auto* title = dynamic_cast<Label*>(row->child(0));
  EXPECT_EQ(title->text(), "Pausa");
  EXPECT_EQ(title->theme_font_size(), Toy::T_TITLE);

  int infos = 0;
  Button* info = Toy::pause_heading(
      *column, "ENDLESS_TIPS", [&] { ++infos; }, "EndlessPauseTips");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name(), "EndlessPauseTips");
  EXPECT_EQ(info->tooltip_text(), "ENDLESS_TIPS");
  EXPECT_GE(info->custom_minimum_size().x, 44);
  info->activate();
  EXPECT_EQ(infos, 1);

  for (bool compact : {false, true}) {
    HBoxContainer* band_row = Toy::result_score_band(*column, "Pontuação", compact);
    auto* band = dynamic_cast<PanelContainer*>(band_row->parent());
    // Only the start of the name is compared, because both bands sit in one column and the second
    // may get a different ending.
    EXPECT_EQ(band->name().rfind("ResultScoreBand", 0), 0u);
    EXPECT_EQ(flat_of(*band, "panel")->margin(SIDE_TOP), compact ? 8 : 11);
    auto* value = dynamic_cast<Label*>(band->find_descendant("ResultScoreValue"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->theme_font_size(), compact ? 32 : 43);
    auto* caption = dynamic_cast<Label*>(value->parent()->child(0));
    EXPECT_EQ(caption->theme_font_size(), 14);
  }
}

TEST_F(VelmorUiTest, LeaveConfirmationOpensOnceAndCallsAfterItHasGone) {
  auto* screen = root->make_child<Control>("Pause");
  int leaves = 0;
  bool gone_when_called = false;
  auto on_leave = [&] {
    ++leaves;
    // Noted at the moment of the call, because a check made after the frame could not tell which
    // came first.
    gone_when_called = screen->find_child(Toy::PAUSE_CONFIRM_NAME) == nullptr;
  };
  Toy::confirm_pause_home(*screen, on_leave);
  Toy::confirm_pause_home(*screen, on_leave);
  EXPECT_EQ(screen->child_count(), 1u);
  auto* dialog = dynamic_cast<ConfirmDialog*>(screen->find_child(Toy::PAUSE_CONFIRM_NAME));
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->is_open());
  EXPECT_EQ(dialog->size(), Vec2(380, 152));
  EXPECT_EQ(dialog->ok_button()->text(), "PAUSE_HOME");
  EXPECT_EQ(dialog->cancel_button()->text(), "CANCELAR");
  EXPECT_EQ(hex(flat_of(*dialog->ok_button(), "normal")->bg_color), "#963D1C");
  EXPECT_EQ(hex(flat_of(*dialog->ok_button(), "hover")->bg_color), "#9D4B2C");
  tree.process_frame(0.016);
  EXPECT_TRUE(dialog->cancel_button()->has_focus());

  dialog->cancel();
  tree.process_frame(0.016);
  EXPECT_EQ(screen->find_child(Toy::PAUSE_CONFIRM_NAME), nullptr);
  EXPECT_EQ(leaves, 0);

  Toy::confirm_pause_home(*screen, on_leave);
  dialog = dynamic_cast<ConfirmDialog*>(screen->find_child(Toy::PAUSE_CONFIRM_NAME));
  ASSERT_TRUE(dialog);
  // Activation only schedules the callback: the count is 0 here, 1 after the next frame and still
  // 1 a frame later. By the time it runs the dialog has left the screen, so `on_leave` does not
  // meet it there.
  dialog->ok_button()->activate();
  EXPECT_EQ(leaves, 0);  // not before the end of the frame
  tree.process_frame(0.016);
  EXPECT_EQ(leaves, 1);
  EXPECT_TRUE(gone_when_called);
  tree.process_frame(0.016);
  EXPECT_EQ(leaves, 1);

  // A narrow screen gets a narrower window.
  root->set_base_size(Vec2(340, 640));
  // Base and window size change together, so the canvas is 340 wide with no scaling between them.
  // The dialog then measures 340 - 22 = 318 instead of its usual 380.
  root->set_window_size(Vec2(340, 640));
  Toy::confirm_pause_home(*screen, nullptr);
  dialog = dynamic_cast<ConfirmDialog*>(screen->find_child(Toy::PAUSE_CONFIRM_NAME));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(root->canvas_size().x, 340);
  EXPECT_EQ(dialog->size().x, 318);
}

TEST_F(VelmorUiTest, LightThemeAndCards) {
  ThemeRef theme = Toy::make_theme();
  EXPECT_EQ(theme->default_font, Toy::font_body());
  EXPECT_EQ(theme->default_font_size, 19);
  EXPECT_EQ(hex(*theme->color("Label", "font_color")), "#4A2F22");
  EXPECT_EQ(*theme->font("Button", "font"), Toy::font_bold());
  EXPECT_EQ(*theme->font_size("Button", "font_size"), 20);
  auto* card = dynamic_cast<StyleBoxFlat*>(theme->stylebox("PanelContainer", "panel")->get());
  ASSERT_TRUE(card);
  EXPECT_EQ(hex(card->bg_color), "#FFF4DD");
  EXPECT_EQ(card->corner_radius[0], 36);
  EXPECT_EQ(card->margin(SIDE_LEFT), 32);
  EXPECT_EQ(card->shadow_offset, Vec2(0, 14));
  // A drop-down's list is a light card with ink words, not the engine's dark list.
  auto* list = dynamic_cast<StyleBoxFlat*>(theme->stylebox("ChoiceList", "panel")->get());
  ASSERT_TRUE(list);
  EXPECT_EQ(hex(list->bg_color), "#FFF4DD");
  EXPECT_EQ(hex(*theme->color("ChoiceList", "font_color")), "#4A2F22");
  // Each call makes its own box.
  EXPECT_NE(Toy::card_box(), Toy::card_box());
  auto chip = Toy::arrow_chip_box(true);
  EXPECT_EQ(hex(chip->bg_color), "#F4B73F");
  EXPECT_EQ(chip->border_width[SIDE_TOP], 2);
  EXPECT_EQ(Toy::arrow_chip_box(false)->border_width[SIDE_TOP], 1);
  EXPECT_NEAR(Toy::hud_bar_box()->bg_color.a, 0.98f, 1e-6);
}

}  // namespace
}  // namespace velmor
