#include "engine/ui/color.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {
// Called for every vertex drawn, so no library rounding call; NaN counts as 0.
uint32_t to8(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
}  // namespace

Color hex_color(std::string_view text) {
  auto c = Color::from_hex(text);
  return c ? *c : Color(1, 0, 1, 1);
}

uint32_t to_rgba8(const Color& c) {
  return to8(c.r) | (to8(c.g) << 8) | (to8(c.b) << 16) | (to8(c.a) << 24);
}

}  // namespace velmor::ui
