/*
 * Holds a colour as four floats, with small operations that return a new colour and leave the
 * operands alone. Nothing here clamps, so sums, products and blends can leave 0..1 and the caller
 * has to allow for that.
 */
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

namespace velmor {

// A linear-space-agnostic RGBA colour with float channels, usually in 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  // "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (the '#' is optional); nullopt when malformed.
  static std::optional<Color> from_hex(std::string_view text);
  // 0xRRGGBB with full alpha.
  static constexpr Color from_rgb24(uint32_t rgb) {
    return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f,
                 (rgb & 0xff) / 255.0f);
  }

  Color with_alpha(float alpha) const { return Color(r, g, b, alpha); }
  // Alpha is blended too. t is not limited, so t = 2 runs as far again beyond to.
  Color lerp(const Color& to, float t) const {
    return Color(r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t);
  }
  // Scales toward black: 0.25 turns 0.8 into 0.6. Alpha stays.
  Color darkened(float amount) const {
    return Color(r * (1.0f - amount), g * (1.0f - amount), b * (1.0f - amount), a);
  }
  // Closes that share of the gap to white: 0.25 turns 0.6 into 0.7.
  Color lightened(float amount) const {
    return Color(r + (1.0f - r) * amount, g + (1.0f - g) * amount, b + (1.0f - b) * amount, a);
  }
  // The weights add up to 1, so white gives 1.
  float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

  glm::vec4 to_vec4() const { return glm::vec4(r, g, b, a); }
  glm::vec3 to_vec3() const { return glm::vec3(r, g, b); }
  static Color from_vec4(const glm::vec4& v) { return Color(v.x, v.y, v.z, v.w); }

  Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
  Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
  // Alpha is added as well: two opaque colours give alpha 2.
  Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
  Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
  bool operator==(const Color& o) const = default;
};

}  // namespace velmor
