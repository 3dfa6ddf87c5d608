/*
 * Turns a viewport into layout flags, and the flags into panel placements and board framing,
 * keeping no state between calls. layout_flags has to run first: the placement functions read its
 * result, and the two bar placements go through layout_class() to choose their case. The bottom
 * bar and its collapse button take their edge from the same function, so they move together.
 * Anchors are fractions of the viewport with y growing downwards; only the CENTRED width is in
 * pixels.
 */
#include "presentation/play/game_ui_gameplay_layout.h"

#include <algorithm>

namespace velmor::play_layout {

std::string_view layout_class_name(LayoutClass layout) {
  switch (layout) {
    case LayoutClass::DESKTOP:
      return "desktop";
    case LayoutClass::COMPACT_DESKTOP:
      return "compact_desktop";
    case LayoutClass::SIDE:
      return "side";
    case LayoutClass::PORTRAIT:
      return "portrait";
    case LayoutClass::WEB_INLINE:
      return "web_inline";
    case LayoutClass::MOBILE_BAR:
      return "mobile_bar";
  }
  return {};
}

// The order of the tests is the precedence. A touch page with a mobile HUD that is neither side
// nor portrait gives WEB_INLINE, because that test comes before mobile_hud. compact_controls
// decides only when the four flags above it are false.
LayoutClass LayoutFlags::layout_class() const {
  if (side) return LayoutClass::SIDE;
  if (portrait_controls) return LayoutClass::PORTRAIT;
  if (web_inline) return LayoutClass::WEB_INLINE;
  if (mobile_hud) return LayoutClass::MOBILE_BAR;
  return compact_controls ? LayoutClass::COMPACT_DESKTOP : LayoutClass::DESKTOP;
}

LayoutFlags layout_flags(const Viewport& v) {
  const glm::vec2 size = v.size;
  LayoutFlags f;
  f.browser_touch = v.device.browser_touch;
  f.mobile_hud = v.mobile_layout;
  f.short_wide_touch = responsive::short_touch_landscape(v.mobile_layout, size);
  // The comparison is strict, so a square viewport counts as landscape.
  f.portrait = f.mobile_hud && size.y > size.x;
  // Has to be settled before the next three flags, which all exclude a side layout.
  f.side = responsive::uses_side_hud(v.mobile_layout, f.browser_touch, size, true);
  f.web_portrait = v.web_build && f.browser_touch && f.portrait && !f.side;
  f.portrait_controls = f.portrait && !f.side;
  f.web_inline = f.browser_touch && !f.side && !f.portrait_controls;
  f.compact_controls = v.device.profile == "mobile" || responsive::is_compact(size);
  f.short_bars = !f.mobile_hud && f.compact_controls && size.y < responsive::COMPACT_HEIGHT;
  f.touch_height = f.mobile_hud ? v.touch_height : 0.0f;
  f.side_fraction = responsive::side_hud_fraction(f.browser_touch, size);
  return f;
}

bool same_arrangement(const LayoutFlags& a, const LayoutFlags& b) {
  return a.layout_class() == b.layout_class() && a.short_bars == b.short_bars &&
         a.short_wide_touch == b.short_wide_touch && a.web_portrait == b.web_portrait;
}

float mobile_top_edge(float height, bool short_wide_touch, float touch_height) {
  // Pixels kept for the bar, growing only once touch targets exceed 48. At height 600 with 44
  // pixel targets, 245 / 600 is about 0.41 and the edge lies near 0.58; at height 800 the result
  // 0.684 is capped to 0.68. The floor of 1 on the height prevents a division by zero.
  float reserved = (short_wide_touch ? 176.0f : 245.0f) + std::max(0.0f, touch_height - 48.0f);
  return std::min(short_wide_touch ? 0.78f : 0.68f, 0.99f - reserved / std::max(height, 1.0f));
}

MapFraming collapse_framing(const LayoutFlags& f, bool top_collapsed, bool bottom_collapsed) {
  MapFraming framing;
  if (!f.mobile_hud) return framing;
  if (f.side) {
    // Both bars away: the map takes the whole width again.
    if (top_collapsed && bottom_collapsed) {
      framing.scale = 1.0;
    } else {
      framing.side_fraction = f.side_fraction;
    }
    return framing;
  }
  int collapsed = int(top_collapsed) + int(bottom_collapsed);
  if (f.short_wide_touch) {
    // Both bars away is tested first, so top_collapsed further on means the top bar alone (1.24),
    // then the bottom bar alone (1.06), then neither (1.42).
    framing.scale = collapsed == 2 ? 0.9 : top_collapsed ? 1.24 : bottom_collapsed ? 1.06 : 1.42;
  } else {
    framing.scale = collapsed == 2 ? 0.9 : collapsed == 1 ? 0.95 : 1.0;
  }
  return framing;
}

namespace {

Placement anchored(glm::vec2 from, glm::vec2 to) {
  Placement p;
  p.from = from;
  p.to = to;
  return p;
}

// Both corners share one y, so the anchors give the width and the edge but no height.
Placement pinned(bool bottom) {
  Placement p;
  p.kind = bottom ? Placement::Kind::PIN_BOTTOM : Placement::Kind::PIN_TOP;
  p.from = {0.015f, bottom ? 0.985f : 0.015f};
  p.to = {0.985f, bottom ? 0.985f : 0.015f};
  return p;
}

Placement side(bool right) {
  Placement p;
  p.kind = Placement::Kind::SIDE;
  p.right = right;
  return p;
}

}  // namespace

Placement top_panel(const LayoutFlags& f, glm::vec2 /*size*/) {
  switch (f.layout_class()) {
    case LayoutClass::SIDE:
      return side(false);
    case LayoutClass::PORTRAIT:
    case LayoutClass::WEB_INLINE:
      return pinned(false);
    case LayoutClass::MOBILE_BAR:
      return anchored({0.015f, 0.01f}, {0.985f, 0.175f});
    case LayoutClass::COMPACT_DESKTOP:
      if (f.short_bars) return pinned(false);
      return anchored({0.015f, 0.01f}, {0.985f, 0.145f});
    case LayoutClass::DESKTOP:
      break;
  }
  return anchored({0.015f, 0.01f}, {0.985f, 0.1f});
}

Placement bottom_panel(const LayoutFlags& f, glm::vec2 size) {
  switch (f.layout_class()) {
    case LayoutClass::SIDE:
      return side(true);
    case LayoutClass::PORTRAIT:
    case LayoutClass::WEB_INLINE:
      return pinned(true);
    case LayoutClass::MOBILE_BAR:
      return anchored({0.015f, mobile_top_edge(size.y, f.short_wide_touch, f.touch_height)},
                      {0.985f, 0.99f});
    case LayoutClass::COMPACT_DESKTOP:
      if (f.short_bars) return pinned(true);
      return anchored({0.015f, 0.75f}, {0.985f, 0.99f});
    case LayoutClass::DESKTOP:
      break;
  }
  Placement p = anchored({0.5f, 0.82f}, {0.5f, 0.99f});
  p.kind = Placement::Kind::CENTRED;
  // Leaves 32 pixels of the width free until the cap: a 1280 wide viewport gives 1248, and from
  // 1292 on it stays 1260.
  p.width = std::min(1260.0f, size.x - 32.0f);
  return p;
}

float panel_margin(const LayoutFlags& f, bool top) {
  if (f.browser_touch) return 4;
  if (f.mobile_hud) return 8;
  return top ? 12 : 14;
}

Placement toast_panel(const LayoutFlags& f) {
  // Keeps the toast between the side panels with a gap of 0.02 at each: a side fraction of 0.2
  // gives 0.22 to 0.78.
  if (f.side) return anchored({f.side_fraction + 0.02f, 0.09f}, {0.98f - f.side_fraction, 0.19f});
  return anchored({0.12f, 0.21f}, {0.88f, 0.3f});
}

Placement top_reveal(const LayoutFlags& f) {
  if (f.side) return anchored({0.018f, 0.035f}, {0.15f, 0.13f});
  return anchored({0.68f, 0.01f}, {0.985f, 0.075f});
}

Placement bottom_reveal(const LayoutFlags& f) {
  if (f.side) return anchored({0.81f, 0.035f}, {0.982f, 0.13f});
  return anchored({0.58f, 0.925f}, {0.985f, 0.99f});
}

Placement bottom_collapse(const LayoutFlags& f, glm::vec2 size) {
  float edge = mobile_top_edge(size.y, f.short_wide_touch, f.touch_height);
  // Sits on the bar's top edge and overlaps it by 0.005: an edge of 0.68 gives 0.635 to 0.685.
  return anchored({0.88f, edge - 0.045f}, {0.985f, edge + 0.005f});
}

}  // namespace velmor::play_layout
