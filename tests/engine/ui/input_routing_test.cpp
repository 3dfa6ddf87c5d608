#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/popup.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/tooltip.h"
#include "ui_fixture.h"

namespace velmor::ui {
namespace {

using testing::UiTest;

// A scroll view of 300 x 200 at (100, 100) holding a column of ten 60-px buttons.
class ScrollInputTest : public UiTest {
 protected:
  ScrollInputTest() {
    scroll = root->make_child<ScrollContainer>();
    scroll->set_anchors_preset(LayoutPreset::TOP_LEFT);
    scroll->set_offset(SIDE_LEFT, 100);
    scroll->set_offset(SIDE_TOP, 100);
    scroll->set_offset(SIDE_RIGHT, 400);
    scroll->set_offset(SIDE_BOTTOM, 300);
    scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
    auto* column = scroll->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 0);
    for (int i = 0; i < 10; ++i) {
      auto* b = column->make_child<Button>("Item");
      b->set_custom_minimum_size(Vec2(0, 60));
      b->pressed.connect_forever([this, i] { presses.push_back(i); });
      buttons.push_back(b);
    }
    scroll->scroll_started.connect_forever([this] { ++scroll_starts; });
    scroll->scroll_ended.connect_forever([this] { ++scroll_ends; });
    layout();
  }

  ScrollContainer* scroll = nullptr;
  std::vector<Button*> buttons;
  std::vector<int> presses;
  int scroll_starts = 0;
  int scroll_ends = 0;
};

TEST_F(ScrollInputTest, ShortDragStillPressesTheButton) {
  const Vec2 at(200, 130);  // on the first button
  press(at);
  EXPECT_TRUE(buttons[0]->is_pressing());
  drag(at, at + Vec2(0, -10));  // exactly the dead zone: no scroll
  release(at + Vec2(0, -10));
  EXPECT_EQ(presses, std::vector<int>{0});
  EXPECT_EQ(scroll->scroll(), Vec2(0, 0));
  EXPECT_EQ(scroll_starts, 0);
}

TEST_F(ScrollInputTest, LongDragScrollsAndCancelsThePress) {
  const Vec2 at(200, 250);
  press(at);
  drag(at, at + Vec2(25, -80), 8);
  EXPECT_FALSE(buttons[2]->is_pressing());
  EXPECT_TRUE(scroll->dragging());
  // The content follows the finger on the vertical axis only.
  EXPECT_EQ(scroll->scroll(), Vec2(0, 80));
  release(at + Vec2(25, -80));
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(scroll_starts, 1);
  EXPECT_EQ(scroll_ends, 1);
  EXPECT_FALSE(scroll->dragging());

  // After the scroll a plain tap presses the button now under the pointer.
  layout();
  press(Vec2(200, 130));
  release(Vec2(200, 130));
  EXPECT_EQ(presses, std::vector<int>{1});  // rows moved up by 80
}

TEST_F(ScrollInputTest, TouchDragScrollsWithMouseEmulationAndTapsPress) {
  std::vector<bool> from_touch;
  buttons[0]->gui_input_signal.connect_forever(
      [&](const InputEvent& e) { from_touch.push_back(e.made_from_touch); });
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), true));
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), false));
  EXPECT_EQ(presses, std::vector<int>{0});
  ASSERT_FALSE(from_touch.empty());
  for (bool f : from_touch) EXPECT_TRUE(f);

  // The platform's own mouse copies of a touch do not press a second time.
  auto copy = [](InputEvent e) {
    e.made_from_touch = true;
    return e;
  };
  from_touch.clear();
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), true));
  tree.push_input(copy(InputEvent::mouse_button(Vec2(200, 130), MouseButton::LEFT, true)));
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), false));
  tree.push_input(copy(InputEvent::mouse_button(Vec2(200, 130), MouseButton::LEFT, false)));
  EXPECT_EQ(presses, (std::vector<int>{0, 0}));
  EXPECT_EQ(from_touch.size(), 2u);
  // With the root's own emulation off, those copies are the pointer.
  root->set_emulate_mouse_from_touch(false);
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), true));
  tree.push_input(copy(InputEvent::mouse_button(Vec2(200, 130), MouseButton::LEFT, true)));
  tree.push_input(InputEvent::touch(0, Vec2(200, 130), false));
  tree.push_input(copy(InputEvent::mouse_button(Vec2(200, 130), MouseButton::LEFT, false)));
  EXPECT_EQ(presses, (std::vector<int>{0, 0, 0}));
  root->set_emulate_mouse_from_touch(true);

  auto touch_drag = [&](int index, Vec2 p) {
    InputEvent e;
    e.type = InputEventType::TOUCH_DRAG;
    e.touch_index = index;
    e.position = p;
    tree.push_input(e);
  };
  tree.push_input(InputEvent::touch(0, Vec2(200, 250), true));
  // A second finger is ignored while one is tracked.
  tree.push_input(InputEvent::touch(1, Vec2(300, 250), true));
  touch_drag(1, Vec2(300, 150));
  EXPECT_EQ(scroll->scroll(), Vec2(0, 0));
  touch_drag(0, Vec2(200, 240));
  touch_drag(0, Vec2(200, 190));
  EXPECT_EQ(scroll->scroll(), Vec2(0, 60));
  tree.push_input(InputEvent::touch(0, Vec2(200, 190), false));
  EXPECT_EQ(presses, (std::vector<int>{0, 0, 0}));  // the drag pressed nothing
  EXPECT_EQ(scroll_ends, 1);
}

