#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/color.h"

namespace velmor::ui {

using velmor::Color;

// Opaque magenta for a malformed value, so a typo shows on screen instead of hiding.
Color hex_color(std::string_view text);
// 8-bit channels packed as 0xAABBGGRR (the byte order of an RGBA texture in memory).
uint32_t to_rgba8(const Color& c);

namespace colors {
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color TRANSPARENT{0, 0, 0, 0};
}  // namespace colors

}  // namespace velmor::ui
