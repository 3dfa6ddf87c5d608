/*
 * Turns viewport, display and keyboard measurements into the insets, margins, widths and column
 * counts the competition screen is laid out with. The functions share no state and can be called
 * in any order. The insets that safe_insets returns are in the viewport units that edge_margin and
 * column_width take.
 */
#include "presentation/competition/competition_screen_layout.h"

#include <algorithm>
#include <cmath>

namespace velmor {

std::array<float, 4> CompetitionScreenLayout::safe_insets(bool android, glm::vec2 viewport,
                                                          glm::ivec2 display,
                                                          const SafeArea& safe) {
  // Leaving here on a zero display size also keeps the two divisions below from dividing by zero.
  if (!android || display.x <= 0 || display.y <= 0 || safe.width <= 0 || safe.height <= 0) {
    return {0, 0, 0, 0};
  }
  float sx = viewport.x / static_cast<float>(display.x);
  float sy = viewport.y / static_cast<float>(display.y);
  float left = static_cast<float>(safe.x) * sx;
  float top = static_cast<float>(safe.y) * sy;
  float right = static_cast<float>(display.x - (safe.x + safe.width)) * sx;
  float bottom = static_cast<float>(display.y - (safe.y + safe.height)) * sy;
  return {std::max(0.0f, left), std::max(0.0f, top), std::max(0.0f, right), std::max(0.0f, bottom)};
}

float CompetitionScreenLayout::edge_margin(float inset) {
  return std::max(MIN_MARGIN, std::ceil(inset) + 5);
}

float CompetitionScreenLayout::keyboard_inset(float keyboard_height, float viewport_height,
                                              float top, float window_height) {
  if (keyboard_height <= 0 || window_height <= 0) return 0;
  // A 600 px keyboard in a 1200 px window with a 400 unit viewport gives 200 + 6 = 206; with top
  // at 50 the cap is 286, so 206 stands.
  float inset = std::ceil(keyboard_height * viewport_height / window_height) + 6;
  float cap = std::max(0.0f, std::floor(viewport_height - top - 64));
  return std::clamp(inset, 0.0f, cap);
}

float CompetitionScreenLayout::column_width(bool entry_one_column, glm::vec2 viewport,
                                            float left_inset, float right_inset) {
  float wanted = entry_one_column ? ENTRY_WIDTH : PAGE_WIDTH;
  // A 400 unit wide viewport without insets gives 374 on either kind of page.
  return std::min(wanted, std::max(0.0f, viewport.x - 26 - left_inset - right_inset));
}

int CompetitionScreenLayout::entry_columns(glm::vec2 viewport) {
  return viewport.x >= 620 && viewport.y < 550 ? 2 : 1;
}

bool CompetitionScreenLayout::navigation_visible(bool entry, float keyboard_height, bool editing,
                                                 float viewport_height) {
  return !entry && keyboard_height <= 0 && (!editing || viewport_height >= NAV_MIN_HEIGHT);
}

}  // namespace velmor