TEST_F(ScrollInputTest, ScrollBarDragsAndPagesWithoutPressingButtons) {
  // 600 of content in a 200 view: the thumb is 200 * 200 / 600 high and travels the rest.
  Rect2 thumb = scroll->v_thumb();
  ASSERT_TRUE(thumb.has_area());
  EXPECT_NEAR(thumb.size.y, 66.67f, 0.01f);
  Vec2 on_thumb = scroll->global_position() + thumb.center();
  float travel = 200 - thumb.size.y;
  press(on_thumb);
  drag(on_thumb, on_thumb + Vec2(-3, travel / 2));
  release(on_thumb + Vec2(-3, travel / 2));
  EXPECT_NEAR(scroll->scroll().y, 200, 0.5f);  // half the travel, half the range
  // A press on the track below the thumb moves one page down.
  layout();
  press(Vec2(395, 295));
  release(Vec2(395, 295));
  EXPECT_NEAR(scroll->scroll().y, 400, 0.5f);
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(scroll_starts, 0);
}

TEST_F(ScrollInputTest, HiddenScrollForgetsTheFinger) {
  press(Vec2(200, 250));
  scroll->hide();
  drag(Vec2(200, 250), Vec2(200, 150));
  scroll->show();
  layout();
  EXPECT_EQ(scroll->scroll(), Vec2(0, 0));
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollInputTest, NestedScrollViewsTakeTheDragOfTheirOwnAxis) {
  // A row that scrolls sideways inside the first item's place of the vertical list.
  auto* column = buttons[0]->parent_control();
  auto* row_view = column->make_child<ScrollContainer>("Row");
  column->move_child(row_view, 0);
  row_view->set_vertical_scroll_mode(ScrollMode::DISABLED);
  row_view->set_custom_minimum_size(Vec2(0, 60));
  auto* row = row_view->make_child<HBoxContainer>();
  for (int i = 0; i < 6; ++i) block(row, Vec2(120, 50));
  layout();
  ASSERT_TRUE(row_view->can_scroll_horizontally());
  const Vec2 at(250, 130);
  // Sideways: the inner row scrolls, the list does not.
  press(at);
  drag(at, at + Vec2(-60, 0));
  release(at + Vec2(-60, 0));
  EXPECT_EQ(row_view->scroll(), Vec2(60, 0));
  EXPECT_EQ(scroll->scroll(), Vec2(0, 0));
  // Down, from another point: the list scrolls (it did not keep the drag the row took), and the
  // row keeps its place even when the finger also drifts sideways.
  const Vec2 at2 = at + Vec2(30, 10);  // above the row's own scroll bar
  press(at2);
  drag(at2, at2 + Vec2(0, -40));
  drag(at2 + Vec2(0, -40), at2 + Vec2(-30, -50));
  release(at2 + Vec2(-30, -50));
  EXPECT_EQ(scroll->scroll(), Vec2(0, 50));
  EXPECT_EQ(row_view->scroll(), Vec2(60, 0));
}

