#pragma once
#include <array>
#include <glm/vec2.hpp>

#include "engine/platform/platform.h"

namespace velmor {

// The competition screen's layout rules, as pure functions of the viewport (canvas units), the
// window and the device, so the frame and its tests read the same numbers.
class CompetitionScreenLayout {
 public:
  CompetitionScreenLayout() = delete;

  static constexpr float MIN_MARGIN = 10;
  static constexpr float ENTRY_WIDTH = 456;
  static constexpr float PAGE_WIDTH = 660;
  // The navigation row hides under a field being edited on screens lower than this.
  static constexpr float NAV_MIN_HEIGHT = 260;

  // Left, top, right and bottom insets of the safe area in viewport units (Android only; all 0
  // when the display size or the safe area is unknown).
  static std::array<float, 4> safe_insets(bool android, glm::vec2 viewport, glm::ivec2 display,
                                          const SafeArea& safe);
  // The margin of an edge with an inset: max(10, ceil(inset) + 5).
  static float edge_margin(float inset);
  // The bottom inset the on-screen keyboard needs, in viewport units: 0 without a keyboard;
  // else ceil(keyboard × viewport height ÷ window height) + 6, kept within
  // 0 .. max(0, floor(viewport height − top − 64)).
  static float keyboard_inset(float keyboard_height, float viewport_height, float top,
                              float window_height);
  // The content column's width.
  static float column_width(bool entry_one_column, glm::vec2 viewport, float left_inset,
                            float right_inset);
  // The entry page's columns: the form beside its alternatives on low landscape screens.
  static int entry_columns(glm::vec2 viewport);
  // Whether the navigation row shows.
  static bool navigation_visible(bool entry, float keyboard_height, bool editing,
                                 float viewport_height);
};

}  // namespace velmor
