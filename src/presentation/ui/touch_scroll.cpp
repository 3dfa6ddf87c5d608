/*
 * Turns touch events into scrolling and prepares the controls inside the area so that a swipe
 * starting on them gets through. Entering the tree prepares the present children and subscribes to
 * later ones; leaving it drops both the subscription and the finger. In input(), a press records
 * the finger, the landing point and the scroll at that moment, drags derive the new scroll from
 * those two origins, and a release or cancel ends the gesture. Other event types go to the base
 * class.
 */
#include "presentation/ui/touch_scroll.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/ui_root.h"

namespace velmor {

using namespace velmor::ui;

TouchScroll::TouchScroll(std::string name) : ScrollContainer(std::move(name)) {
  set_deadzone(DEAD_ZONE);
  set_follow_focus(true);
}

void TouchScroll::enter_tree() {
  ScrollContainer::enter_tree();
  // Children entering later (a screen filling the list after adding it) are prepared as they
  // come; the ones already here now.
  _node_added = tree()->node_added.connect([this](Node* node) {
    if (node != this && is_ancestor_of(node)) prepare(*node);
  });
  for (Node* child : children()) prepare_branch(*child);
}

void TouchScroll::exit_tree() {
  _node_added.disconnect();
  forget_finger();
  ScrollContainer::exit_tree();
}

void TouchScroll::prepare_branch(Node& node) {
  prepare(node);
  // A nested scroll area ends the walk here, so nothing below it is altered.
  if (dynamic_cast<ScrollContainer*>(&node)) return;
  for (Node* child : node.children()) prepare_branch(*child);
}

void TouchScroll::prepare(Node& node) {
  // Anything inside a nested scroll area belongs to that area.
  for (Node* up = &node; up && up != this; up = up->parent())
    if (dynamic_cast<ScrollContainer*>(up)) return;
  auto* control = dynamic_cast<Control*>(&node);
  if (!control) return;
  if (auto* list = dynamic_cast<DropDown*>(control)) {
    // A swipe that starts on it must not open it.
    list->set_action_mode(ActionMode::RELEASE);
    return;
  }
  if (dynamic_cast<Slider*>(control) || dynamic_cast<LineEdit*>(control) ||
      dynamic_cast<TextEdit*>(control))
    return;
  // Controls with any other filter keep it, so one set to ignore the pointer is not made to react.
  if (control->mouse_filter() == MouseFilter::STOP) control->set_mouse_filter(MouseFilter::PASS);
}

void TouchScroll::forget_finger() {
  _finger = -1;
  _finger_dragging = false;
}

void TouchScroll::scroll_started_hook() {
  // input() sets the dragging flag before it announces the start, so an area already dragging
  // keeps its finger when this runs, and one still inside the dead zone gives it up.
  if (!_finger_dragging) forget_finger();
  ScrollContainer::scroll_started_hook();
}

void TouchScroll::input(const InputEvent& e) {
  bool touch = e.type == InputEventType::TOUCH || e.type == InputEventType::TOUCH_DRAG;
  if (!touch) {
    ScrollContainer::input(e);
    return;
  }
  UiRoot* ui = ui_root();
  if (!ui || !is_visible_in_tree()) {
    forget_finger();
    return;
  }
  Vec2 at = ui->to_canvas(e.position);
  if (e.type == InputEventType::TOUCH && e.pressed && !e.canceled) {
    // A second finger, or one landing outside (or under an open modal), is not ours.
    if (_finger >= 0 || !global_rect().contains(at) || !ui->inside_active_layer(this)) return;
    _finger = e.touch_index;
    _touch_origin = at;
    _scroll_origin = scroll();
    _finger_dragging = false;
    return;
  }
  if (e.touch_index != _finger || _finger < 0) return;
  if (e.type == InputEventType::TOUCH) {
    bool was_dragging = _finger_dragging;
    forget_finger();
    if (was_dragging) {
      ui->scroll_ended(this);
      scroll_ended.emit();
    }
    return;
  }
  // Origin minus current point: a finger that moves up from y 400 to 370 gives +30, so a scroll of
  // 100 becomes 130.
  Vec2 offset = _touch_origin - at;
  bool h = can_scroll_horizontally(), v = can_scroll_vertically();
  if (!_finger_dragging) {
    bool beyond =
        (h && std::fabs(offset.x) > deadzone()) || (v && std::fabs(offset.y) > deadzone());
    if (!beyond) return;
    // Set before the calls below, because scroll_started_hook() reads it.
    _finger_dragging = true;
    ui->scroll_started(this);
    scroll_started.emit();
  }
  Vec2 target = scroll();
  // Measured from the origin, so rounding errors do not add up over a long drag.
  if (h) target.x = std::round(_scroll_origin.x + offset.x);
  if (v) target.y = std::round(_scroll_origin.y + offset.y);
  set_scroll(target);
  if (SceneTree* t = tree()) t->set_input_as_handled();
}

}  // namespace velmor
