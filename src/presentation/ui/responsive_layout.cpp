/*
 * Computes layout classes, scale factors and column sizes from the arguments alone, with no state
 * kept between calls. The result of `is_mobile_layout` is what the `touch_layout` parameters
 * expect, and `game_layout_signature` shows the chain: it derives the touch class first, then
 * feeds it to the side HUD and short landscape rules.
 */
#include "presentation/ui/responsive_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numbers.h"

namespace velmor::responsive {

bool is_mobile_layout(const Device& device, glm::vec2 size) {
  return device.profile == "mobile" || device.mobile_os || device.browser_touch ||
         size.x < MOBILE_WIDTH || size.x < size.y;
}

bool is_portrait(glm::vec2 size) { return size.y > size.x; }

bool short_touch_landscape(bool touch_layout, glm::vec2 size) {
  return touch_layout && size.x >= 600.0f && (size.y < 540.0f || size.x >= 1.7f * size.y);
}

bool is_compact(glm::vec2 size) { return size.x < COMPACT_WIDTH || size.y < COMPACT_HEIGHT; }

bool uses_side_hud(bool touch_layout, bool browser_touch, glm::vec2 size, bool web_gameplay) {
  float min_width = browser_touch && web_gameplay ? 560.0f : 640.0f;
  return touch_layout && size.x >= min_width && size.x >= 1.28f * size.y;
}

// On touch pages the share grows as the page narrows: 600 wide gives 0.018 + 0.21 = 0.228, while
// 1000 wide gives 0.144, raised to 0.2.
float side_hud_fraction(bool browser_touch, glm::vec2 size) {
  if (!browser_touch) return SIDE_HUD_FRACTION;
  return std::clamp(0.018f + 126.0f / std::max(size.x, 1.0f), 0.2f, SIDE_HUD_FRACTION);
}

std::string game_layout_signature(const Device& device, const std::string& language,
                                  glm::vec2 size) {
  bool touch = is_mobile_layout(device, size);
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  // Sizes enter only as yes/no classes, so a resize within the same classes keeps the text equal.
  // A 1280x720 desktop in English gives "desktop:en:false:false:false:true:false:false".
  return device.profile + ":" + language + ":" + flag(is_compact(size)) + ":" + flag(touch) + ":" +
         flag(uses_side_hud(touch, device.browser_touch, size, true)) + ":" +
         flag(size.x >= 740.0f) + ":" + flag(is_portrait(size)) + ":" +
         flag(short_touch_landscape(touch, size));
}

glm::ivec2 android_canvas_size(glm::ivec2 physical, float density) {
  int short_edge = std::min(physical.x, physical.y);
  if (short_edge <= 0) return glm::ivec2(0);
  // A density of 1.05 or less is not used and the short edge becomes 430. 1080x2400 at density
  // 2.625 gives about 411.4, so the canvas is 411x914.
  double logical = density > 1.05f ? std::clamp(short_edge / double(density), 380.0, 540.0) : 430.0;
  double k = logical / short_edge;
  return glm::ivec2(static_cast<int>(round_half_away(physical.x * k)),
                    static_cast<int>(round_half_away(physical.y * k)));
}

std::optional<float> desktop_scale_factor(float physical_width, float current) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!(physical_width > 0.0f)) return std::nullopt;
  // 600 pixels wide gives 2.0, and 1200 or more gives 1.0. Differences of up to 0.03 from
  // `current` return nothing, which spares rescaling for tiny changes.
  float target = std::clamp(1200.0f / physical_width, 1.0f, 3.2f);
  if (std::fabs(target - current) <= 0.03f) return std::nullopt;
  return target;
}

float touch_height(bool fixed_touch, float canvas_width, float window_width) {
  if (fixed_touch) return TOUCH_SIZE;
  float ratio = canvas_width / std::max(window_width, 1.0f);
  // A canvas of 1200 in a window of 600 gives 88; a window wider than its canvas still gives 44.
  return std::ceil(TOUCH_SIZE * std::max(1.0f, ratio));
}

Anchors side_hud_anchors(bool right, float fraction, bool android, glm::ivec2 screen,
                         const SafeArea& safe) {
  Anchors a;
  a.left = right ? 1.0f - fraction : 0.018f;
  a.right = right ? 0.982f : fraction;
  a.top = 0.035f;
  a.bottom = 0.965f;
  // The safe area can only push edges inward, and its clamp ends at a tenth of the screen. With
  // 120 of 2400 pixels unsafe on the left, the left column starts at 0.058 while its right edge
  // stays, so the column gets narrower.
  if (android && screen.x > 0 && screen.y > 0 && safe.width > 0 && safe.height > 0) {
    float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    a.left = std::max(a.left, std::clamp(safe.x / w + 0.008f, 0.018f, 0.1f));
    a.right = std::min(a.right, std::clamp((safe.x + safe.width) / w - 0.008f, 0.9f, 0.982f));
    a.top = std::max(a.top, std::clamp(safe.y / h + 0.008f, 0.035f, 0.1f));
    a.bottom = std::min(a.bottom, std::clamp((safe.y + safe.height) / h - 0.008f, 0.9f, 0.965f));
  }
  return a;
}

// The 290 floor wins on narrow layouts: 320 wide leaves 280, so the card may still take 290. A
// smaller `wanted` is kept.
float center_card_width(float wanted, float layout_width) {
  return std::min(wanted, std::max(290.0f, layout_width - 40.0f));
}

// A third of the width left after 80 pixels: 360 gives about 93; the limits take over below 296
// and above 392.
float compact_button_width(float layout_width) {
  return std::clamp((layout_width - 80.0f) / 3.0f, 72.0f, 104.0f);
}

}  // namespace velmor::responsive
