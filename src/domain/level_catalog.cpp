/*
 * Works on level records as raw JSON in two separate passes: one collects error texts and leaves
 * its input alone, the other rewrites cells in place. Neither pass needs the other to have run
 * first. The checks truncate real numbers just as the rewriting does, so a route or size is judged
 * the same before and after it. Helpers in the unnamed namespace hold the shared reading rules,
 * and the rewriting helpers build on each other from one cell to a list of cells to a list of
 * records.
 */
#include "domain/level_catalog.h"

#include <cstdint>
#include <optional>
#include <set>

#include "domain/biome_profiles.h"
#include "domain/phase_tips.h"
#include "engine/core/numbers.h"

namespace velmor {
namespace {

struct RouteCell {
  int64_t row = 0;
  int64_t col = 0;
};

// Far from any board, so the first valid route step never counts as a jump.
constexpr RouteCell NO_PREVIOUS_CELL{-10000, -10000};

// A route step: an array whose first two elements are numbers (reals truncate toward zero, as
// on a record that is not normalised yet).
std::optional<RouteCell> route_cell(const Json& value) {
  // Elements after the second are ignored here, while normalize_cell converts only arrays of
  // exactly two.
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  if (!value[0].is_number() || !value[1].is_number()) return std::nullopt;
  auto coordinate = [](const Json& v) {
    return v.is_number_float() ? trunc_to_int(v.get<double>()) : json::to_int(v, INT64_MAX);
  };
  return RouteCell{coordinate(value[0]), coordinate(value[1])};
}

// One step north, south, east or west gives 1. A diagonal gives 2 and a repeated cell 0, so both
// fail the route's test for 1.
int64_t manhattan(const RouteCell& a, const RouteCell& b) {
  int64_t dr = a.row - b.row;
  int64_t dc = a.col - b.col;
  return (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
}

// The entry's "id" as text; numbers keep their JSON spelling (7 stays "7").
std::string label_of(const Json& entry, size_t index) {
  auto it = entry.find("id");
  // The fallback depends on the position in the list: the fourth entry without an id is "map_3".
  if (it == entry.end() || it->is_null()) return "map_" + std::to_string(index);
  if (it->is_string()) return it->get<std::string>();
  return json::write_compact(*it);
}

// A size read the way normalisation would leave it: numbers truncate, anything else is 0.
int64_t size_of(const Json& entry, const char* key) {
  // 7.9 reads as 7 and 0.9 as 0. The 0 for a missing size fails the caller's minimum of 1, so
  // absence needs no error of its own.
  auto it = entry.find(key);
  if (it == entry.end()) return 0;
  if (it->is_number_float()) return trunc_to_int(it->get<double>());
  return json::as_int(*it).value_or(0);
}

// An environment text: absent or null takes the default, a non-text is never valid.
bool environment_text(const Json& level, const char* key, std::string_view fallback,
                      std::string* out) {
  // The result tells only whether the value has a usable type; the caller still has to check that
  // the text is a known one. On false, out is left as it was.
  auto it = level.find(key);
  if (it == level.end() || it->is_null()) {
    *out = std::string(fallback);
    return true;
  }
  if (!it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

// Both coordinates are tested before either is changed, so a cell is converted whole or not at
// all: [2.7, 3] becomes [2, 3], but [2.7, "x"] stays.
void normalize_cell(Json& value) {
  if (!value.is_array() || value.size() != 2) return;
  if (!value[0].is_number() || !value[1].is_number()) return;
  for (Json& coordinate : value) {
    if (coordinate.is_number_float()) coordinate = trunc_to_int(coordinate.get<double>());
  }
}

void normalize_cell_list(Json& value) {
  if (!value.is_array()) return;
  for (Json& cell : value) normalize_cell(cell);
}

// The converter is a parameter so that one lookup serves both single cells and lists of cells. A
// missing key is not added.
void normalize_key(Json& record, const char* key, void (*convert)(Json&)) {
  if (!record.is_object()) return;
  auto it = record.find(key);
  if (it != record.end()) convert(*it);
}

// List entries that are not objects pass through unchanged, because normalize_key returns early on
// them.
void normalize_records(Json& level, const char* list_key, const char* cell_key,
                       void (*convert)(Json&)) {
  auto it = level.find(list_key);
  if (it == level.end() || !it->is_array()) return;
  for (Json& entry : *it) normalize_key(entry, cell_key, convert);
}

}  // namespace

// Errors are gathered rather than stopping at the first. An entry is abandoned early only when its
// later checks would have nothing to work on.
std::vector<std::string> VelmorLevelCatalog::validate(const Json& levels) {
  std::vector<std::string> errors;
  if (!levels.is_array()) {
    errors.push_back("Map list is not an array.");
    return errors;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Json& entry = levels[i];
    if (!entry.is_object()) {
      errors.push_back("Map " + std::to_string(i) + " is not an object.");
      continue;
    }
    std::string label = label_of(entry, i);
    // Labels are compared as text, so the number 7 and the string "7" count as duplicates. A
    // duplicate still goes through the remaining checks.
    if (!seen.insert(label).second) errors.push_back("Duplicate map id: " + label + ".");
    if (!valid_environment(entry)) {
      errors.push_back(label + " has an unknown biome or lighting preset.");
    }
    auto tips = entry.find(PhaseTips::FIELD);
    if (tips != entry.end() && !PhaseTips::valid(*tips)) {
      errors.push_back(label + " has malformed phase tips.");
    }

    int64_t rows = size_of(entry, "rows");
    int64_t cols = size_of(entry, "cols");
    // The route's bounds come from these sizes, so the route cannot be judged without them.
    if (rows < 1 || cols < 1) {
      errors.push_back(label + " has invalid dimensions " + std::to_string(rows) + "x" +
                       std::to_string(cols) + ".");
      continue;
    }
    auto route = entry.find("route");
    if (route == entry.end() || !route->is_array() || route->empty()) {
      errors.push_back(label + " has no route.");
      continue;
    }
    RouteCell previous = NO_PREVIOUS_CELL;
    for (size_t step = 0; step < route->size(); ++step) {
      std::optional<RouteCell> cell = route_cell((*route)[step]);
      if (!cell || cell->row < 0 || cell->row >= rows || cell->col < 0 || cell->col >= cols) {
        errors.push_back(label + " route step " + std::to_string(step) + " is outside the map.");
        continue;
      }
      if (step > 0 && manhattan(*cell, previous) != 1) {
        errors.push_back(label + " route jumps at step " + std::to_string(step) + ".");
      }
      // Only cells on the board become the reference. With 3 columns, the route (0,2), (0,3),
      // (1,2) gives one error, for step 1, since step 2 is measured from (0,2).
      previous = *cell;
    }
  }
  return errors;
}

bool VelmorLevelCatalog::valid_environment(const Json& level) {
  // validate reports entries that are not objects before it calls this, so passing them here
  // avoids a second message.
  if (!level.is_object()) return true;
  std::string biome;
  if (!environment_text(level, "biome", "", &biome)) return false;
  // A biome may be left out, but one that is given must be known.
  if (!biome.empty() && !BiomeProfiles::is_biome(biome)) return false;
  std::string lighting;
  if (!environment_text(level, "lighting", "day", &lighting)) return false;
  if (lighting != "day" && lighting != "night" && lighting != "mist") return false;

  auto styles = level.find("wall_styles");
  if (styles == level.end() || !styles->is_array()) return true;
  for (const Json& entry : *styles) {
    if (!entry.is_object()) continue;
    std::string style = json::get_text(entry, "style");
    // rfind with position 0 can match only at the start, which makes it a prefix test. Styles
    // without the prefix are not biome styles and are not judged here.
    if (style.rfind(BiomeProfiles::STYLE_PREFIX, 0) != 0) continue;
    if (BiomeProfiles::asset_path(style).empty()) return false;
    // A biome model fills exactly its own cell.
    auto footprint = entry.find("footprint");
    if (footprint == entry.end()) continue;
    // A missing footprint is accepted, and so is a list of up to one cell; two cells fail.
    if (!footprint->is_array() || footprint->size() > 1) return false;
  }
  return true;
}

// Running this twice gives the same result as running it once, because only real numbers are
// rewritten and none are left in the converted cells.
void VelmorLevelCatalog::normalize_cells(Json& level) {
  if (!level.is_object()) return;
  for (const char* key : {"rows", "cols"}) {
    auto it = level.find(key);
    if (it != level.end() && it->is_number_float()) *it = trunc_to_int(it->get<double>());
  }
  normalize_key(level, "start", normalize_cell);
  normalize_key(level, "goal", normalize_cell);
  normalize_key(level, "route", normalize_cell_list);
  normalize_key(level, "walls", normalize_cell_list);

  auto checkpoints = level.find("checkpoints");
  if (checkpoints != level.end() && checkpoints->is_array()) {
    // A checkpoint is either a record with its cell under "at" or the bare cell itself, and both
    // forms may occur in one list.
    for (Json& entry : *checkpoints) {
      if (entry.is_object()) {
        normalize_key(entry, "at", normalize_cell);
      } else {
        normalize_cell(entry);
      }
    }
  }

  for (const char* list :
       {"wall_styles", "landmarks", "pickups", "road_features", "road_finishes"}) {
    // Both keys are tried on each of these lists; a record that has only one of them is fine, as
    // absent keys are skipped.
    normalize_records(level, list, "at", normalize_cell);
    normalize_records(level, list, "footprint", normalize_cell_list);
  }

  auto traffic = level.find("traffic");
  if (traffic != level.end() && traffic->is_array()) {
    // Traffic is nested one level deeper than a route: each cycle is itself a list of cells.
    for (Json& cycle : *traffic) normalize_cell_list(cycle);
  }
  normalize_records(level, "traffic_stops", "at", normalize_cell);
  normalize_records(level, "decorative_traffic", "route", normalize_cell_list);
  normalize_records(level, "branches", "path", normalize_cell_list);
}

}  // namespace velmor
