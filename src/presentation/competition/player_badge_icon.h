#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"
#include "engine/ui/texture.h"

namespace velmor {

// The generated picture of one honour: a frame (medal, seal or shield) in a metal palette with
// a line glyph in the middle, written as SVG text and drawn once per program run.
class PlayerBadgeIcon {
 public:
  PlayerBadgeIcon() = delete;

  static constexpr int PIXELS = 112;
  static constexpr size_t MAX_ICONS = 40;  // 36 medals, one seal, 3 shields

  struct Choice {
    std::string frame;    // "medal", "seal", "shield"
    std::string glyph;    // "star", "flag", "map", ...
    std::string palette;  // "gold", "silver", "bronze", "sea", "seal", "role"
    std::string key() const { return frame + ":" + glyph + ":" + palette; }
  };
  struct Palette {
    std::string_view name;
    std::string_view light;
    std::string_view dark;
  };

  // The picture of an honour of one section ("milestones", "badges" or "flags").
  static Choice choose(std::string_view section, const Json& entry);
  // The light and dark shades of a palette (sea for an unknown name).
  static Palette palette(std::string_view name);
  // The SVG document: 112 x 112 pixels over a view box of 80 x 80 units.
  static std::string svg(const Choice& choice);
  // The drawn picture, shared by every card; null when it cannot be drawn (nothing is kept
  // then, so a later call tries again). At most MAX_ICONS pictures are kept.
  static ui::TextureRef icon(const Choice& choice);
  static size_t cached_count();
};

}  // namespace velmor
