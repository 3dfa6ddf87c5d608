/*
 * Works out the reader's measures as plain arithmetic on viewport and strip sizes, and maps a
 * piece id to a model path and its material. PhaseTipChoices holds the shown cards and the
 * profile, and turns each save result into an outcome telling the reader whether to close.
 */
#include "presentation/menu/phase_tip_reader.h"

#include <algorithm>
#include <cmath>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "domain/phase_tip_prefs.h"
#include "presentation/atelier/editor_vocabulary.h"

namespace velmor {
namespace {

constexpr std::string_view TRAFFIC_PREFIX = "traffic:";

// Without a path the shorter overload is called, which leaves the choice of file to PhaseTipPrefs.
PhaseTipPrefs::SaveResult hide(const Json& cards, const std::string& profile,
                               const std::optional<std::filesystem::path>& prefs) {
  return prefs ? PhaseTipPrefs::hide_cards(cards, profile, *prefs)
               : PhaseTipPrefs::hide_cards(cards, profile);
}

PhaseTipPrefs::SaveResult switch_off(const std::string& profile,
                                     const std::optional<std::filesystem::path>& prefs) {
  return prefs ? PhaseTipPrefs::set_automatic(false, profile, *prefs)
               : PhaseTipPrefs::set_automatic(false, profile);
}

}  // namespace

const std::array<PhaseTipReader::Group, 4>& PhaseTipReader::TEACHABLE_GROUPS() {
  static const std::array<Group, 4> groups = {{
      {"Itens e perigos",
       {"pickup:fuel", "pickup:collectible", "pickup:extra_run", "pickup:shield", "pickup:clock",
        "pickup:multiplier", "pickup:obstacle_pass", "pickup:trap", "pickup:hole", "pickup:oil",
        "pickup:barricade"}},
      {"Vias e sinalização",
       {"road", "road:crosswalk", "road:signal", "road:without_sidewalk", "road:worn"}},
      {"AT_TRAFFIC_TIPS",
       {"traffic:sedan", "traffic:taxi", "traffic:van", "traffic:bike", "traffic:bus"}},
      {"Marcadores da rota", {"start", "checkpoint", "goal"}},
  }};
  return groups;
}

glm::vec2 PhaseTipReader::reader_size(glm::vec2 viewport) {
  // In doubles, so 0.53 x 700 is 371 and not 370.99997.
  const double vw = viewport.x, vh = viewport.y;
  // The outer min wins over the lower clamp, so a narrow viewport still fits: 500 wide gives 476,
  // not 570. A 1280 x 720 one gives 720 x 381. The max below keeps tiny viewports from going
  // negative.
  double w = std::min(vw - 24, std::clamp(0.6 * vw, 570.0, 720.0));
  double h = std::min(vh - 20, std::clamp(0.53 * vh, 330.0, 408.0));
  return {static_cast<float>(std::floor(std::max(0.0, w))),
          static_cast<float>(std::floor(std::max(0.0, h)))};
}

// The sides stay at 14 up to a width of 728, then centre a 700 wide sheet: 1000 gives 150.
glm::vec2 PhaseTipReader::sheet_margins(glm::vec2 viewport) {
  const double vw = viewport.x, vh = viewport.y;
  return {static_cast<float>(std::round(std::max(14.0, (vw - 700) / 2))),
          static_cast<float>(std::round(std::clamp(0.07 * vh, 8.0, 42.0)))};
}

float PhaseTipReader::card_width(float area_width, int card_count) {
  int cols = columns(area_width, card_count);
  // Three cards in 500 take two columns of (500 - 8) / 2 = 246, while a lone card there stops at
  // 310. CARD_MIN is applied last, so it also holds for an area of zero.
  float width = std::floor((area_width - (cols == 2 ? CARD_GAP : 0)) / static_cast<float>(cols));
  if (card_count <= 1) width = std::min(width, LONE_CARD_MAX);
  return std::max(width, CARD_MIN);
}

float PhaseTipReader::step(float first_card_width) {
  return std::round(first_card_width + CARD_GAP);
}

std::pair<bool, bool> PhaseTipReader::arrows(float position, float range_max, float page) {
  // One unit of slack at each end keeps rounding from leaving an arrow on. range_max is the full
  // content width: 800 with a page of 400 hides the next arrow from 399 on.
  return {position > 1, position < range_max - page - 1};
}

std::string PhaseTipReader::tip_asset_path(std::string_view asset_id) {
  std::string relative;
  // The order matters for the prefix below: a biome path is returned as it is, while the other
  // branches give paths relative to the kit's pack. An empty one stays empty, so an unknown piece
  // never becomes the bare pack folder.
  if (asset_id.rfind(TRAFFIC_PREFIX, 0) == 0) {
    std::string_view kind = asset_id.substr(TRAFFIC_PREFIX.size());
    relative = std::string(CityKit::vehicle_model(kind));
  } else if (asset_id == "start" || asset_id == "goal") {
    relative = std::string(CityKit::marker_model(asset_id));
  } else if (std::string biome = BiomeProfiles::asset_path(asset_id); !biome.empty()) {
    return biome;
  } else {
    relative = EditorVocabulary::tip_model(asset_id);
  }
  return relative.empty() ? relative : std::string(CityKit::PACK) + relative;
}

std::string PhaseTipReader::material_for(const std::string& model_path) {
  return model_path.rfind(CityKit::PACK, 0) == 0 ? std::string(CityKit::VERTEX_COLOR_MATERIAL)
                                                 : std::string();
}

PhaseTipChoices::PhaseTipChoices(Json cards, std::string profile,
                                 std::optional<std::filesystem::path> prefs)
    : _cards(std::move(cards)), _profile(std::move(profile)), _prefs(std::move(prefs)) {}

PhaseTipChoices::Outcome PhaseTipChoices::close(bool hide_ticked) const {
  // The unticked box makes the next press arrive with hide_ticked false, which skips the save and
  // closes.
  if (hide_ticked && hide(_cards, _profile, _prefs) != PhaseTipPrefs::SaveResult::Ok) {
    return {false, std::string(SAVE_FAILED), true};
  }
  return {true, "", false};
}

PhaseTipChoices::Outcome PhaseTipChoices::disable_automatic() const {
  if (switch_off(_profile, _prefs) != PhaseTipPrefs::SaveResult::Ok) {
    return {false, std::string(SAVE_FAILED), false};
  }
  return {true, "", false};
}

}  // namespace velmor
