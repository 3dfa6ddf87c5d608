#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"
#include "presentation/ui/shown_text.h"

namespace velmor {

// The map briefing decided without any control: the layout class, the route's identity line,
// its chips (fuel, time, objective or delivery windows), the introduction and the actions.
class MapBriefing {
 public:
  struct Layout {
    bool mobile = false;
    bool side = false;      // side panels: a wide touch layout
    bool portrait = false;  // mobile and higher than wide
    bool compact_web = false;
    bool narrow_portrait = false;
  };

  struct Chip {
    std::string caption;  // key
    ShownText value;
  };

  // Layout classes from the layout size, the mobile-layout rule and a touch browser page.
  static Layout layout(float width, float height, bool mobile_layout, bool browser_touch);

  // The label key of a "game_mode".
  static std::string mode_label(std::string_view game_mode);
  // The line above the map's name (translated and filled now, shown as is).
  static std::string meta_line(const Json& level, int index);
  static std::vector<Chip> chips(const Json& level, std::string_view language);
  static ShownText intro(const Json& level);
  // "PLANEJAR  →" where space is short, else "COMEÇAR A PLANEJAR  →".
  static std::string plan_caption(const Layout& layout);
  static constexpr std::string_view PREPARING_CAPTION = "Preparando o tabuleiro…";
  // Fraction of the width each side panel takes (0: no side panels).
  static double side_fraction(const Layout& layout) { return layout.side ? 0.255 : 0.0; }
  // The delivery windows in whole seconds: "6–9 / 12–18 s".
  static std::string window_value(const Json& level);
};

}  // namespace velmor
