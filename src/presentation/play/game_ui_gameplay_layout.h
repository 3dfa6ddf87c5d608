#pragma once
// The frame of the play HUD as pure rules: the layout flags and the six layout
// classes a viewport gives, where the two HUD panels, the toast and the mobile
// bar toggles sit in each, the mobile bars' top edge and the board framing
// asked for each collapse state. The play screen (game_ui_gameplay) builds from
// these; its tests read the same numbers.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "presentation/ui/responsive_layout.h"

namespace velmor::play_layout {

enum class LayoutClass { DESKTOP, COMPACT_DESKTOP, SIDE, PORTRAIT, WEB_INLINE, MOBILE_BAR };
std::string_view layout_class_name(LayoutClass layout);

// What the flags are computed from.
struct Viewport {
  glm::vec2 size{1280, 800};
  responsive::Device device;
  bool web_build = false;
  bool mobile_layout = false;  // the UI's mobile (touch) layout predicate
  float touch_height = 44;     // the UI's touch target height
};

struct LayoutFlags {
  bool mobile_hud = false;
  bool short_wide_touch = false;
  bool portrait = false;
  bool side = false;               // side panels left and right
  bool web_portrait = false;       // the web build's portrait HUD on a touch page
  bool portrait_controls = false;  // portrait without side panels
  bool web_inline = false;         // a touch page neither side nor portrait
  bool compact_controls = false;
  // A compact desktop window lower than the compact height: each bar keeps to one row and to
  // its content's height, so the board keeps at least half the window.
  bool short_bars = false;
  bool browser_touch = false;  // a touch page of the web build
  float touch_height = 0;      // with a mobile HUD; 0 otherwise
  float side_fraction = responsive::SIDE_HUD_FRACTION;
  LayoutClass layout_class() const;
};
LayoutFlags layout_flags(const Viewport& viewport);
// Whether two builds give the HUD the same controls in the same rows (the class and its
// sub-cases); a resize between two such layouts only moves the panels.
bool same_arrangement(const LayoutFlags& a, const LayoutFlags& b);

// The top edge (a fraction of the height) of the mobile bar layout's bottom
// panel.
float mobile_top_edge(float height, bool short_wide_touch, float touch_height);

// What the board is asked for after the bars' collapse state changes: the width
// fraction kept free on each side and, where the layout asks for one, its
// overview scale.
struct MapFraming {
  double side_fraction = 0.0;
  std::optional<double> scale;
};
MapFraming collapse_framing(const LayoutFlags& flags, bool top_collapsed, bool bottom_collapsed);

// Where a panel sits: between two anchor corners (fractions of the viewport),
// or pinned to the top or bottom edge with the height of its content, or
// centred with a width in pixels.
struct Placement {
  enum class Kind { ANCHORED, PIN_TOP, PIN_BOTTOM, CENTRED, SIDE } kind = Kind::ANCHORED;
  glm::vec2 from{0.0f};
  glm::vec2 to{1.0f};
  float width = 0;     // CENTRED: pixels
  bool right = false;  // SIDE: the right-hand panel
};
Placement top_panel(const LayoutFlags& flags, glm::vec2 size);
Placement bottom_panel(const LayoutFlags& flags, glm::vec2 size);
// The inner margin of a HUD panel.
float panel_margin(const LayoutFlags& flags, bool top);
// Corner radius of the top and bottom bars.
inline constexpr float TOP_RADIUS = 18;
inline constexpr float BOTTOM_RADIUS = 20;

// The toast's anchors.
Placement toast_panel(const LayoutFlags& flags);

// The mobile bar toggles placed on the UI root: the two reveal buttons and the
// mobile bar layout's bottom collapse button.
Placement top_reveal(const LayoutFlags& flags);
Placement bottom_reveal(const LayoutFlags& flags);
Placement bottom_collapse(const LayoutFlags& flags, glm::vec2 size);

}  // namespace velmor::play_layout
