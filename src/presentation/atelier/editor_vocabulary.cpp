/*
 * Turns the palette's tool ids into labels and kit model paths. The first call that needs a
 * preview runs every built-in tool through kit_model_of and keeps the results in one table, which
 * later lookups scan by id. On a miss, editor_preview falls back to the neutral road piece, while
 * tip_model returns an empty string.
 */
#include "presentation/atelier/editor_vocabulary.h"

#include <algorithm>

namespace velmor {
namespace {

constexpr std::string_view PICKUP_PREFIX = "pickup:";
// The editor's road tool shows a crossing; "without sidewalk" and "worn" show a north-south
// straight (mask 5).
constexpr int CROSSING_MASK = 15;
constexpr int STRAIGHT_MASK = 5;

std::string road_folder(std::string_view model) {
  return std::string(CityKit::ROAD_FOLDER) + std::string(model);
}

// Empty when no overlay has exactly this mask; the tool then gets no row in the preview table.
std::string wear_overlay(int mask) {
  for (const auto& overlay : CityKit::WEAR_OVERLAYS) {
    if (overlay.mask == mask) return road_folder(overlay.model);
  }
  return {};
}

// The kit model a built-in tool previews, straight from the kit's tables; "" for none.
std::string kit_model_of(std::string_view tool) {
  if (tool == "road") return CityKit::road_scene(CROSSING_MASK);
  if (tool == "road:crosswalk") return std::string(CityKit::ROAD_CROSSWALK);
  if (tool == "road:signal") return std::string(CityKit::ROAD_SIGNAL);
  if (tool == "road:without_sidewalk") return CityKit::without_sidewalk_scene(STRAIGHT_MASK);
  if (tool == "road:worn") return wear_overlay(STRAIGHT_MASK);
  // The van stands for the route's start and its final stop.
  if (tool == "start" || tool == "goal") return std::string(CityKit::vehicle_model("van"));
  if (tool == "checkpoint") return std::string(CityKit::marker_model("checkpoint"));
  if (tool == EditorVocabulary::ERASE_TOOL) return std::string(EditorVocabulary::NEUTRAL_PREVIEW);
  // rfind from position 0 is a prefix test: "pickup:fuel" asks the kit for the item "fuel".
  if (tool.rfind(PICKUP_PREFIX, 0) == 0) {
    return std::string(CityKit::item_model(tool.substr(PICKUP_PREFIX.size())));
  }
  // A special obstacle model wins over the candidate list below.
  if (std::string_view special = CityKit::special_obstacle_model(tool); !special.empty()) {
    return std::string(special);
  }
  // The first candidate stands for the whole row, so a row needs at least one model.
  if (const auto* row = CityKit::obstacle_candidates(tool)) return std::string(row->models[0]);
  return {};
}

}  // namespace

const std::vector<std::pair<std::string_view, std::string>>&
EditorVocabulary::EDITOR_PREVIEW_ASSETS() {
  static const std::vector<std::pair<std::string_view, std::string>> table = [] {
    std::vector<std::pair<std::string_view, std::string>> rows;
    for (const Tool& tool : EDITOR_TOOLS) {
      std::string model = kit_model_of(tool.id);
      // Skipping empty models means an empty result from preview_entry can only mean "no entry".
      if (!model.empty()) rows.emplace_back(tool.id, std::move(model));
    }
    return rows;
  }();
  return table;
}

// The text comes back untranslated; "pickup:fuel" gives the key "FUEL_REFILL_ITEM".
std::string_view EditorVocabulary::tool_label(std::string_view tool) {
  for (const Tool& row : EDITOR_TOOLS) {
    if (row.id == tool) return row.label;
  }
  return {};
}

std::string EditorVocabulary::preview_entry(std::string_view tool) {
  for (const auto& [id, model] : EDITOR_PREVIEW_ASSETS()) {
    if (id == tool) return model;
  }
  return {};
}

std::string EditorVocabulary::editor_preview(std::string_view tool) {
  std::string entry = preview_entry(tool);
  return entry.empty() ? std::string(NEUTRAL_PREVIEW) : entry;
}

std::string EditorVocabulary::tip_model(std::string_view asset_id) {
  if (asset_id.rfind(CityKit::STYLE_PREFIX, 0) == 0) {
    std::string_view path = asset_id.substr(CityKit::STYLE_PREFIX.size());
    // The path must match a listed row exactly; an unlisted one doesn't fall through to the
    // preview table.
    bool listed = std::find(CITY_PLACEABLE_ASSETS.begin(), CITY_PLACEABLE_ASSETS.end(), path) !=
                  CITY_PLACEABLE_ASSETS.end();
    return listed ? std::string(path) : std::string();
  }
  // Erase has a table entry, the neutral piece, so it must be excluded before the lookup.
  if (asset_id == ERASE_TOOL) return {};
  return preview_entry(asset_id);
}

}  // namespace velmor