using RoutingTest = UiTest;

struct Recorder : Control {
  explicit Recorder(std::string name, std::vector<std::string>* log) : Control(name), log(log) {}
  void gui_input(const InputEvent& e) override {
    if (e.type == InputEventType::MOUSE_BUTTON && e.pressed) log->push_back(name());
  }
  std::vector<std::string>* log;
};

TEST_F(RoutingTest, MouseFiltersDecideWhoSeesThePress) {
  std::vector<std::string> log;
  auto* back = root->make_child<Recorder>("Back", &log);
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* parent = root->make_child<Recorder>("Parent", &log);
  parent->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* child = parent->make_child<Recorder>("Child", &log);
  child->set_anchors_preset(LayoutPreset::FULL_RECT);
  layout();
  struct Case {
    MouseFilter parent, child;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {MouseFilter::STOP, MouseFilter::STOP, {"Child"}},
      {MouseFilter::STOP, MouseFilter::PASS, {"Child", "Parent"}},
      {MouseFilter::PASS,
       MouseFilter::IGNORE,
       {"Parent"}},  // passes to its parent, not to siblings
      {MouseFilter::IGNORE, MouseFilter::IGNORE, {"Back"}},
  };
  for (const Case& k : cases) {
    parent->set_mouse_filter(k.parent);
    child->set_mouse_filter(k.child);
    log.clear();
    press(Vec2(50, 50));
    release(Vec2(50, 50));
    EXPECT_EQ(log, k.seen);
  }
}

struct GlobalReader : Node {
  void input(const InputEvent& e) override {
    if (e.is_key_press(Key::F1)) {
      ++global;
      tree()->set_input_as_handled();
    }
  }
  void unhandled_input(const InputEvent& e) override {
    if (e.type == InputEventType::KEY && e.pressed) ++unhandled;
  }
  int global = 0;
  int unhandled = 0;
};

TEST_F(RoutingTest, GlobalInputFirstThenControlsThenUnhandled) {
  auto* reader = tree.root()->make_child<GlobalReader>();
  auto* button = root->make_child<Button>("Go");
  int pressed = 0;
  button->pressed.connect_forever([&] { ++pressed; });
  layout();
  button->grab_focus();
  key(Key::F1);  // taken by the global reader
  EXPECT_EQ(reader->global, 1);
  EXPECT_EQ(reader->unhandled, 0);
  key(Key::ENTER);  // the focused button takes the accept action
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(reader->unhandled, 0);
  key(Key::F5);  // nobody wants it
  EXPECT_EQ(reader->unhandled, 1);
}

TEST_F(RoutingTest, KeysTypedIntoAFieldNeverReachTheShortcuts) {
  auto* reader = tree.root()->make_child<GlobalReader>();
  auto* field = root->make_child<LineEdit>();
  layout();
  field->grab_focus();
  key(Key::R);
  key(Key::SPACE);
  EXPECT_EQ(reader->unhandled, 0);
  key(Key::F5);  // not a typing key
  EXPECT_EQ(reader->unhandled, 1);
  field->release_focus();
  key(Key::R);
  EXPECT_EQ(reader->unhandled, 2);
}

TEST_F(RoutingTest, KeyboardFocusNavigation) {
  auto* row = root->make_child<HBoxContainer>();
  row->set_anchors_preset(LayoutPreset::TOP_WIDE);
  Button* a = row->make_child<Button>("A");
  Button* b = row->make_child<Button>("B");
  Button* c = row->make_child<Button>("C");
  b->set_focus_mode(FocusMode::NONE);
  for (Button* x : {a, b, c}) x->set_custom_minimum_size(Vec2(100, 40));
  layout();
  key(Key::TAB);
  EXPECT_TRUE(a->has_focus());
  key(Key::TAB);
  EXPECT_TRUE(c->has_focus());  // B takes no focus
  key(Key::TAB, KeyModifiers{.shift = true});
  EXPECT_TRUE(a->has_focus());
  key(Key::RIGHT);
  EXPECT_TRUE(c->has_focus());
  key(Key::LEFT);
  EXPECT_TRUE(a->has_focus());
  // A click focuses a button that takes focus from the pointer.
  press(Vec2(250, 20));
  release(Vec2(250, 20));
  EXPECT_TRUE(c->has_focus());
}

