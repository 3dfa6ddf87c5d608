/*
 * Decides whether a candidate campaign catalogue may follow the held one, and works out which
 * chapter and mode each map stands in. accept() is the gate: it compares revisions and sizes, has
 * sound_maps() judge the maps, checks the disabled list, and takes the structure from the
 * candidate through structure_of() or from map positions through legacy_structure(). One broken
 * rule refuses the whole candidate, and the held catalogue is only read. effective_maps() later
 * folds an explicit structure into the maps themselves.
 */
#include "persistence/campaign_catalog_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "domain/city_kit.h"
#include "domain/competition/proof_level_bounds.h"
#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/text_util.h"
#include "persistence/online_words.h"

namespace velmor {
namespace {

constexpr std::string_view CAMPAIGN_STATUS = "campaign";

// The pointer leads into the record, so it is good only as long as the record lives unchanged; a
// missing key gives null.
const Json* field(const Json& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// A missing key and a value that whole_number() refuses both give nullopt, so callers reject them
// with one test.
std::optional<int64_t> whole_field(const Json& record, const char* key) {
  const Json* value = field(record, key);
  return value ? whole_number(*value) : std::nullopt;
}

const std::string* text_field(const Json& record, const char* key) {
  const Json* value = field(record, key);
  return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

Json placement(const std::string& map_id, std::string_view mode, int64_t chapter, int64_t order) {
  return Json{
      {"map_id", map_id}, {"mode", std::string(mode)}, {"chapter_id", chapter}, {"order", order}};
}

bool whole_cell(const Json& cell) {
  return cell.is_array() && cell.size() == 2 && whole_number(cell[0]) && whole_number(cell[1]);
}

// A "city:" wall style reaches a file only through the kit's tables; a map naming anything the
// kit does not know is refused before any loader sees it.
bool kit_styles_resolve(const Json& map) {
  const Json* styles = field(map, "wall_styles");
  // Only styles with the kit's prefix are judged. A missing list, an entry that is no object and a
  // style of another kind all pass here.
  if (!styles || !styles->is_array()) return true;
  for (const Json& entry : *styles) {
    if (!entry.is_object()) continue;
    const std::string* style = text_field(entry, "style");
    if (!style || style->rfind(CityKit::STYLE_PREFIX, 0) != 0) continue;
    if (!CityKit::resolve_city_style(*style)) return false;
  }
  return true;
}

}  // namespace

// Derived chapters and placements are left out. If they were written, accept() would take the
// record for a structured one, since the mere presence of either key decides that.
Json CampaignCatalog::to_record() const {
  Json record = {{"revision", revision}, {"maps", maps}, {"ranked_disabled", ranked_disabled}};
  if (explicit_structure) {
    record["chapters"] = chapters;
    record["placements"] = placements;
  }
  return record;
}

// ------------------------------------------------------------------ structures

CampaignCatalogRules::Structure CampaignCatalogRules::legacy_structure(const Json& maps) {
  Structure out;
  const auto& oneshot_ids = VelmorSession::ONESHOT_MAP_IDS;
  int64_t index = 0;
  for (const Json& map : maps) {
    // Chapters are cut by position. If CHAPTER_SIZE were 10, index 23 would fall in chapter 3 (23
    // / 10 + 1) with order 4 (23 % 10 + 1).
    int64_t chapter = index / PlayerAccess::CHAPTER_SIZE + 1;
    if (index % PlayerAccess::CHAPTER_SIZE == 0) {
      out.chapters.push_back(Json{{"id", chapter},
                                  {"title", text::fill(LEGACY_CHAPTER_TITLE, {chapter})},
                                  {"order", chapter}});
    }
    std::string id = json::get_text(map, "id");
    out.placements.push_back(
        placement(id, ModeCatalog::CLASSIC, chapter, index % PlayerAccess::CHAPTER_SIZE + 1));
    // The order in this mode is the place in the fixed id list, not in the campaign: the third id
    // there gets order 3 wherever its map stands. The chapter is still the one of its classic
    // position.
    auto oneshot = std::find(oneshot_ids.begin(), oneshot_ids.end(), id);
    if (oneshot != oneshot_ids.end()) {
      out.placements.push_back(
          placement(id, ModeCatalog::ONESHOT, chapter, oneshot - oneshot_ids.begin() + 1));
    }
    if (id == VelmorSession::DELIVERY_WINDOW_MAP_ID) {
      out.placements.push_back(placement(id, ModeCatalog::DELIVERY_WINDOW, chapter, 1));
    }
    ++index;
  }
  return out;
}

// Builds a structure in which the listed maps belong to a single special mode. They leave the
// classic run, whose chapters are then cut as if they had never been in it, and share one chapter
// placed at the front. A list that breaks any rule gives nullopt.
std::optional<CampaignCatalogRules::Structure> CampaignCatalogRules::exclusive_structure(
    const Json& maps, const Json& exclusive) {
  if (!exclusive.is_object() || exclusive.empty()) return std::nullopt;
  std::set<std::string> campaign_ids;
  for (const Json& map : maps) campaign_ids.insert(json::get_text(map, "id"));
  const auto& oneshot_ids = VelmorSession::ONESHOT_MAP_IDS;

  std::set<std::string> listed;
  for (const auto& [mode, ids] : exclusive.items()) {
    if (mode != ModeCatalog::ONESHOT && mode != ModeCatalog::DELIVERY_WINDOW) return std::nullopt;
    if (!ids.is_array() || ids.empty()) return std::nullopt;
    for (const Json& entry : ids) {
      if (!entry.is_string()) return std::nullopt;
      const std::string& id = entry.get_ref<const std::string&>();
      // The set spans both modes, so an id listed twice is refused even when the two entries are
      // under different modes.
      if (!campaign_ids.count(id) || !listed.insert(id).second) return std::nullopt;
      // legacy_structure() gives these maps their special placement beside a classic one, so they
      // cannot also be exclusive.
      if (std::find(oneshot_ids.begin(), oneshot_ids.end(), id) != oneshot_ids.end() ||
          id == VelmorSession::DELIVERY_WINDOW_MAP_ID) {
        return std::nullopt;
      }
    }
  }

  Json classic = Json::array();
  for (const Json& map : maps) {
    if (!listed.count(json::get_text(map, "id"))) classic.push_back(map);
  }
  Structure out = legacy_structure(classic);
  // The id is one past the classic chapters, while order 0 puts the chapter first. With three
  // classic chapters it gets id 4, and ids 1 to 3 still match the placements already made.
  int64_t exclusive_id = static_cast<int64_t>(out.chapters.size()) + 1;
  out.chapters.insert(out.chapters.begin(),
                      Json{{"id", exclusive_id}, {"title", EXCLUSIVE_CHAPTER_TITLE}, {"order", 0}});
  // The fixed special-mode maps are all gathered under chapter id 1. This has to run before the
  // exclusive placements are appended, or those would be moved there too.
  for (Json& entry : out.placements) {
    if (json::get_text(entry, "mode") != ModeCatalog::CLASSIC) entry["chapter_id"] = 1;
  }
  for (std::string_view mode : {ModeCatalog::ONESHOT, ModeCatalog::DELIVERY_WINDOW}) {
    const Json& ids = json::get_array(exclusive, mode);
    for (size_t j = 0; j < ids.size(); ++j) {
      out.placements.push_back(
          placement(ids[j].get<std::string>(), mode, exclusive_id, static_cast<int64_t>(j) + 1));
    }
  }
  return out;
}

std::optional<CampaignCatalogRules::Structure> CampaignCatalogRules::structure_of(
    const Json& catalogue, const Json& maps) {
  const Json* chapters = field(catalogue, "chapters");
  const Json* placements = field(catalogue, "placements");
  if (!chapters || !chapters->is_array() || chapters->empty() || chapters->size() > MAX_CHAPTERS) {
    return std::nullopt;
  }
  // A map may stand once in each mode, so maps times modes is the most a valid list can hold; a
  // longer one is refused before it is walked.
  if (!placements || !placements->is_array() ||
      placements->size() > maps.size() * ModeCatalog::MAP_MODES.size()) {
    return std::nullopt;
  }

  Structure out;
  std::set<int64_t> chapter_ids;
  for (const Json& chapter : *chapters) {
    if (!chapter.is_object()) return std::nullopt;
    auto id = whole_field(chapter, "id");
    auto order = whole_field(chapter, "order");
    const std::string* title = text_field(chapter, "title");
    // The insert doubles as the duplicate test and comes last, after the range has been checked.
    if (!id || *id < MIN_CHAPTER_ID || *id > MAX_CHAPTER_ID || !chapter_ids.insert(*id).second) {
      return std::nullopt;
    }
    // A title of nothing but edge whitespace is refused, though an accepted title is stored
    // untrimmed. The order has no range limit and need not be unique.
    if (!order || !title || strip_edges(*title).empty() || text::utf8_length(*title) > MAX_TITLE) {
      return std::nullopt;
    }
    out.chapters.push_back(Json{{"id", *id}, {"title", *title}, {"order", *order}});
  }
  // Equal orders are settled by the id, which is unique, so the result does not depend on how the
  // chapters were listed.
  std::stable_sort(out.chapters.begin(), out.chapters.end(), [](const Json& a, const Json& b) {
    return std::make_pair(a["order"].get<int64_t>(), a["id"].get<int64_t>()) <
           std::make_pair(b["order"].get<int64_t>(), b["id"].get<int64_t>());
  });

  std::set<std::string> map_ids;
  for (const Json& map : maps) map_ids.insert(json::get_text(map, "id"));
  std::set<std::pair<std::string, std::string>> placed;  // (map, mode)
  std::set<std::string> placed_maps;
  for (const Json& entry : *placements) {
    if (!entry.is_object()) return std::nullopt;
    const std::string* map_id = text_field(entry, "map_id");
    const std::string* mode = text_field(entry, "mode");
    auto chapter = whole_field(entry, "chapter_id");
    auto order = whole_field(entry, "order");
    if (!map_id || !map_ids.count(*map_id) || !mode || !ModeCatalog::is_map_mode(*mode))
      return std::nullopt;
    if (!chapter || !chapter_ids.count(*chapter) || !order) return std::nullopt;
    // The same map may appear under several modes, but only once in each.
    if (!placed.emplace(*map_id, *mode).second) return std::nullopt;
    placed_maps.insert(*map_id);
    out.placements.push_back(placement(*map_id, *mode, *chapter, *order));
  }
  // Each placed id was found in map_ids above, so equal sizes mean equal sets: a map without any
  // placement refuses the structure.
  if (placed_maps.size() != map_ids.size()) return std::nullopt;
  return out;
}

// ------------------------------------------------------------------ acceptance

bool CampaignCatalogRules::sound_maps(const Json& maps, const CampaignCatalog& held,
                                      const std::vector<std::string>& packaged_ids) {
  std::set<std::string> ids;
  for (size_t i = 0; i < maps.size(); ++i) {
    const Json& map = maps[i];
    if (!map.is_object()) return false;
    const std::string* id = text_field(map, "id");
    if (!id || id->empty() || text::utf8_length(*id) > MAX_MAP_ID || !ids.insert(*id).second) {
      return false;
    }
    if (json::get_text(map, "development_status") != CAMPAIGN_STATUS) return false;
    // Maps are only ever appended: every packaged and every held position keeps its id.
    if (i < packaged_ids.size() && *id != packaged_ids[i]) return false;
    if (i < held.maps.size() && *id != json::get_text(held.maps[i], "id")) return false;
    if (!whole_field(map, "rows") || !whole_field(map, "cols")) return false;
    const Json* route = field(map, "route");
    if (!route || !route->is_array()) return false;
    if (!std::all_of(route->begin(), route->end(), whole_cell)) return false;
    if (!kit_styles_resolve(map)) return false;
    // Never a map the server's verifier could not score (nor one whose board would take the game
    // minutes to build).
    if (!ProofLevelBounds::level_within(map)) return false;
  }
  // The held catalogue can be longer than the candidate, and then the position test above never
  // reaches its tail. This pass catches a held map that was dropped.
  for (const Json& map : held.maps) {
    if (!ids.count(json::get_text(map, "id"))) return false;
  }
  // The full validation comes last, on maps whose ids, dimensions and route cells already have the
  // expected form; an empty result means no objection.
  return VelmorLevelCatalog::validate(maps).empty();
}

std::optional<CampaignCatalog> CampaignCatalogRules::accept(
    const Json& candidate, const CampaignCatalog& held,
    const std::vector<std::string>& packaged_ids) {
  if (!candidate.is_object()) return std::nullopt;
  auto revision = whole_field(candidate, "revision");
  // An equal revision is refused as well: with 7 held, a candidate numbered 7 stops here and 8
  // goes on.
  if (!revision || *revision <= held.revision) return std::nullopt;
  const Json* maps = field(candidate, "maps");
  const Json* ranked_disabled = field(candidate, "ranked_disabled");
  if (!maps || !maps->is_array() || maps->size() < packaged_ids.size() || maps->size() > MAX_MAPS ||
      !ranked_disabled || !ranked_disabled->is_array()) {
    return std::nullopt;
  }
  // One of the two keys is enough to make the candidate structured; structure_of() then refuses it
  // if the other is missing.
  bool structured = candidate.contains("chapters") || candidate.contains("placements");
  // Without a structure the map count must equal the packaged one, so added maps need explicit
  // placements. Once a structured catalogue is held, an unstructured one cannot follow it.
  if (!structured && (held.explicit_structure || maps->size() != packaged_ids.size())) {
    return std::nullopt;
  }
  if (!sound_maps(*maps, held, packaged_ids)) return std::nullopt;

  std::set<std::string> map_ids;
  for (const Json& map : *maps) map_ids.insert(json::get_text(map, "id"));
  std::set<std::string> disabled;
  for (const Json& entry : *ranked_disabled) {
    // An id that names no map of this candidate, or that is listed twice, refuses the whole
    // candidate.
    if (!entry.is_string() || !map_ids.count(entry.get<std::string>()) ||
        !disabled.insert(entry.get<std::string>()).second) {
      return std::nullopt;
    }
  }

  std::optional<Structure> structure =
      structured ? structure_of(candidate, *maps) : legacy_structure(*maps);
  if (!structure) return std::nullopt;

  CampaignCatalog accepted;
  accepted.revision = *revision;
  accepted.maps = *maps;
  // Cells are normalised only after all checks have passed, and on the accepted copy, so the
  // candidate stays as it came.
  for (Json& map : accepted.maps) VelmorLevelCatalog::normalize_cells(map);
  accepted.ranked_disabled = *ranked_disabled;
  accepted.explicit_structure = structured;
  accepted.chapters = std::move(structure->chapters);
  accepted.placements = std::move(structure->placements);
  return accepted;
}

// Returns a copy of the maps in which each carries its placements keyed by mode. A map placed in
// two modes gets two entries, each with its chapter, that chapter's order and its own order.
// Without an explicit structure the copy is returned as it is, with no slots added.
Json CampaignCatalogRules::effective_maps(const CampaignCatalog& catalogue) {
  Json maps = catalogue.maps;
  if (!catalogue.explicit_structure) return maps;
  std::map<int64_t, int64_t> chapter_order;
  for (const Json& chapter : catalogue.chapters) {
    chapter_order[json::get_int(chapter, "id")] = json::get_int(chapter, "order");
  }
  std::map<std::string, Json> slots;
  for (const Json& entry : catalogue.placements) {
    int64_t chapter = json::get_int(entry, "chapter_id");
    slots[json::get_text(entry, "map_id")][json::get_text(entry, "mode")] =
        Json{{"chapter_id", chapter},
             {"chapter_order", chapter_order.count(chapter) ? chapter_order[chapter] : 0},
             {"order", json::get_int(entry, "order")}};
  }
  for (Json& map : maps) {
    auto it = slots.find(json::get_text(map, "id"));
    // An unplaced map gets an empty object, not a missing key, which keeps it distinct from the
    // maps of an unstructured catalogue.
    map[std::string(PlayerAccess::CAMPAIGN_SLOTS)] =
        it != slots.end() ? it->second : Json::object();
  }
  return maps;
}

}  // namespace velmor
