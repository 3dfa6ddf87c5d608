/*
 * Maps keys to actions, screen steps and reward indices through stateless tables, and turns
 * pointer events into taps. A press is remembered between calls of feed(), one finger and one
 * mouse button at a time, and a point is picked only when the matching release comes close enough
 * to where the press landed; reset() drops both.
 */
#include "presentation/endless/endless_controls.h"

#include <glm/geometric.hpp>

namespace velmor {

EndlessControls::Action EndlessControls::action_for(Key key) {
  switch (key) {
    case Key::LEFT:
    case Key::A:
      return Action::LEFT;
    case Key::RIGHT:
    case Key::D:
      return Action::RIGHT;
    case Key::UP:
    case Key::W:
      return Action::UP;
    case Key::DOWN:
    case Key::S:
      return Action::DOWN;
    case Key::BACKSPACE:
      return Action::UNDO;
    case Key::SPACE:
    case Key::ENTER:
      return Action::GO;
    case Key::ESCAPE:
      return Action::ESCAPE;
    default:
      return Action::NONE;
  }
}

glm::ivec2 EndlessControls::screen_step(Action action) {
  switch (action) {
    case Action::LEFT:
      return {-1, 0};
    case Action::RIGHT:
      return {1, 0};
    case Action::UP:
      return {0, -1};
    case Action::DOWN:
      return {0, 1};
    default:
      return {0, 0};
  }
}

int EndlessControls::reward_index(Key key) {
  switch (key) {
    case Key::DIGIT_1:
    case Key::KP_1:
      return 0;
    case Key::DIGIT_2:
    case Key::KP_2:
      return 1;
    case Key::DIGIT_3:
    case Key::KP_3:
      return 2;
    default:
      return -1;
  }
}

EndlessControls::Tap EndlessControls::feed(const InputEvent& event, const glm::vec2& at) {
  Tap out;
  if (event.type == InputEventType::TOUCH) {
    out.consumed = true;
    if (event.pressed) {
      // One finger is followed at a time: a second one landing meanwhile is consumed but neither
      // moves the start point nor picks.
      if (_finger < 0) {
        _finger = event.touch_index;
        _touch_at = at;
      }
    } else if (event.touch_index == _finger) {
      // Freed before the distance test, so a cancelled or dragged touch ends the tracking too.
      _finger = -1;
      if (!event.canceled && glm::distance(at, _touch_at) < TOUCH_SLOP) out.picked = at;
    }
    return out;
  }
  if (event.type == InputEventType::TOUCH_DRAG) {
    out.consumed = true;
    return out;
  }
  if (event.type == InputEventType::MOUSE_BUTTON && event.button == MouseButton::LEFT) {
    // The system's mouse copies of touches: the touch itself was followed already.
    if (event.made_from_touch) return out;
    out.consumed = true;
    if (event.pressed) {
      _mouse_down = true;
      _mouse_at = at;
    } else if (_mouse_down) {
      // A release whose press was not seen here is consumed but picks nothing.
      _mouse_down = false;
      if (glm::distance(at, _mouse_at) < CLICK_SLOP) out.picked = at;
    }
  }
  return out;
}

// The lift of a finger still down then matches no tracked index and picks nothing.
void EndlessControls::reset() {
  _finger = -1;
  _mouse_down = false;
}

}  // namespace velmor