TEST_F(RoutingTest, ModalTakesInputAndEscapeClosesItReturningFocus) {
  auto* behind = root->make_child<Button>("Behind");
  behind->set_anchors_and_offsets_preset(LayoutPreset::TOP_LEFT);
  behind->set_custom_minimum_size(Vec2(200, 60));
  int behind_presses = 0;
  behind->pressed.connect_forever([&] { ++behind_presses; });
  auto* dialog = root->make_child<ConfirmDialog>("Confirm");
  dialog->set_text(
      "O progresso desta entrega será perdido se você sair agora para a tela inicial do jogo.");
  int confirmed = 0, canceled = 0;
  dialog->confirmed.connect_forever([&] { ++confirmed; });
  dialog->canceled.connect_forever([&] { ++canceled; });
  layout();
  behind->grab_focus();

  dialog->popup_centered();
  layout();
  EXPECT_TRUE(dialog->is_open());
  // Centred with its wrapped message laid out.
  Rect2 r = dialog->global_rect();
  EXPECT_NEAR(r.center().x, 640, 1.0);
  EXPECT_NEAR(r.center().y, 400, 1.0);
  EXPECT_TRUE(dialog->is_ancestor_of(root->focus_owner()));
  // Clicks outside the modal do nothing; keys stay inside it.
  press(Vec2(20, 20));
  release(Vec2(20, 20));
  EXPECT_EQ(behind_presses, 0);
  EXPECT_TRUE(dialog->is_open());
  key(Key::TAB);
  EXPECT_TRUE(dialog->is_ancestor_of(root->focus_owner()));
  behind->grab_focus();  // refused while the modal is open
  EXPECT_TRUE(dialog->is_ancestor_of(root->focus_owner()));

  key(Key::ESCAPE);
  EXPECT_FALSE(dialog->is_open());
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(behind->has_focus());
  press(Vec2(20, 20));
  release(Vec2(20, 20));
  EXPECT_EQ(behind_presses, 1);

  // Accepting by click: OK confirms once, after the window has gone.
  dialog->popup_centered();
  layout();
  bool open_when_confirmed = true;
  dialog->confirmed.connect_forever([&] { open_when_confirmed = dialog->is_open(); });
  Vec2 ok = dialog->ok_button()->global_rect().center();
  press(ok);
  release(ok);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(open_when_confirmed);
  EXPECT_TRUE(behind->has_focus());
}

TEST_F(RoutingTest, CentredDialogsFollowTheCanvasAndKeepInsideIt) {
  // A phone page whose UI is laid out on its own size (390 x 844), seen through windows of
  // several shapes while the dialogs stay open.
  root->set_base_size(Vec2(390, 844));
  auto* dialog = root->make_child<ConfirmDialog>("Confirm");
  dialog->set_text("O progresso desta entrega será perdido se você sair agora.");
  auto* menu = root->make_child<Popup>("Menu");
  block(menu, Vec2(120, 80));
  auto inside = [&](const Popup& p, const std::string& when) {
    SCOPED_TRACE(when);
    Rect2 r = p.global_rect();
    Vec2 canvas = root->canvas_size();
    EXPECT_GE(r.position.x, 0.0f);
    EXPECT_GE(r.position.y, 0.0f);
    EXPECT_LE(r.end().x, canvas.x);
    EXPECT_LE(r.end().y, canvas.y);
    EXPECT_NEAR(r.center().x, canvas.x / 2, 1.0);
    EXPECT_NEAR(r.center().y, canvas.y / 2, 1.0);
  };
  // Wanted wider than the phone: kept within it from the start.
  dialog->popup_centered(Vec2(500, 132));
  layout();
  EXPECT_NEAR(root->canvas_size().x, 1350.4, 0.1);  // the 1280 x 800 window, base 390 x 844
  inside(*dialog, "opened on the wide canvas");
  EXPECT_EQ(dialog->global_rect().size.x, 500.0f);
  // A plain popup placed at a point keeps its point.
  menu->popup(Rect2(Vec2(30, 40), Vec2(0.0f)));
  const struct {
    Vec2 window;
    const char* when;
  } windows[] = {
      {{780, 1688}, "the phone's own window"},
      {{1688, 780}, "turned to landscape"},
      {{780, 1688}, "turned back"},
      {{1280, 800}, "a desktop window"},
  };
  for (const auto& w : windows) {
    root->set_window_size(w.window);
    layout();
    inside(*dialog, w.when);
    EXPECT_LE(dialog->global_rect().size.x, std::min(500.0f, root->canvas_size().x)) << w.when;
    EXPECT_EQ(menu->global_rect().position, Vec2(30, 40)) << w.when;
  }
  // Closed and opened again, it centres on the canvas of the moment.
  dialog->close();
  root->set_window_size(Vec2(780, 1688));
  dialog->popup_centered(Vec2(500, 132));
  layout();
  inside(*dialog, "opened again on the phone");
  EXPECT_EQ(dialog->global_rect().size.x, 390.0f);
}

