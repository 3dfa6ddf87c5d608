#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

// A campaign catalogue as the game holds it: maps (level records with cells normalised),
// chapters sorted by order then id, placements in given order, and the maps without a
// leaderboard.
struct CampaignCatalog {
  int64_t revision = -1;
  Json maps = Json::array();
  Json chapters = Json::array();
  Json placements = Json::array();
  bool explicit_structure = false;
  Json ranked_disabled = Json::array();

  // The cache file's record: {"revision", "maps", "ranked_disabled"} and, when explicit,
  // "chapters" and "placements".
  Json to_record() const;
};

// The rules a campaign catalogue from the server (a download, a publish reply or a cache file)
// must pass before the game plays it: a strict, valid extension of what the game already has.
// Pure functions; nothing is stored.
class CampaignCatalogRules {
 public:
  static constexpr size_t MAX_MAPS = 500;
  static constexpr size_t MAX_CHAPTERS = 250;
  static constexpr int64_t MIN_CHAPTER_ID = 1;
  static constexpr int64_t MAX_CHAPTER_ID = 1000;
  static constexpr size_t MAX_TITLE = 120;  // code points
  static constexpr size_t MAX_MAP_ID = 96;  // code points
  static constexpr const char* LEGACY_CHAPTER_TITLE = "Capítulo %d";
  static constexpr const char* EXCLUSIVE_CHAPTER_TITLE = "Entregas exclusivas";

  struct Structure {
    Json chapters = Json::array();
    Json placements = Json::array();
  };

  // Six maps a chapter, "Capítulo N"; the built-in OneShot and delivery-window maps also get
  // their placements in those modes.
  static Structure legacy_structure(const Json& maps);
  // The structure of the packaged exclusive-mode list ({"oneshot": [ids], "delivery_window":
  // [ids]}) over the packaged campaign maps, or nothing when the list is empty or breaks a rule.
  static std::optional<Structure> exclusive_structure(const Json& maps, const Json& exclusive);
  // The explicit structure of a catalogue's "chapters" and "placements" over its maps, or
  // nothing when any rule fails.
  static std::optional<Structure> structure_of(const Json& catalogue, const Json& maps);

  // The catalogue the game would hold after accepting `candidate` over `held`, or nothing when
  // a rule fails. packaged_ids: the packaged campaign's map ids in order.
  static std::optional<CampaignCatalog> accept(const Json& candidate, const CampaignCatalog& held,
                                               const std::vector<std::string>& packaged_ids);

  // Deep copies of the maps; with an explicit structure each carries "__campaign_slots": mode
  // to {"chapter_id", "chapter_order", "order"} for each of its placements.
  static Json effective_maps(const CampaignCatalog& catalogue);

 private:
  static bool sound_maps(const Json& maps, const CampaignCatalog& held,
                         const std::vector<std::string>& packaged_ids);
};

}  // namespace velmor
