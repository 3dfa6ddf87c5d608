// The browser's key codes, wheel deltas and typed keys in the game's terms.
#include "engine/platform/dom_input.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(DomInput, KeyCodesNameThePhysicalKeys) {
  struct Case {
    const char* code;
    Key key;
  };
  const Case cases[] = {
      {"KeyA", Key::A},
      {"KeyW", Key::W},
      {"KeyZ", Key::Z},
      {"Digit1", Key::DIGIT_1},
      {"Digit9", Key::DIGIT_9},
      {"Digit0", Key::DIGIT_0},
      {"ArrowUp", Key::UP},
      {"ArrowDown", Key::DOWN},
      {"ArrowLeft", Key::LEFT},
      {"ArrowRight", Key::RIGHT},
      {"Enter", Key::ENTER},
      {"NumpadEnter", Key::KP_ENTER},
      {"Space", Key::SPACE},
      {"Escape", Key::ESCAPE},
      {"Tab", Key::TAB},
      {"Backspace", Key::BACKSPACE},
      {"F12", Key::F12},
      {"ShiftLeft", Key::LEFT_SHIFT},
      {"MetaRight", Key::RIGHT_META},
      {"OSLeft", Key::LEFT_META},
      // Codes the game has no key for, and near misses of the patterns.
      {"", Key::UNKNOWN},
      {"Key", Key::UNKNOWN},
      {"Keya", Key::UNKNOWN},
      {"KeyAA", Key::UNKNOWN},
      {"Digit", Key::UNKNOWN},
      {"Numpad8", Key::UNKNOWN},
      {"IntlBackslash", Key::UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(dom::key_from_code(c.code), c.key) << c.code;
}

TEST(DomInput, WheelDeltasBecomeNotchesWithUpPositive) {
  // A browser scrolls 100 pixels a notch, or 3 lines, or a page.
  EXPECT_EQ(dom::wheel_notches(0.0, 100.0, dom::WHEEL_PIXELS), glm::vec2(0.0f, -1.0f));
  EXPECT_EQ(dom::wheel_notches(0.0, -250.0, dom::WHEEL_PIXELS), glm::vec2(0.0f, 2.5f));
  EXPECT_EQ(dom::wheel_notches(-3.0, 6.0, dom::WHEEL_LINES), glm::vec2(-1.0f, -2.0f));
  EXPECT_EQ(dom::wheel_notches(1.0, -1.0, dom::WHEEL_PAGES), glm::vec2(1.0f, 1.0f));
}

TEST(DomInput, OnlyOneCharacterWithoutCommandKeysTypesText) {
  EXPECT_EQ(dom::typed_text("a", false, false), "a");
  EXPECT_EQ(dom::typed_text("ç", false, false), "ç");
  EXPECT_EQ(dom::typed_text("€", false, false), "€");
  EXPECT_EQ(dom::typed_text("\xF0\x9F\x9A\x90", false, false), "\xF0\x9F\x9A\x90");
  EXPECT_EQ(dom::typed_text(" ", false, false), " ");
  EXPECT_EQ(dom::typed_text("Enter", false, false), "");
  EXPECT_EQ(dom::typed_text("ArrowLeft", false, false), "");
  EXPECT_EQ(dom::typed_text("c", true, false), "");
  EXPECT_EQ(dom::typed_text("v", false, true), "");
  EXPECT_EQ(dom::typed_text("", false, false), "");
  EXPECT_EQ(dom::typed_text("\x7F", false, false), "");
  // A lone continuation byte or a cut sequence is not a character.
  EXPECT_EQ(dom::typed_text("\x80", false, false), "");
  EXPECT_EQ(dom::typed_text("\xC3", false, false), "");
}

}  // namespace
}  // namespace velmor
