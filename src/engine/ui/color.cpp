#include "engine/ui/color.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {
uint32_t to8(float v) {
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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
