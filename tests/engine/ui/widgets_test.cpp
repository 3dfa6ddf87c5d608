/*
 * Builds small control trees, lays them out, feeds them pointer and key input, and checks the
 * resulting state, signals, sizes and drawn vertices. Where a test aims at a control, layout()
 * runs first, because the pointer positions rely on the rectangles it assigns. Signal handlers
 * append to local counters or vectors, so a test can check how often and in what order something
 * fired. The drawing tests render the root into a Canvas and read its vertices and commands, so
 * they need no window.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/toggle_switch.h"
#include "ui_fixture.h"

namespace velmor::ui {
namespace {

class WidgetTest : public testing::UiTest {
 protected:
  // Aims at the centre of the control's current global rectangle, so the tree must be laid out
  // first and nothing else may cover that point.
  void click(Control* c) {
    Vec2 p = c->global_rect().center();
    press(p);
    release(p);
  }
};

TEST_F(WidgetTest, ButtonStatesAndPressLeavingTheButton) {
  auto* b = root->make_child<Button>("Jogar");
  b->set_anchors_and_offsets_preset(LayoutPreset::TOP_LEFT);
  b->set_custom_minimum_size(Vec2(120, 40));
  int presses = 0;
  // The handler holds the local counter by reference, so this signal must not fire after the test
  // body returns.
  b->pressed.connect_forever([&] { ++presses; });
  layout();
  EXPECT_EQ(b->draw_mode(), DrawMode::NORMAL);
  // (60, 20) is the middle of the 120 x 40 button in the top-left corner.
  move(Vec2(60, 20));
  EXPECT_EQ(b->draw_mode(), DrawMode::HOVER);
  press(Vec2(60, 20));
  EXPECT_EQ(b->draw_mode(), DrawMode::PRESSED);
  // Released outside: no press.
  move(Vec2(400, 400), Vec2(0.0f), mouse_button_bit(MouseButton::LEFT));
  release(Vec2(400, 400));
  EXPECT_EQ(presses, 0);
  // The same press with its release inside counts once, which also shows that the abandoned press
  // left nothing behind.
  press(Vec2(60, 20));
  release(Vec2(60, 20));
  EXPECT_EQ(presses, 1);
  b->set_disabled(true);
  EXPECT_EQ(b->draw_mode(), DrawMode::DISABLED);
  press(Vec2(60, 20));
  release(Vec2(60, 20));
  EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTest, ToggleGroupsAreExclusive) {
  auto group = std::make_shared<ButtonGroup>();
  auto* row = root->make_child<HBoxContainer>();
  std::vector<Button*> options;
  for (const char* t : {"Fácil", "Normal", "Difícil"}) {
    auto* b = row->make_child<Button>(t);
    // Joining the group is enough to make a click leave the button pressed; no separate toggle
    // setting is needed here.
    b->set_button_group(group);
    options.push_back(b);
  }
  layout();
  // A group may start with nothing pressed, although a click cannot bring it back to that state
  // later.
  EXPECT_EQ(group->pressed_button(), nullptr);
  click(options[1]);
  EXPECT_EQ(group->pressed_button(), options[1]);
  click(options[2]);
  EXPECT_EQ(group->pressed_button(), options[2]);
  EXPECT_FALSE(options[1]->button_pressed());
  click(options[2]);  // pressing the pressed one keeps it
  EXPECT_EQ(group->pressed_button(), options[2]);
}

TEST_F(WidgetTest, CheckBoxAndSwitchToggleAndMeasureTheirMark) {
  auto* check = root->make_child<CheckBox>("Som");
  auto* sw = root->make_child<ToggleSwitch>("Vibração");
  // Nothing arranges these two siblings, so the switch is moved down to keep it off the point
  // where the check box is clicked.
  sw->set_position(Vec2(0, 100));
  std::vector<bool> seen;
  check->toggled.connect_forever([&](bool on) { seen.push_back(on); });
  layout();
  click(check);
  click(check);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  click(sw);
  EXPECT_TRUE(sw->button_pressed());
  // The switch's mark is twice as wide as the check box's.
  Button plain("Som");
  // Both controls carry the same caption, so the extra width comes from the mark.
  EXPECT_GT(check->combined_minimum_size().x, plain.combined_minimum_size().x);
  EXPECT_GT(sw->combined_minimum_size().x - check->combined_minimum_size().x, 10.0f);
}

TEST_F(WidgetTest, RangeSliderAndProgressBar) {
  ProgressBar bar;
  bar.set_max(0);  // an empty range shows nothing
  bar.set_value(5);
  // With a maximum of 0 the span is zero, and ratio() must give 0 instead of the result of a
  // division by zero.
  EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);
  bar.set_max(200);
  bar.set_value(50);
  bar.set_show_percentage(true);
  // 50 of 200 is a quarter, hence 25 with a space before the sign.
  EXPECT_EQ(bar.percentage_text(), "25 %");
  bar.set_value(900);
  // 900 lies above the maximum of 200, and the ratio stops at 1.
  EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);

  auto* slider = root->make_child<Slider>();
  slider->set_anchors_and_offsets_preset(LayoutPreset::TOP_LEFT);
  slider->set_custom_minimum_size(Vec2(216, 20));  // track 200 between two 8-px thumb ends
  slider->set_max(10);
  std::vector<double> values;
  slider->value_changed.connect_forever([&](double v) { values.push_back(v); });
  layout();
  press(Vec2(8 + 100, 10));
  // The track starts 8 px in, so x = 108 is 100 px along its 200 px: 100 / 200 x 10 = 5.
  EXPECT_DOUBLE_EQ(slider->value(), 5);
  // The held-button bit makes this move a drag. 163 / 200 x 10 = 8.15, which the step turns into
  // 8.
  move(Vec2(8 + 163, 10), Vec2(0.0f), mouse_button_bit(MouseButton::LEFT));
  EXPECT_DOUBLE_EQ(slider->value(), 8);  // snapped to the step
  move(Vec2(900, 10), Vec2(0.0f), mouse_button_bit(MouseButton::LEFT));
  release(Vec2(900, 10));
  EXPECT_DOUBLE_EQ(slider->value(), 10);
  // No grab_focus() call comes before this key, so the earlier press on the slider must have given
  // it the focus.
  key(Key::LEFT);
  EXPECT_DOUBLE_EQ(slider->value(), 9);
  // Four changes give four entries; the release at x = 900 adds none because the value is already
  // 10.
  EXPECT_EQ(values, (std::vector<double>{5, 8, 10, 9}));
}

TEST_F(WidgetTest, DropDownOpensPicksAndCloses) {
  auto* drop = root->make_child<DropDown>();
  drop->add_item("Português (Brasil)");
  drop->add_item("English");
  drop->add_item("Français (France)");
  std::vector<int> picked;
  drop->item_selected.connect_forever([&](int i) { picked.push_back(i); });
  layout();
  EXPECT_EQ(drop->selected(), 0);
  press(drop->global_rect().center());
  release(drop->global_rect().center());
  ASSERT_TRUE(drop->menu()->is_open());
  // The list has just opened, so it needs a layout pass before its rectangle and row positions can
  // be used.
  layout();
  ChoiceList* menu = drop->menu();
  float rh = menu->row_height();
  // Two and a half rows below the top padding is the middle of the third row. With rows of 30 and
  // a padding of 4, y would be 79, inside that row's 64 to 94.
  Vec2 third = menu->global_rect().position +
               Vec2(20, menu->theme_stylebox("panel")->margin(SIDE_TOP) + rh * 2.5f);
  move(third);
  press(third);
  release(third);
  EXPECT_FALSE(menu->is_open());
  EXPECT_EQ(picked, std::vector<int>{2});
  EXPECT_EQ(drop->text(), "Français (France)");
  // Keyboard: open, move down, accept.
  drop->grab_focus();
  key(Key::ENTER);
  ASSERT_TRUE(menu->is_open());
  // The list opens on the current choice, index 2, so Up leads to index 1 and Enter accepts it.
  key(Key::UP);
  key(Key::ENTER);
  EXPECT_EQ(drop->selected(), 1);
  EXPECT_TRUE(drop->has_focus());  // focus came back from the list
}

TEST_F(WidgetTest, LabelWrapAndEllipsisDriveTheMinimumSize) {
  auto* column = root->make_child<VBoxContainer>();
  column->set_anchors_preset(LayoutPreset::TOP_LEFT);
  // Fixes the column at 200 px, narrower than the sentence, so the two labels inside must wrap or
  // cut their text.
  column->set_offset(SIDE_RIGHT, 200);
  const std::string text = "Colete todos os itens e chegue ao destino antes do fim do tempo.";
  auto* wrapped = column->make_child<Label>(text);
  wrapped->set_autowrap(AutowrapMode::WORD_SMART);
  auto* cut = column->make_child<Label>(text);
  cut->set_ellipsis(true);
  auto* plain = root->make_child<Label>(text);
  layout();
  EXPECT_GT(wrapped->line_count(), 1);
  EXPECT_EQ(wrapped->size().x, 200);
  EXPECT_GE(wrapped->size().y, wrapped->line_count() * wrapped->text_layout().line_height() - 0.5f);
  EXPECT_EQ(cut->line_count(), 1);
  EXPECT_LE(cut->text_layout().max_line_width(), 200.0f);
  // This label has neither wrapping nor an ellipsis, so its minimum width is that of the whole
  // sentence.
  EXPECT_GT(plain->size().x, 200);
  // A minimum width above 200 from either child would have widened the column.
  EXPECT_EQ(column->size().x, 200);
}

TEST_F(WidgetTest, ModulateVisibilityAndClippingReachTheDrawList) {
  auto* parent = root->make_child<ColorRect>(Color(1, 0, 0, 1), "Parent");
  parent->set_offset(SIDE_RIGHT, 100);
  parent->set_offset(SIDE_BOTTOM, 100);
  auto* child = parent->make_child<ColorRect>(Color(0, 0, 1, 1), "Child");
  child->set_offset(SIDE_LEFT, 50);
  child->set_offset(SIDE_RIGHT, 300);  // pokes out of the parent
  child->set_offset(SIDE_BOTTOM, 10);
  parent->set_modulate(Color(1, 1, 1, 0.5f));
  parent->set_self_modulate(Color(0, 1, 0, 1));  // tints the parent only
  Canvas canvas;
  root->render(canvas);
  ASSERT_EQ(canvas.vertices().size(), 8u);  // two quads
  uint32_t parent_colour = canvas.vertices()[0].color;
  // A parent is drawn before its child, so vertices 0 to 3 are the parent's quad and 4 to 7 the
  // child's.
  uint32_t child_colour = canvas.vertices()[4].color;
  EXPECT_EQ(parent_colour, to_rgba8(Color(0, 0, 0, 0.5f)));  // red x green self-tint, half alpha
  EXPECT_EQ(child_colour, to_rgba8(Color(0, 0, 1, 0.5f)));
  EXPECT_FALSE(canvas.commands().back().clipped);

  parent->set_clip_contents(true);
  root->render(canvas);
  ASSERT_FALSE(canvas.commands().empty());
  EXPECT_TRUE(canvas.commands().back().clipped);
  // The clip is the parent's own rectangle, so the part of the child from x = 100 to 300 is cut
  // off.
  EXPECT_EQ(canvas.commands().back().clip, Rect2(0, 0, 100, 100));

  child->hide();
  root->render(canvas);
  // The canvas is reused, yet it holds one quad and not the earlier ones too, so render() starts
  // from an empty list.
  EXPECT_EQ(canvas.vertices().size(), 4u);
  parent->set_modulate(Color(1, 1, 1, 0));
  root->render(canvas);
  EXPECT_TRUE(canvas.vertices().empty());  // fully transparent shapes are skipped
}

// A list cut by its view fades into the colour behind it at the edges that hide more items,
// instead of ending in a hard line through a row of text, and its thumb is a capsule.
TEST_F(WidgetTest, ScrollListsFadeAtHiddenEdgesWithARoundThumb) {
  const Color behind(0.2f, 0.3f, 0.4f, 1.0f);
  auto* scroll = root->make_child<ScrollContainer>();
  scroll->set_size(Vec2(200, 100));
  scroll->add_theme_color_override("fade_color", behind);
  scroll->add_theme_color_override("bar_color", Color(1, 1, 1, 1));
  // Content 400 high in a view of 100 leaves a scroll range of 300, so the offsets 0, 150 and 300
  // below are the top, the middle and the bottom.
  block(scroll, Vec2(200, 400));
  layout();
  // Vertices in the fade colour, solid at the edge and clear inside; rows of them by y.
  auto fades = [&](std::set<int>& solid_rows, std::set<int>& clear_rows) {
    Canvas canvas;
    root->render(canvas);
    for (const auto& v : canvas.vertices()) {
      Color c = behind;
      // The low 24 bits hold the colour and the top byte the alpha, so the colour is matched first
      // and the alpha is sorted out afterwards.
      if ((v.color & 0xFFFFFF) != (to_rgba8(c) & 0xFFFFFF)) continue;
      int alpha = static_cast<int>(v.color >> 24);
      if (alpha == 255) solid_rows.insert(static_cast<int>(v.y));
      if (alpha == 0) clear_rows.insert(static_cast<int>(v.y));
    }
    return canvas;
  };
  struct Case {
    float scroll;
    std::set<int> solid, clear;
  };
  // The fade band is 24 px deep. At the top of the list the bottom edge alone hides items, so it
  // runs from clear at 76 to solid at 100; in the middle both edges fade; at the end just the top
  // one does, from 0 to 24.
  for (const Case& k :
       {Case{0, {100}, {76}}, Case{150, {0, 100}, {24, 76}}, Case{300, {0}, {24}}}) {
    scroll->set_scroll(Vec2(0, k.scroll));
    layout();
    std::set<int> solid, clear;
    fades(solid, clear);
    EXPECT_EQ(solid, k.solid) << k.scroll;
    EXPECT_EQ(clear, k.clear) << k.scroll;
  }
  // The thumb: many white vertices (a rounded contour), not a four-corner rectangle.
  Canvas canvas;
  root->render(canvas);
  int white = 0;
  for (const auto& v : canvas.vertices()) white += (v.color & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 8);
  // Without a fade colour nothing is drawn over the list.
  scroll->add_theme_color_override("fade_color", colors::TRANSPARENT);
  std::set<int> solid, clear;
  fades(solid, clear);
  EXPECT_TRUE(solid.empty() && clear.empty());
}

TEST_F(WidgetTest, TextureRectCoversKeepingTheAspect) {
  auto tex = std::make_shared<Texture>(200, 100);
  TextureRect r(tex);
  EXPECT_EQ(r.combined_minimum_size(), Vec2(200, 100));
  // Without this the texture's 200 px minimum width would stand in the way of the 100 px size set
  // next.
  r.set_ignore_texture_size(true);
  r.set_size(Vec2(100, 100));
  // Covering takes the larger scale, max(100 / 200, 100 / 100) = 1, so 100 of the 200 texels
  // across are visible and 50 are cut from each side.
  r.set_stretch_mode(StretchMode::COVER);
  Rect2 dest, source;
  r.placement(dest, source);
  EXPECT_EQ(dest, Rect2(0, 0, 100, 100));
  EXPECT_EQ(source, Rect2(50, 0, 100, 100));  // the middle square of the image
  r.set_stretch_mode(StretchMode::FIT_CENTERED);
  r.placement(dest, source);
  // Fitting takes the smaller scale, 0.5, giving 100 x 50, and centring leaves (100 - 50) / 2 = 25
  // above it.
  EXPECT_EQ(dest, Rect2(0, 25, 100, 50));
}

}  // namespace
}  // namespace velmor::ui
