/*
 * Decides which campaign maps are open, reading only the records passed in. normalize() reduces a
 * raw access value to known keys and bounded entries, campaign_granted() matches a level against
 * such a value by map id and then by chapter_id(), and level_available() combines a grant flag
 * with the completed ids. level_available() does not call campaign_granted() itself, so granted
 * must be worked out beforehand.
 */
#include "domain/player_access.h"

#include <algorithm>

#include "domain/game_mode.h"
#include "engine/core/numbers.h"
#include "engine/core/text_util.h"

namespace velmor {
namespace {

constexpr size_t MAX_MAP_ID_LENGTH = 96;
constexpr int64_t MIN_CHAPTER = 1;
constexpr int64_t MAX_CHAPTER = 1000;

// A whole number within bounds: an integer, or a finite real with no fraction.
bool whole_between(const Json& value, int64_t lo, int64_t hi, int64_t* out) {
  std::optional<int64_t> number = json::as_int(value);
  if (!number || *number < lo || *number > hi) return false;
  *out = *number;
  return true;
}

bool list_contains_text(const Json& list, std::string_view text) {
  if (!list.is_array()) return false;
  for (const Json& entry : list) {
    if (entry.is_string() && entry.get_ref<const std::string&>() == text) return true;
  }
  return false;
}

}  // namespace

const std::array<std::string_view, 18> PlayerAccess::ATELIER_CAMPAIGN = {
    "cidade_rua_das_janelas",       "cidade_mercado_dos_arcos",      "cidade_correios_da_praca",
    "cidade_avenida_do_semaforo",   "cidade_obra_do_canal",          "cidade_ultima_entrega",
    "cidade_terminal_das_oficinas", "cidade_feira_da_madrugada",     "cidade_beco_dos_galpoes",
    "cidade_ponte_do_observatorio", "cidade_quarteirao_dos_trilhos", "cidade_anel_metropolitano",
    "biomas_estacao_da_lua",        "biomas_largo_da_capela",        "biomas_caminho_do_celeiro",
    "biomas_bosque_da_neblina",     "biomas_refugio_da_neve",        "biomas_anel_da_meia_noite",
};

// Order, duplicates and extra ids in completed make no difference; one missing campaign id is
// enough for false.
bool PlayerAccess::atelier_campaign_completed(const Json& completed) {
  return std::all_of(ATELIER_CAMPAIGN.begin(), ATELIER_CAMPAIGN.end(),
                     [&](std::string_view id) { return list_contains_text(completed, id); });
}

bool PlayerAccess::atelier_campaign_completed(const std::vector<std::string>& completed) {
  return std::all_of(ATELIER_CAMPAIGN.begin(), ATELIER_CAMPAIGN.end(), [&](std::string_view id) {
    return std::find(completed.begin(), completed.end(), id) != completed.end();
  });
}

Json PlayerAccess::normalize(const Json& raw) {
  if (!raw.is_object()) return Json::object();
  Json result = Json::object();
  std::string atelier = json::get_text(raw, "atelier", "default");
  // Text other than allow or block becomes default, so readers meet just three values.
  result["atelier"] = (atelier == "allow" || atelier == "block") ? atelier : "default";

  Json maps = Json::array();
  for (const Json& entry : json::get_array(raw, "maps")) {
    if (!entry.is_string()) continue;
    const std::string& id = entry.get_ref<const std::string&>();
    if (id.empty() || text::utf8_length(id) > MAX_MAP_ID_LENGTH) continue;
    // The first copy wins and order is kept: ["a", "", 5, "a"] becomes ["a"].
    if (list_contains_text(maps, id)) continue;
    maps.push_back(id);
  }
  result["maps"] = std::move(maps);

  Json chapters = Json::array();
  // Duplicates are compared as numbers after conversion, so [2, 2.0, 0, 1001] becomes [2].
  std::vector<int64_t> seen;
  for (const Json& entry : json::get_array(raw, "chapters")) {
    int64_t chapter = 0;
    if (!whole_between(entry, MIN_CHAPTER, MAX_CHAPTER, &chapter)) continue;
    if (std::find(seen.begin(), seen.end(), chapter) != seen.end()) continue;
    seen.push_back(chapter);
    chapters.push_back(chapter);
  }
  result["chapters"] = std::move(chapters);
  return result;
}

int64_t PlayerAccess::chapter_id(const Json& level, int64_t index, std::string_view mode) {
  if (level.is_object() && level.contains(CAMPAIGN_SLOTS)) {
    const Json& slot = json::get_object(json::get_object(level, CAMPAIGN_SLOTS), mode);
    // A level with slots never falls back to its position. The 0 matches no normalised grant,
    // since those start at MIN_CHAPTER.
    if (slot.empty()) return 0;
    return json::get_int(slot, "chapter_id", 0);
  }
  // Positions 0 to 5 give chapter 1 and 6 gives 2. Flooring sends -1 to chapter 0, where plain
  // division would give 1.
  return floor_div(index, CHAPTER_SIZE) + 1;
}

bool PlayerAccess::campaign_granted(const Json& access, const Json& level, int64_t index,
                                    std::string_view mode) {
  if (mode != game_modes::CLASSIC || index < 0) return false;
  if (json::get_text(level, "development_status") != "campaign") return false;
  const Json& id = level.is_object() ? level.value("id", Json()) : Json();
  // A map grant is enough by itself; the chapter is looked up only when the id is not listed.
  if (id.is_string() && list_contains_text(json::get_array(access, "maps"), id.get<std::string>()))
    return true;
  int64_t chapter = chapter_id(level, index, mode);
  for (const Json& entry : json::get_array(access, "chapters")) {
    std::optional<int64_t> granted = json::as_int(entry);
    if (granted && *granted == chapter) return true;
  }
  return false;
}

std::string PlayerAccess::level_key(const Json& levels, int64_t catalogue_index) {
  if (levels.is_array() && catalogue_index >= 0 &&
      catalogue_index < static_cast<int64_t>(levels.size())) {
    const Json& level = levels[static_cast<size_t>(catalogue_index)];
    if (level.is_object()) {
      auto it = level.find("id");
      if (it != level.end() && it->is_string()) return it->get<std::string>();
    }
  }
  // A level without a text id at position 5 is known as "5", so a completed list must hold that
  // text for it to count.
  return std::to_string(catalogue_index);
}

bool PlayerAccess::level_available(const Json& levels, const std::vector<int64_t>& indices,
                                   int64_t position, const Json& completed, bool granted,
                                   bool allow_independent_replay) {
  if (position < 0 || position >= static_cast<int64_t>(indices.size())) return false;
  // The first map needs no completion, which also keeps position - 1 below from going under zero.
  if (position == 0) return true;
  if (granted) return true;
  std::string id = level_key(levels, indices[static_cast<size_t>(position)]);
  if (allow_independent_replay && list_contains_text(completed, id)) return true;
  // True only when the prefix stands at the very start; such maps skip the completion chain.
  if (id.rfind("cidade_teste_", 0) == 0) return true;
  // The previous map follows play order, not catalogue order: with indices {4, 7}, position 1
  // needs the key of levels[4].
  std::string previous = level_key(levels, indices[static_cast<size_t>(position - 1)]);
  return list_contains_text(completed, previous);
}

}  // namespace velmor
