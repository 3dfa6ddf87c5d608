/*
 * Converts a level's parallel traffic lists into one record per vehicle and back, and checks
 * edited vehicles against the map. The index ties the lists together: reading fills gaps with
 * defaults, and patching writes one entry per vehicle to each list before trimming. Validation
 * joins both directions by laying the patch over a copy of the level and letting the traffic
 * simulation judge the result.
 */
#include "domain/editor_traffic.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "domain/traffic_pathfinder.h"
#include "domain/traffic_sim.h"

namespace velmor {
namespace {

// The i-th entry of a parallel list, or null when the list is absent, not a list or too short.
Json entry_of(const Json& level, std::string_view key, size_t index) {
  const Json& list = json::get_array(level, key);
  return index < list.size() ? list[index] : Json();
}

// Only the tail is cut, since the index links an entry to its vehicle: [null, 2, null] becomes
// [null, 2]. Reading the shortened list gives null again for the missing entry.
void drop_trailing_nulls(Json& list) {
  while (!list.empty() && list.back().is_null()) list.erase(list.size() - 1);
}

std::optional<int> small_int(const Json& value) {
  auto v = json::as_int(value);
  // The range is checked before narrowing, so a huge number counts as unusable instead of turning
  // into some other cell.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

// A cell: a list of at least two whole numbers (3.0 counts as 3).
std::optional<GridCell> cell_of(const Json& value) {
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  auto row = small_int(value[0]);
  auto col = small_int(value[1]);
  if (!row || !col) return std::nullopt;
  return GridCell{*row, *col};
}

// A missing key and an unusable number both give the fallback. With a fallback of 0 for the
// board's size, such a board has no road cells.
int whole(const Json& map, std::string_view key, int fallback) {
  if (!map.is_object()) return fallback;
  auto it = map.find(key);
  if (it == map.end()) return fallback;
  return small_int(*it).value_or(fallback);
}

// Wall entries that are not readable as cells are skipped.
bool is_wall(const Json& map, GridCell c) {
  for (const Json& entry : json::get_array(map, "walls")) {
    auto other = cell_of(entry);
    if (other && *other == c) return true;
  }
  return false;
}

}  // namespace

std::vector<Json> EditorTraffic::read(const Json& level) {
  std::vector<Json> out;
  const Json& traffic = json::get_array(level, "traffic");
  for (size_t i = 0; i < traffic.size(); ++i) {
    std::string kind = json::to_text(entry_of(level, "traffic_types", i));
    // A missing or unknown kind becomes "sedan", so each record read here carries one of KINDS.
    if (std::find(KINDS.begin(), KINDS.end(), kind) == KINDS.end()) kind = "sedan";
    Json stop = entry_of(level, "traffic_stops", i);
    Json vehicle = Json::object();
    vehicle["route"] = traffic[i];
    vehicle["kind"] = kind;
    vehicle["pace"] = entry_of(level, "traffic_beats_each", i);
    vehicle["stop"] = stop.is_object() ? stop : Json();
    vehicle["offset"] = entry_of(level, "traffic_offsets", i);
    out.push_back(std::move(vehicle));
  }
  return out;
}

Json EditorTraffic::patch(const std::vector<Json>& vehicles, const Json& map) {
  Json lists = Json::object();
  for (std::string_view key : KEYS) lists[std::string(key)] = Json::array();
  auto field = [](const Json& vehicle, const char* key) {
    if (!vehicle.is_object()) return Json();
    auto it = vehicle.find(key);
    return it == vehicle.end() ? Json() : *it;
  };
  // Every vehicle adds exactly one entry to each list, null or an empty route where it has none,
  // which keeps the indexes aligned.
  for (const Json& vehicle : vehicles) {
    Json route = field(vehicle, "route");
    lists["traffic"].push_back(route.is_null() ? Json::array() : route);
    lists["traffic_types"].push_back(field(vehicle, "kind"));
    lists["traffic_beats_each"].push_back(field(vehicle, "pace"));
    lists["traffic_stops"].push_back(field(vehicle, "stop"));
    lists["traffic_offsets"].push_back(field(vehicle, "offset"));
  }
  // Routes and kinds are left out of the trimming, so those two lists keep one entry per vehicle.
  for (const char* key : {"traffic_beats_each", "traffic_stops", "traffic_offsets"}) {
    drop_trailing_nulls(lists[key]);
  }
  Json out = Json::object();
  for (std::string_view key : KEYS) {
    Json& list = lists[std::string(key)];
    bool had = map.is_object() && map.contains(key);
    // An empty list is still written when the map has the key, because the patch is merged over
    // the map: without it, removing the last vehicle would leave the old "traffic" in place.
    if (list.empty() && !had) continue;
    out[std::string(key)] = std::move(list);
  }
  return out;
}

bool EditorTraffic::road(const Json& level, const Json& at) {
  // Waypoints must have exactly two entries, stricter than the walls, where further entries are
  // ignored.
  if (!at.is_array() || at.size() != 2) return false;
  auto c = cell_of(at);
  if (!c) return false;
  int rows = whole(level, "rows", 0);
  int cols = whole(level, "cols", 0);
  return c->row >= 0 && c->row < rows && c->col >= 0 && c->col < cols && !is_wall(level, *c);
}

std::vector<GridCell> EditorTraffic::circuit(const Json& level, const Json& route) {
  return TrafficPathfinder::normalize_cycle(level, route);
}

bool EditorTraffic::valid(const Json& level, const std::vector<Json>& vehicles) {
  for (const Json& vehicle : vehicles) {
    const Json& route = json::get_array(vehicle, "route");
    for (const Json& waypoint : route) {
      if (!road(level, waypoint)) return false;
    }
  }
  // The simulation gets a patched copy, so the caller's level stays unchanged. Passing the level
  // to the patch lets it blank the lists these vehicles no longer use.
  Json copy = level.is_object() ? level : Json::object();
  Json patched = patch(vehicles, level);
  for (auto& [key, value] : patched.items()) copy[key] = value;
  return VelmorTrafficSim(copy).is_valid();
}

}  // namespace velmor