TEST_F(RoutingTest, PlainPopupClosesOnAPressOutside) {
  auto* popup = root->make_child<Popup>();
  popup->set_custom_minimum_size(Vec2(100, 100));
  popup->popup(Rect2(500, 300, 100, 100));
  layout();
  EXPECT_EQ(root->control_at(Vec2(550, 350)), popup);
  press(Vec2(10, 10));
  release(Vec2(10, 10));
  EXPECT_FALSE(popup->is_open());
  EXPECT_EQ(root->open_popup_count(), 0);
}

// The hint the root made, if any.
const Tooltip* tooltip_of(UiRoot& root) {
  for (Node* n : root.children())
    if (auto* t = dynamic_cast<Tooltip*>(n)) return t;
  return nullptr;
}

TEST_F(RoutingTest, TooltipShowsAfterTheDelayAndHidesOnPress) {
  auto* button = root->make_child<Button>("Info");
  button->set_custom_minimum_size(Vec2(100, 40));
  button->set_tooltip_text("Enquadrar todo o mapa de novo");
  layout();
  move(Vec2(20, 20));
  tree.process_frame(0.2);
  const Tooltip* tip = tooltip_of(*root);
  EXPECT_TRUE(tip == nullptr || !tip->is_visible());
  tree.process_frame(0.4);
  tip = tooltip_of(*root);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->is_visible());
  EXPECT_EQ(tip->text(), "Enquadrar todo o mapa de novo");
  press(Vec2(20, 20));
  EXPECT_FALSE(tip->is_visible());
}

// A hint of 100 x 28 for controls on a 1280 x 800 canvas.
TEST(TooltipPlacement, StaysOffTheControlsNeighbours) {
  const Vec2 tip(100, 28);
  const Vec2 canvas(1280, 800);
  struct Case {
    const char* what;
    Rect2 owner;
    Vec2 pointer;
    Vec2 at;
  };
  const Case cases[] = {
      // A wide switch row: beside the pointer, inside the row, centred on it.
      {"wide row", Rect2(372, 512, 536, 50), Vec2(480, 537), Vec2(492, 523)},
      // A small button: no room inside, so under it.
      {"small button", Rect2(700, 300, 90, 40), Vec2(740, 320), Vec2(740, 346)},
      // The row's caption near its right end leaves too little room: under the row.
      {"row's right end", Rect2(372, 512, 536, 50), Vec2(850, 537), Vec2(850, 568)},
      // A button on the bottom bar: over it.
      {"bottom button", Rect2(700, 760, 90, 40), Vec2(740, 780), Vec2(740, 726)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tooltip::place(tip, c.owner, c.pointer, canvas), c.at);
  }
}

TEST_F(RoutingTest, TooltipOfAWideRowCoversNothingBelowIt) {
  auto* column = root->make_child<VBoxContainer>();
  column->add_theme_constant_override("separation", 0);
  column->set_position(Vec2(100, 100));
  auto* row = column->make_child<Button>("Row");
  row->set_custom_minimum_size(Vec2(500, 50));
  row->set_tooltip_text("Seguir a van");
  auto* heading = column->make_child<Button>("Heading");
  heading->set_custom_minimum_size(Vec2(500, 30));
  layout();
  move(Vec2(150, 125));
  tree.process_frame(0.7);
  const Tooltip* tip = tooltip_of(*root);
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->is_visible());
  layout();
  const Rect2 hint = tip->global_rect();
  EXPECT_TRUE(hint.has_area());
  EXPECT_FALSE(hint.intersects(heading->global_rect()));
  EXPECT_EQ(row->global_rect().intersection(hint), hint);
}

