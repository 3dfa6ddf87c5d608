/*
 * Turns pointer events, the accept action and direct calls into presses and toggles, and keeps the
 * buttons of a group exclusive. gui_input tracks a held pointer in two flags and ends in activate,
 * which changes the toggle state, through the group when there is one, and then emits pressed.
 * draw_mode derives the look from the same flags, so code that changes them also queues a redraw.
 */
#include "engine/ui/base_button.h"

#include <algorithm>

#include "engine/ui/ui_actions.h"

namespace velmor::ui {

BaseButton* ButtonGroup::pressed_button() const {
  for (BaseButton* b : _buttons)
    if (b->button_pressed()) return b;
  return nullptr;
}

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
  set_focus_mode(FocusMode::ALL);
}

BaseButton::~BaseButton() { set_button_group(nullptr); }

void BaseButton::set_disabled(bool on) {
  _disabled = on;
  // Forgets a held press, so a button disabled and enabled again before the pointer is let go does
  // not fire on that release.
  if (on) _press_attempt = _pressing_inside = false;
  queue_redraw();
}

void BaseButton::set_toggle_mode(bool on) {
  _toggle_mode = on;
  // Leaving toggle mode drops the pressed state without emitting toggled.
  if (!on) _pressed = false;
  queue_redraw();
}

void BaseButton::set_pressed_no_signal(bool on) {
  if (!_toggle_mode) return;
  _pressed = on;
  queue_redraw();
}

void BaseButton::set_pressed(bool on) {
  if (!_toggle_mode || on == _pressed) return;
  // Only pressing goes through the group. Releasing from code does not consult allow_unpress, so
  // it can leave a group with no pressed button.
  if (on && _group) {
    set_group_pressed();
    return;
  }
  _pressed = on;
  queue_redraw();
  toggled.emit(on);
}

// The others are released first, so listeners to their toggled(false) still find this button
// unpressed. Needs a group to be set.
void BaseButton::set_group_pressed() {
  for (BaseButton* other : _group->_buttons) {
    if (other != this && other->_pressed) {
      other->_pressed = false;
      other->queue_redraw();
      other->toggled.emit(false);
    }
  }
  _pressed = true;
  queue_redraw();
  toggled.emit(true);
  _group->pressed.emit(this);
}

// The group holds plain pointers, so the button must leave the old list before it joins another or
// is destroyed. Joining turns toggle mode on; leaving does not turn it off.
void BaseButton::set_button_group(ButtonGroupRef group) {
  if (_group) {
    auto& v = _group->_buttons;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  _group = std::move(group);
  if (_group) {
    _group->_buttons.push_back(this);
    _toggle_mode = true;
  }
}

DrawMode BaseButton::draw_mode() const {
  if (_disabled) return DrawMode::DISABLED;
  bool hover = is_hovered();
  if (is_pressing() || _key_down) return DrawMode::PRESSED;
  if (_toggle_mode && _pressed) return hover ? DrawMode::HOVER_PRESSED : DrawMode::PRESSED;
  return hover ? DrawMode::HOVER : DrawMode::NORMAL;
}

void BaseButton::activate() {
  if (_disabled) return;
  if (_toggle_mode) {
    if (_group) {
      // With allow_unpress off, a click on the pressed member changes nothing, yet pressed is
      // still emitted below.
      if (_pressed) {
        if (_group->allow_unpress()) set_pressed(false);
      } else {
        set_group_pressed();
      }
    } else {
      _pressed = !_pressed;
      queue_redraw();
      toggled.emit(_pressed);
    }
  }
  pressed.emit();
}

void BaseButton::gui_input(const InputEvent& e) {
  if (_disabled) {
    if (e.type == InputEventType::MOUSE_BUTTON) accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
    if (e.pressed) {
      _press_attempt = true;
      _pressing_inside = true;
      queue_redraw();
      button_down.emit();
      if (_action_mode == ActionMode::PRESS) activate();
    } else {
      // Both results are taken before the flags are cleared, so handlers of button_up and pressed
      // already see the button as no longer held.
      bool fire = _press_attempt && _pressing_inside && _action_mode == ActionMode::RELEASE;
      bool was = _press_attempt;
      _press_attempt = _pressing_inside = false;
      queue_redraw();
      if (was) button_up.emit();
      if (fire) activate();
    }
    accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_MOTION && _press_attempt) {
    bool inside = has_point(e.position);
    // Dragging out disarms the release and dragging back in arms it again; a redraw is needed only
    // when the edge is crossed.
    if (inside != _pressing_inside) {
      _pressing_inside = inside;
      queue_redraw();
    }
    accept_event();
    return;
  }
  if (e.type == InputEventType::KEY && is_action_pressed(e, UiAction::ACCEPT)) {
    if (!e.echo) activate();
    accept_event();
  }
}

void BaseButton::scroll_started_hook() {
  // The later release then finds no press attempt and emits neither button_up nor pressed.
  if (_press_attempt) {
    _press_attempt = _pressing_inside = false;
    queue_redraw();
  }
}

void BaseButton::focus_exited_hook() {
  _key_down = false;
  queue_redraw();
}

}  // namespace velmor::ui
