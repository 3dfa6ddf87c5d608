#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/platform/platform.h"

namespace velmor::responsive {

// The rules every screen of the game UI shares to choose its layout from the layout size (the
// UI canvas in logical pixels) and the device. Pure functions, so the game UI and its tests
// read the same numbers.

// Width share of each side column of the play HUD and the briefing on wide touch screens.
inline constexpr float SIDE_HUD_FRACTION = 0.255f;
// Below this width (or taller than wide) every layout is a touch layout.
inline constexpr float MOBILE_WIDTH = 760.0f;
// The compact class: narrower or lower than this.
inline constexpr float COMPACT_WIDTH = 1180.0f;
inline constexpr float COMPACT_HEIGHT = 680.0f;
// Smallest finger target, in logical pixels.
inline constexpr float TOUCH_SIZE = 44.0f;

// What the layout classes depend on besides the size.
struct Device {
  std::string profile = "desktop";  // "desktop" or "mobile"
  bool mobile_os = false;
  bool browser_touch = false;  // a web page that declares a touch viewport
};

bool is_mobile_layout(const Device& device, glm::vec2 size);
bool is_portrait(glm::vec2 size);
// A touch layout at least 600 wide that is either lower than 540 or at least 1.7 times wider
// than high.
bool short_touch_landscape(bool touch_layout, glm::vec2 size);
bool is_compact(glm::vec2 size);
// Side columns for the play HUD (`web_gameplay`) or the briefing.
bool uses_side_hud(bool touch_layout, bool browser_touch, glm::vec2 size,
                   bool web_gameplay = false);
float side_hud_fraction(bool browser_touch, glm::vec2 size);
// The play HUD is rebuilt exactly when this text changes.
std::string game_layout_signature(const Device& device, const std::string& language,
                                  glm::vec2 size);

// The UI canvas of an Android screen: its short edge becomes about 430 logical pixels (its
// density-independent size, kept within 380..540); zero for an empty screen.
glm::ivec2 android_canvas_size(glm::ivec2 physical, float density);
// The content scale factor a desktop window (or web page) `physical_width` device pixels wide
// should get, or nothing when `current` is close enough (or the width is not positive).
std::optional<float> desktop_scale_factor(float physical_width, float current);
// The minimum touch height: 44 on phones and touch pages, else 44 logical pixels worth of
// device pixels at the current stretch (rounded up).
float touch_height(bool fixed_touch, float canvas_width, float window_width);

// Anchors of a side column (left, top, right, bottom fractions), moved inside the safe area
// when the screen and its safe area are known (Android).
struct Anchors {
  float left = 0, top = 0, right = 0, bottom = 0;
};
Anchors side_hud_anchors(bool right, float fraction, bool android, glm::ivec2 screen,
                         const SafeArea& safe);

// Shared builder sizes: the centred card's width and the legacy button's compact width.
float center_card_width(float wanted, float layout_width);
float compact_button_width(float layout_width);

}  // namespace velmor::responsive
