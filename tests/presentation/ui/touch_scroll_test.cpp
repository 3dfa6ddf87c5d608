// One-finger scrolling: a tap still presses, a drag past the dead zone scrolls and presses
// nothing, only scrollable axes follow the finger, and one finger is tracked at a time.
#include "presentation/ui/touch_scroll.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_fixture.h"

namespace velmor {
namespace {

using namespace velmor::ui;

// Feeds touch events to a scroll area full of buttons and checks whether each gesture ends as a
// press, a scroll or nothing. SetUp stacks ten rows of 80 pixels in a view 300 high, so there are
// 500 pixels to scroll. finger and slide push events into the shared tree, and the rows log their
// numbers in `presses`. A gesture is a touch down, slides and a lift with the same index; a finger
// left down stays tracked into the next step.
class TouchScrollTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    scroll = root->make_child<TouchScroll>();
    scroll->set_position({100, 100});
    scroll->set_size({300, 300});
    list = scroll->make_child<VBoxContainer>("List");
    // Without gaps, row i starts exactly 80 * i below the top of the list.
    list->add_theme_constant_override("separation", 0);
    for (int i = 0; i < 10; ++i) {
      auto* b = list->make_child<Button>("Linha " + std::to_string(i));
      b->set_custom_minimum_size({300, 80});
      b->pressed.connect_forever([this, i] { presses.push_back(i); });
    }
    layout();
  }
  void finger(int index, Vec2 at, bool down) {
    tree.push_input(InputEvent::touch(index, at, down));
  }
  void slide(int index, Vec2 from, Vec2 to) {
    InputEvent e;
    e.type = InputEventType::TOUCH_DRAG;
    e.touch_index = index;
    e.position = to;
    // The event carries both the new position and the step, so `from` has to be where this finger
    // was last.
    e.relative = to - from;
    tree.push_input(e);
    layout();
  }

  TouchScroll* scroll = nullptr;
  VBoxContainer* list = nullptr;
  std::vector<int> presses;
};

TEST_F(TouchScrollTest, ATapPressesADragOfElevenScrollsAndTenDoesNot) {
  struct Case {
    float moved;
    float scrolled;
    std::vector<int> pressed;
  };
  // Ten pixels still count as a tap on row 0. At eleven the list moves the full 11, so the dead
  // zone is not subtracted from the scroll.
  for (const Case& k : {Case{0, 0, {0}}, Case{10, 0, {0}}, Case{11, 11, {}}, Case{60, 60, {}}}) {
    // Back to the top, or the touch point could lie on another row after a case that scrolled.
    scroll->set_scroll({0, 0});
    presses.clear();
    Vec2 at(250, 140);  // on the first row
    finger(0, at, true);
    slide(0, at, at - Vec2(0, k.moved));
    finger(0, at - Vec2(0, k.moved), false);
    layout();
    EXPECT_FLOAT_EQ(scroll->scroll().y, k.scrolled) << k.moved;
    EXPECT_EQ(presses, k.pressed) << k.moved;
    EXPECT_EQ(scroll->finger(), -1);
  }
}

TEST_F(TouchScrollTest, OnlyTheScrollableAxisFollowsTheFinger) {
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  layout();
  finger(0, {250, 300}, true);
  // The 200 pixels sideways are dropped, while the 15 upwards pass the dead zone by themselves.
  slide(0, {250, 300}, {50, 285});  // far sideways, a little up
  EXPECT_FLOAT_EQ(scroll->scroll().x, 0);
  EXPECT_FLOAT_EQ(scroll->scroll().y, 15);
  // Sideways alone never starts a drag on this area.
  finger(0, {50, 285}, false);
  scroll->set_scroll({0, 0});
  finger(0, {250, 300}, true);
  slide(0, {250, 300}, {20, 300});
  EXPECT_FALSE(scroll->finger_dragging());
  finger(0, {20, 300}, false);
}

TEST_F(TouchScrollTest, ASecondFingerIsIgnoredAndHidingForgetsTheFirst) {
  int started = 0, ended = 0;
  scroll->scroll_started.connect_forever([&] { ++started; });
  scroll->scroll_ended.connect_forever([&] { ++ended; });
  finger(0, {250, 300}, true);
  finger(1, {150, 300}, true);
  EXPECT_EQ(scroll->finger(), 0);
  slide(1, {150, 300}, {150, 200});
  EXPECT_FLOAT_EQ(scroll->scroll().y, 0) << "the second finger moves nothing";
  slide(0, {250, 300}, {250, 260});
  EXPECT_FLOAT_EQ(scroll->scroll().y, 40);
  finger(1, {150, 200}, false);
  EXPECT_EQ(scroll->finger(), 0) << "lifting the other finger ends nothing";
  finger(0, {250, 260}, false);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);

  finger(0, {250, 300}, true);
  slide(0, {250, 300}, {250, 250});
  // Hidden in mid-drag, with no lift sent: the area has to drop finger 0 itself, and the slide
  // that follows must not bring it back.
  scroll->hide();
  slide(0, {250, 250}, {250, 200});
  EXPECT_EQ(scroll->finger(), -1);
  scroll->show();
  layout();
  finger(0, {250, 200}, false);
  // Index 1 was ignored earlier while finger 0 was held, so accepting it here proves that the old
  // finger is forgotten.
  finger(1, {250, 300}, true);
  EXPECT_EQ(scroll->finger(), 1) << "the next touch starts afresh";
}

TEST_F(TouchScrollTest, ControlsInsideLetSwipesThroughButKeepTheirOwnPresses) {
  EXPECT_EQ(dynamic_cast<Button*>(list->child(0))->mouse_filter(), MouseFilter::PASS);
  // Controls added later are prepared as they come in.
  auto* languages = list->make_child<DropDown>("Languages");
  auto* volume = list->make_child<Slider>(false, "Volume");
  auto* inner = list->make_child<ScrollContainer>("Inner");
  auto* inner_button = inner->make_child<Button>("Inner button");
  auto* late = list->make_child<Button>("Late");
  EXPECT_EQ(languages->action_mode(), ActionMode::RELEASE);
  // Sliders and nested scroll areas need drags for themselves and keep STOP. The button inside the
  // nested area keeps it too, so the preparation does not reach into that area.
  EXPECT_EQ(volume->mouse_filter(), MouseFilter::STOP);
  EXPECT_EQ(inner->mouse_filter(), MouseFilter::STOP);
  EXPECT_EQ(inner_button->mouse_filter(), MouseFilter::STOP);
  EXPECT_EQ(late->mouse_filter(), MouseFilter::PASS);
}

}  // namespace
}  // namespace velmor
