/*
 * Turns a hex colour string into a Color, refusing the whole string when its length or a single
 * digit is wrong.
 */
#include "engine/core/color.h"

namespace velmor {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  int digits[8] = {};
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) {
    return std::nullopt;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    digits[i] = hex_digit(text[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  // Alpha starts at 1, so the forms without an alpha part come out opaque.
  float channel[4] = {0, 0, 0, 1};
  if (text.size() <= 4) {
    // Times 17 doubles a digit: 'a' is 10, and 170 is 0xaa.
    for (size_t i = 0; i < text.size(); ++i) channel[i] = digits[i] * 17 / 255.0f;
  } else {
    for (size_t i = 0; i < text.size() / 2; ++i) {
      channel[i] = (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
  }
  return Color(channel[0], channel[1], channel[2], channel[3]);
}

}  // namespace velmor
