#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace velmor {

// Physical keys, numbered by their USB HID usage (layout independent: KEY_W is the key where a
// US keyboard prints W).
enum class Key : int {
  UNKNOWN = 0,
  A = 4,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  DIGIT_1 = 30,
  DIGIT_2,
  DIGIT_3,
  DIGIT_4,
  DIGIT_5,
  DIGIT_6,
  DIGIT_7,
  DIGIT_8,
  DIGIT_9,
  DIGIT_0,
  ENTER = 40,
  ESCAPE = 41,
  BACKSPACE = 42,
  TAB = 43,
  SPACE = 44,
  MINUS = 45,
  EQUALS = 46,
  F1 = 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  HOME = 74,
  PAGE_UP = 75,
  DELETE = 76,
  END = 77,
  PAGE_DOWN = 78,
  RIGHT = 79,
  LEFT = 80,
  DOWN = 81,
  UP = 82,
  KP_ENTER = 88,
  KP_1 = 89,
  KP_2,
  KP_3,
  LEFT_CTRL = 224,
  LEFT_SHIFT = 225,
  LEFT_ALT = 226,
  LEFT_META = 227,
  RIGHT_CTRL = 228,
  RIGHT_SHIFT = 229,
  RIGHT_ALT = 230,
  RIGHT_META = 231,
};

enum class MouseButton : int { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3, X1 = 4, X2 = 5 };

// Bits of InputEvent::button_mask.
constexpr uint32_t mouse_button_bit(MouseButton button) {
  return button == MouseButton::NONE ? 0u : (1u << (static_cast<int>(button) - 1));
}

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool operator==(const KeyModifiers&) const = default;
};

enum class InputEventType {
  MOUSE_BUTTON,    // position, button, pressed, double_click, button_mask
  MOUSE_MOTION,    // position, relative, button_mask
  MOUSE_WHEEL,     // position (pointer), wheel (x right, y up; one notch = 1)
  TOUCH,           // touch_index, position, pressed (down/up), canceled
  TOUCH_DRAG,      // touch_index, position, relative
  KEY,             // key, pressed, echo, modifiers
  TEXT,            // text: UTF-8 typed text
  WINDOW_RESIZED,  // size: new window size in pixels
  FOCUS_IN,
  FOCUS_OUT,
  QUIT,  // the window was asked to close
};

// One input or window event in window pixels (origin at the top-left corner). Plain data so the
// tree, the UI and tests can build and route them without a window.
struct InputEvent {
  InputEventType type = InputEventType::MOUSE_MOTION;
  glm::vec2 position{0.0f};
  glm::vec2 relative{0.0f};
  glm::vec2 wheel{0.0f};
  glm::ivec2 size{0};
  MouseButton button = MouseButton::NONE;
  uint32_t button_mask = 0;
  bool pressed = false;
  bool double_click = false;
  bool echo = false;
  bool canceled = false;
  // Mouse events synthesised by the platform from a touch carry this flag, so gesture readers that
  // already handle the touch can skip them.
  bool made_from_touch = false;
  int touch_index = 0;
  Key key = Key::UNKNOWN;
  KeyModifiers modifiers;
  std::string text;

  bool is_pointer() const {
    return type == InputEventType::MOUSE_BUTTON || type == InputEventType::MOUSE_MOTION ||
           type == InputEventType::MOUSE_WHEEL || type == InputEventType::TOUCH ||
           type == InputEventType::TOUCH_DRAG;
  }
  bool is_key_press(Key k) const { return type == InputEventType::KEY && pressed && key == k; }

  static InputEvent mouse_button(glm::vec2 pos, MouseButton b, bool down) {
    InputEvent e;
    e.type = InputEventType::MOUSE_BUTTON;
    e.position = pos;
    e.button = b;
    e.pressed = down;
    return e;
  }
  static InputEvent mouse_motion(glm::vec2 pos, glm::vec2 rel, uint32_t mask = 0) {
    InputEvent e;
    e.type = InputEventType::MOUSE_MOTION;
    e.position = pos;
    e.relative = rel;
    e.button_mask = mask;
    return e;
  }
  static InputEvent key_event(Key k, bool down, KeyModifiers mods = {}) {
    InputEvent e;
    e.type = InputEventType::KEY;
    e.key = k;
    e.pressed = down;
    e.modifiers = mods;
    return e;
  }
  static InputEvent touch(int index, glm::vec2 pos, bool down) {
    InputEvent e;
    e.type = InputEventType::TOUCH;
    e.touch_index = index;
    e.position = pos;
    e.pressed = down;
    return e;
  }
};

}  // namespace velmor
