/*
 * Translates the fields of browser key and wheel events into key numbers, wheel notches and typed
 * text. The functions keep no state and do not call each other; the physical code and the typed
 * text of one key press are handled separately.
 */
#include "engine/platform/dom_input.h"

#include <array>
#include <utility>

namespace velmor::dom {

namespace {

struct CodeKey {
  std::string_view code;
  Key key;
};

// The array size must match the entries: spare ones would hold an empty code and so match an empty
// input. The OS names are older spellings of the Meta codes.
constexpr std::array<CodeKey, 39> NAMED = {{
    {"Enter", Key::ENTER},
    {"Escape", Key::ESCAPE},
    {"Backspace", Key::BACKSPACE},
    {"Tab", Key::TAB},
    {"Space", Key::SPACE},
    {"Minus", Key::MINUS},
    {"Equal", Key::EQUALS},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"Home", Key::HOME},
    {"PageUp", Key::PAGE_UP},
    {"Delete", Key::DELETE},
    {"End", Key::END},
    {"PageDown", Key::PAGE_DOWN},
    {"ArrowRight", Key::RIGHT},
    {"ArrowLeft", Key::LEFT},
    {"ArrowDown", Key::DOWN},
    {"ArrowUp", Key::UP},
    {"NumpadEnter", Key::KP_ENTER},
    {"ControlLeft", Key::LEFT_CTRL},
    {"ShiftLeft", Key::LEFT_SHIFT},
    {"AltLeft", Key::LEFT_ALT},
    {"MetaLeft", Key::LEFT_META},
    {"OSLeft", Key::LEFT_META},
    {"ControlRight", Key::RIGHT_CTRL},
    {"ShiftRight", Key::RIGHT_SHIFT},
    {"AltRight", Key::RIGHT_ALT},
    {"MetaRight", Key::RIGHT_META},
    {"OSRight", Key::RIGHT_META},
}};

}  // namespace

Key key_from_code(std::string_view code) {
  // "KeyA".."KeyZ" and "Digit0".."Digit9" follow the HID order of our numbers.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    // "KeyW" is 22 past "KeyA", so it gives Key::A + 22; this relies on the letters being numbered
    // without gaps.
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    // Zero needs its own case because HID order puts it after 9; "Digit3" gives DIGIT_1 + 2.
    return code[5] == '0' ? Key::DIGIT_0
                          : static_cast<Key>(static_cast<int>(Key::DIGIT_1) + (code[5] - '1'));
  }
  for (const CodeKey& entry : NAMED) {
    if (entry.code == code) return entry.key;
  }
  return Key::UNKNOWN;
}

glm::vec2 wheel_notches(double delta_x, double delta_y, int delta_mode) {
  // An unknown mode is treated as pixels. A pixel delta_y of 150 gives -1.5 notches, and 3 lines
  // give -1.
  double per_notch = delta_mode == WHEEL_LINES   ? LINES_PER_NOTCH
                     : delta_mode == WHEEL_PAGES ? 1.0
                                                 : PIXELS_PER_NOTCH;
  return glm::vec2(static_cast<float>(delta_x / per_notch),
                   static_cast<float>(-delta_y / per_notch));
}

// The result is a view of the caller's `key`, so it is valid only as long as those bytes are.
std::string_view typed_text(std::string_view key, bool ctrl, bool meta) {
  if (ctrl || meta || key.empty()) return {};
  // One code point: its UTF-8 form is one lead byte and its continuation bytes.
  size_t lead = static_cast<unsigned char>(key[0]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // "Enter" starts with a one-byte character but has five bytes, so it is rejected; "é" has lead
  // byte 0xC3 and two bytes, so it passes. A stray continuation byte in front gives length 0.
  if (length == 0 || key.size() != length) return {};
  // Control characters and DEL are single bytes too, but they are not text.
  if (length == 1 && (lead < 0x20 || lead == 0x7F)) return {};
  return key;
}

}  // namespace velmor::dom
