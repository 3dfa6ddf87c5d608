#pragma once
#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// The phase-tip reader decided without any control: its sizes, the carousel's card width, step
// and arrows, the sheet's margins, which model a tip's piece shows, and what the reader's two
// choices save.
class PhaseTipReader {
 public:
  PhaseTipReader() = delete;

  struct Group {
    std::string_view title;  // shown translated
    std::vector<std::string_view> pieces;
  };
  // The pieces a tip may explain, grouped as the atelier offers them.
  static const std::array<Group, 4>& TEACHABLE_GROUPS();

  static constexpr float RAIL_WIDTH = 38;
  static constexpr float CARD_GAP = 8;
  static constexpr float LONE_CARD_MAX = 310;
  static constexpr float CARD_MIN = 100;
  static constexpr float TWO_COLUMNS_FROM = 390;
  static constexpr glm::vec2 CARD_PREVIEW_SIZE{110, 66};
  static constexpr glm::vec2 PREVIEW_MIN_SIZE{104, 98};
  static constexpr float CLOSE_MIN_WIDTH = 90;
  static constexpr float CONTENT_ROW_VERTICAL_BELOW = 580;

  // The reader panel's minimum size for a layout viewport, whole pixels.
  static glm::vec2 reader_size(glm::vec2 viewport);
  // The sheet's margins: (left and right, top and bottom).
  static glm::vec2 sheet_margins(glm::vec2 viewport);
  // The width of each card in a carousel area of this width.
  static float card_width(float area_width, int card_count);
  static int columns(float area_width, int card_count) {
    return card_count > 1 && area_width >= TWO_COLUMNS_FROM ? 2 : 1;
  }
  static bool has_rails(int card_count) { return card_count > 1; }
  // One arrow press scrolls this far.
  static float step(float first_card_width);
  // Which arrows show at a scroll position: (previous, next).
  static std::pair<bool, bool> arrows(float position, float range_max, float page);

  // The packaged model a piece id shows, or "".
  static std::string tip_asset_path(std::string_view asset_id);
  // The kit material a model takes: the city kit's for its own models, "" otherwise.
  static std::string material_for(const std::string& model_path);
};

// The reader's two choices for one map and one tip profile: hiding the shown cards for good, or
// turning automatic tips off. A failed save keeps the reader open with a message.
class PhaseTipChoices {
 public:
  struct Outcome {
    bool close = false;
    std::string message;       // key, shown in the reader's message line; "" for none
    bool untick_hide = false;  // the hide box is cleared so a second press just closes
  };

  // `prefs`: the preferences file; none means the one in the user data folder.
  PhaseTipChoices(Json cards, std::string profile,
                  std::optional<std::filesystem::path> prefs = std::nullopt);

  // "Fechar": hides the cards first when the box is ticked.
  Outcome close(bool hide_ticked) const;
  // "PHASE_TIPS_DISABLE_AUTOMATIC".
  Outcome disable_automatic() const;

  static constexpr std::string_view SAVE_FAILED = "PHASE_TIPS_SAVE_FAILED";

 private:
  Json _cards;
  std::string _profile;
  std::optional<std::filesystem::path> _prefs;
};

}  // namespace velmor
