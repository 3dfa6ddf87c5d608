#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/color.h"

namespace velmor::ui {

using velmor::Color;

// Opaque magenta for a malformed value, so a typo shows on screen instead of hiding.
Color hex_color(std::string_view text);
namespace detail {
// NaN counts as 0; no library rounding call, as this runs for every vertex drawn.
inline uint32_t to8(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
}  // namespace detail

// 8-bit channels packed as 0xAABBGGRR (the byte order of an RGBA texture in memory).
inline uint32_t to_rgba8(const Color& c) {
  return detail::to8(c.r) | (detail::to8(c.g) << 8) | (detail::to8(c.b) << 16) |
         (detail::to8(c.a) << 24);
}

namespace colors {
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};
}  // namespace colors

}  // namespace velmor::ui
