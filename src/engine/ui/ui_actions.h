#pragma once
#include "engine/core/input_event.h"

namespace velmor::ui {

// The toolkit's named actions and the keys that trigger them.
enum class UiAction { ACCEPT, CANCEL, FOCUS_NEXT, FOCUS_PREV, UP, DOWN, LEFT, RIGHT };

// True for a key press (echo included) that triggers the action.
inline bool is_action_pressed(const InputEvent& e, UiAction action) {
  if (e.type != InputEventType::KEY || !e.pressed) return false;
  switch (action) {
    case UiAction::ACCEPT: return e.key == Key::ENTER || e.key == Key::KP_ENTER || e.key == Key::SPACE;
    case UiAction::CANCEL: return e.key == Key::ESCAPE;
    case UiAction::FOCUS_NEXT: return e.key == Key::TAB && !e.modifiers.shift;
    case UiAction::FOCUS_PREV: return e.key == Key::TAB && e.modifiers.shift;
    case UiAction::UP: return e.key == Key::UP;
    case UiAction::DOWN: return e.key == Key::DOWN;
    case UiAction::LEFT: return e.key == Key::LEFT;
    case UiAction::RIGHT: return e.key == Key::RIGHT;
  }
  return false;
}

}  // namespace velmor::ui