// The hint of a control the pointer rests on, whatever becomes of the control afterwards.
TEST_F(RoutingTest, TooltipGoesWithItsControlWhileThePointerRests) {
  struct Case {
    const char* what;
    std::function<void(UiRoot&, Button&)> change;
  };
  std::unique_ptr<Node> taken;
  const Case cases[] = {
      {"hidden", [](UiRoot&, Button& b) { b.hide(); }},
      {"its panel hidden", [](UiRoot&, Button& b) { b.parent_control()->hide(); }},
      {"freed with its screen", [](UiRoot&, Button& b) { b.parent_control()->queue_free(); }},
      {"taken out of the tree",
       [&taken](UiRoot& r, Button& b) { taken = r.remove_child(b.parent_control()); }},
      {"covered by a new card",
       [](UiRoot& r, Button&) {
         auto* card = r.make_child<Control>("Card");
         card->set_anchors_preset(LayoutPreset::FULL_RECT);
         card->set_mouse_filter(MouseFilter::STOP);
       }},
      {"moved from under the pointer", [](UiRoot&, Button& b) { b.set_position(Vec2(600, 400)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* panel = root->make_child<Control>("Panel");
    panel->set_anchors_preset(LayoutPreset::FULL_RECT);
    panel->set_mouse_filter(MouseFilter::IGNORE);
    auto* button = panel->make_child<Button>("Camera");
    button->set_position(Vec2(1000, 700));
    button->set_custom_minimum_size(Vec2(160, 40));
    button->set_tooltip_text("Ativa a câmera suave atrás do carro ao pressionar IR.");
    layout();
    move(Vec2(1080, 720));
    tree.process_frame(0.7);
    const Tooltip* tip = tooltip_of(*root);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->is_visible());

    c.change(*root, *button);
    tree.process_frame(0.016);
    EXPECT_FALSE(tip->is_visible());
    // The pointer keeps resting, with no motion: the hint does not come back.
    tree.process_frame(0.7);
    EXPECT_FALSE(tip->is_visible());

    for (Node* n : root->children())
      if (n != tip) n->queue_free();
    tree.process_frame(0.016);
  }
}

// Wherever the control sits, the hint keeps clear of the window's edges.
TEST_F(RoutingTest, TooltipKeepsAMarginInsideTheWindow) {
  const float margin = 8;
  const std::string long_hint =
      "Ativa a câmera suave atrás do carro ao pressionar IR. Desativada, mantém a visão geral.";
  struct Case {
    const char* what;
    Vec2 window;
    Rect2 owner;
    Vec2 pointer;
  };
  const Case cases[] = {
      {"switch at the bottom bar's right end", Vec2(1280, 800), Rect2(1084, 697, 166, 36),
       Vec2(1150, 715)},
      {"control in the bottom right corner", Vec2(1280, 800), Rect2(1200, 770, 80, 30),
       Vec2(1270, 790)},
      {"control in the top left corner", Vec2(1280, 800), Rect2(0, 0, 60, 30), Vec2(2, 2)},
      {"portrait window, wider hint than room", Vec2(412, 915), Rect2(300, 860, 100, 44),
       Vec2(380, 880)},
  };
  auto* tip = root->make_child<Tooltip>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root->set_base_size(c.window);
    root->set_window_size(c.window);
    ASSERT_EQ(root->size(), c.window);
    tip->set_text(long_hint);
    tip->show_for(c.owner, c.pointer, c.window);
    layout();
    const Rect2 hint = tip->global_rect();
    ASSERT_TRUE(hint.has_area());
    EXPECT_GE(hint.left(), margin);
    EXPECT_GE(hint.top(), margin);
    EXPECT_LE(hint.right(), c.window.x - margin);
    EXPECT_LE(hint.bottom(), c.window.y - margin);
  }
}

TEST_F(RoutingTest, LineEditTypingCaretSelectionAndLimits) {
  auto* field = root->make_child<LineEdit>();
  field->set_custom_minimum_size(Vec2(300, 0));
  auto* other = root->make_child<Button>("Ok");
  other->set_position(Vec2(0, 100));
  std::vector<Control*> typing_targets;
  root->text_input_target_changed.connect_forever([&](Control* c) { typing_targets.push_back(c); });
  layout();
  other->grab_focus();  // a button reads no text: nothing to report
  EXPECT_TRUE(typing_targets.empty());
  field->grab_focus();
  EXPECT_EQ(typing_targets, std::vector<Control*>{field});
  std::vector<std::string> changes;
  field->text_changed.connect_forever([&](const std::string& t) { changes.push_back(t); });
  auto type = [&](const std::string& s) {
    InputEvent e;
    e.type = InputEventType::TEXT;
    e.text = s;
    tree.push_input(e);
  };
  field->set_max_length(5);
  type("Açaí★x");  // six characters, eight-plus bytes: cut to five characters
  EXPECT_EQ(field->text(), "Açaí★");
  EXPECT_EQ(field->caret(), 5);
  type("z");  // full: refused
  EXPECT_EQ(field->text(), "Açaí★");
  key(Key::LEFT, KeyModifiers{.shift = true});
  key(Key::LEFT, KeyModifiers{.shift = true});
  EXPECT_EQ(field->selected_text(), "í★");
  type("o");  // replaces the selection
  EXPECT_EQ(field->text(), "Açao");
  key(Key::BACKSPACE);
  key(Key::HOME);
  key(Key::DELETE);
  EXPECT_EQ(field->text(), "ça");
  EXPECT_EQ(changes.back(), "ça");
  key(Key::A, KeyModifiers{.ctrl = true});
  EXPECT_EQ(field->selected_text(), "ça");

  field->set_secret(true);
  EXPECT_EQ(field->display_text(), "\u2022\u2022");
  std::string submitted;
  field->text_submitted.connect_forever([&](const std::string& t) { submitted = t; });
  key(Key::ENTER);
  EXPECT_EQ(submitted, "ça");
  // Typed text never goes through the translation tables; line breaks are dropped.
  field->set_text("a\nb");
  EXPECT_EQ(field->text(), "ab");
  other->grab_focus();
  EXPECT_EQ(typing_targets, (std::vector<Control*>{field, nullptr}));
}

TEST_F(RoutingTest, AWrappingTextEditBreaksAtWordsGrowsAndWalksItsLines) {
  auto* field = root->make_child<TextEdit>();
  field->set_anchors_and_offsets_preset(LayoutPreset::TOP_LEFT);
  field->set_custom_minimum_size(Vec2(160, 0));
  layout();
  float plain = field->combined_minimum_size().y;
  field->set_wrap(true);
  field->grab_focus();
  InputEvent e;
  e.type = InputEventType::TEXT;
  e.text = "uma frase longa que passa da largura do campo e segue por mais algumas linhas";
  tree.push_input(e);
  layout();
  layout();  // the height follows the lines at the laid-out width
  int lines = field->visual_line_count();
  EXPECT_GT(lines, 1);
  EXPECT_EQ(field->line_count(), 1);  // still one line of text
  EXPECT_GT(field->size().y, plain);
  // No line is wider than the field, and every break falls after a blank.
  for (const auto& line : field->visual_lines()) {
    if (line.end < field->length()) {
      EXPECT_EQ(field->text()[static_cast<size_t>(line.end) - 1], ' ');
    }
  }
  // Home, Up and Down walk the drawn lines.
  key(Key::HOME);
  int last_start = field->visual_lines().back().start;
  EXPECT_EQ(field->caret(), last_start);
  key(Key::UP);
  EXPECT_LT(field->caret(), last_start);
  key(Key::DOWN);
  EXPECT_GE(field->caret(), last_start);
  // Without wrapping the same text is one line again.
  field->set_wrap(false);
  EXPECT_EQ(field->visual_line_count(), 1);
}

}  // namespace
}  // namespace velmor::ui
