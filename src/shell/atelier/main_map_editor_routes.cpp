/*
 * Works out how an editor map can be driven and keeps its parts consistent when the board changes.
 * A route is built by listing the stops in order, reusing the stored route if it passes the
 * checks, and otherwise joining one search per leg. The fuel summary and the playable copy take
 * that route as input, and both convert fuel to gallons before using it. Resizing edits the map in
 * place, and its steps depend on their order: stops first, then single-cell entries, multi-cell
 * pieces, and traffic and detours last.
 */
#include "main_map_editor_routes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "domain/decorative_traffic.h"
#include "domain/editor_traffic.h"
#include "main_map_editor_cells.h"
#include "main_map_editor_files.h"

namespace velmor {
namespace {

using R = EditorRecords;

// Guards the breadth-first search against absurd sizes; editor boards are at most 15 x 15.
constexpr int64_t MAX_SEARCH_CELLS = 64 * 64;
// Used for either side when the map does not give a usable size.
constexpr int DEFAULT_BOARD = 5;

// A fuel amount read from the map; values that are not numbers count as absent.
std::optional<double> amount(const Json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return json::as_real(*it);
}

// Four steps make a gallon, rounded up so that no step is lost: 10 steps give 3 gallons, 4 give 1.
int64_t gallons_from_steps(std::optional<double> steps, double fallback) {
  double value = steps.value_or(fallback);
  return static_cast<int64_t>(std::ceil(value / 4.0));
}

int64_t whole_amount(const Json& object, std::string_view key, int64_t fallback) {
  auto value = amount(object, key);
  // Infinity and NaN have no integer form, so they take the fallback. The clamp keeps the cast
  // below within int64_t, and the cast cuts toward zero: 4.7 becomes 4.
  if (!value || !std::isfinite(*value)) return fallback;
  return static_cast<int64_t>(std::clamp(*value, -9.0e15, 9.0e15));
}

bool is_step(GridCell a, GridCell b) {
  return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1;
}

// Drops the cells of a list that lie outside the board; true when any was dropped.
bool drop_outside(Json& cells, int rows, int cols) {
  if (!cells.is_array()) return false;
  Json kept = Json::array();
  for (Json& entry : cells) {
    auto c = R::cell(entry);
    // Entries that cannot be read as cells are kept; only readable cells off the board go.
    if (c && !R::in_board(*c, rows, cols)) continue;
    kept.push_back(std::move(entry));
  }
  bool dropped = kept.size() != cells.size();
  cells = std::move(kept);
  return dropped;
}

// The traffic lists may differ in length, so an index past the end of one is ignored.
void erase_index(Json& map, std::string_view key, size_t index) {
  auto it = map.find(key);
  if (it != map.end() && it->is_array() && index < it->size()) it->erase(index);
}

// Playable traffic: waypoints outside the board and stops off it go; a vehicle that no longer
// builds a circuit goes with its entries of the five lists.
bool trim_traffic(Json& map, int rows, int cols) {
  auto traffic = map.find("traffic");
  if (traffic == map.end() || !traffic->is_array()) return false;
  bool trimmed = false;
  std::vector<size_t> touched;
  for (size_t i = 0; i < traffic->size(); ++i) {
    bool changed = drop_outside((*traffic)[i], rows, cols);
    auto stops = map.find("traffic_stops");
    if (stops != map.end() && stops->is_array() && i < stops->size()) {
      Json& stop = (*stops)[i];
      if (stop.is_object()) {
        auto at = R::cell(json::get_array(stop, "at"));
        if (at && !R::in_board(*at, rows, cols)) {
          // The stop is set to null, not erased, because position i means vehicle i in each of the
          // parallel lists.
          stop = nullptr;
          changed = true;
        }
      }
    }
    if (changed) touched.push_back(i);
  }
  if (touched.empty()) return false;
  trimmed = true;
  // Read after the cutting, so the validity test sees the shortened circuits, and before any
  // erasing, so the touched indexes still match.
  std::vector<Json> vehicles = EditorTraffic::read(map);
  // Goes from the highest index down, since erasing shifts what follows: with vehicles 1 and 3
  // touched, removing 3 first leaves 1 in place.
  for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
    if (EditorTraffic::valid(map, {vehicles[*it]})) continue;
    for (std::string_view key : EditorTraffic::KEYS) erase_index(map, key, *it);
  }
  return trimmed;
}

// A decorative loop or a detour that leaves the board cannot be cut and stay one: it goes whole.
bool drop_leaving(Json& map, std::string_view list_key, const char* cells_key, int rows, int cols) {
  auto list = map.find(list_key);
  if (list == map.end() || !list->is_array()) return false;
  Json kept = Json::array();
  for (Json& entry : *list) {
    bool leaves = false;
    for (const Json& c : json::get_array(entry, cells_key)) {
      auto at = R::cell(c);
      // One readable cell off the board is enough to drop the entry; unreadable cells do not count
      // against it.
      leaves = leaves || (at && !R::in_board(*at, rows, cols));
    }
    if (!leaves) kept.push_back(std::move(entry));
  }
  bool dropped = kept.size() != list->size();
  *list = std::move(kept);
  return dropped;
}

}  // namespace

std::vector<GridCell> EditorRoutes::destinations(const Json& map) {
  std::vector<GridCell> out;
  auto start = R::cell(json::get_array(map, "start"));
  auto goal = R::cell(json::get_array(map, "goal"));
  for (GridCell c : R::checkpoint_cells(map)) {
    // A checkpoint on the start or goal would ask for a leg from a cell to itself, which the
    // search answers with an empty leg and find_path takes as no route.
    if ((start && c == *start) || (goal && c == *goal)) continue;
    out.push_back(c);
  }
  if (goal) out.push_back(*goal);
  return out;
}

std::vector<GridCell> EditorRoutes::find_path(const Json& map) {
  auto start = R::cell(json::get_array(map, "start"));
  auto goal = R::cell(json::get_array(map, "goal"));
  if (!start || !goal) return {};
  std::vector<GridCell> stops = destinations(map);
  const Json& stored = json::get_array(map, "route");
  // A stored route that passes is returned as it is, even when a shorter one exists.
  if (is_valid_route(map, stored, *start, stops)) return R::cells_of(stored);

  std::vector<GridCell> route{*start};
  GridCell current = *start;
  for (GridCell destination : stops) {
    std::vector<GridCell> leg = find_path_between(map, current, destination);
    // One unreachable stop voids the whole route; a partial one is not returned.
    if (leg.empty()) return {};
    // Each leg starts on the cell the route already ends with, so that cell is skipped. Legs of 3
    // and 4 cells join into 6.
    route.insert(route.end(), leg.begin() + 1, leg.end());
    current = destination;
  }
  return route;
}

std::vector<GridCell> EditorRoutes::find_path_between(const Json& map, GridCell from, GridCell to) {
  if (from == to) return {};
  int rows = R::whole(map, "rows", DEFAULT_BOARD);
  int cols = R::whole(map, "cols", DEFAULT_BOARD);
  // Widening to 64 bits before multiplying keeps huge sizes from overflowing the comparison meant
  // to stop them.
  if (rows <= 0 || cols <= 0 || int64_t{rows} * cols > MAX_SEARCH_CELLS) return {};
  std::set<GridCell> blocked;
  for (const Json& wall : json::get_array(map, "walls")) {
    if (auto c = R::cell(wall)) blocked.insert(*c);
  }
  static constexpr std::array<GridCell, 4> ORDER = {{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
  // Serves both as the visited set and as the way back. The start is not entered in it, hence the
  // separate test against from below; the walk back ends on that cell.
  std::map<GridCell, GridCell> reached_from;
  std::deque<GridCell> queue{from};
  bool found = false;
  while (!queue.empty()) {
    GridCell cell = queue.front();
    queue.pop_front();
    if (cell == to) {
      found = true;
      break;
    }
    for (GridCell delta : ORDER) {
      // A goal cell under a wall is not queued and so counts as unreachable, while the starting
      // cell is not tested for walls.
      GridCell next = cell + delta;
      if (!R::in_board(next, rows, cols) || blocked.count(next) || next == from ||
          reached_from.count(next)) {
        continue;
      }
      reached_from[next] = cell;
      queue.push_back(next);
    }
  }
  if (!found) return {};
  std::vector<GridCell> leg{to};
  while (leg.back() != from) leg.push_back(reached_from.at(leg.back()));
  std::reverse(leg.begin(), leg.end());
  return leg;
}

// A route passes when its cells are on the board, free of walls and one straight step apart, begin
// at the start, end at the last destination and meet the destinations in order.
bool EditorRoutes::is_valid_route(const Json& map, const Json& route, GridCell start,
                                  const std::vector<GridCell>& destinations) {
  if (!route.is_array() || route.size() < 2 || destinations.empty()) return false;
  int rows = R::whole(map, "rows", DEFAULT_BOARD);
  int cols = R::whole(map, "cols", DEFAULT_BOARD);
  std::vector<GridCell> cells;
  for (const Json& entry : route) {
    // Must precede the dereference below, which relies on the entry being a cell.
    if (!EditorMapFiles::valid_import_cell(entry, rows, cols)) return false;
    GridCell c = *R::cell(entry);
    if (R::is_wall(map, c)) return false;
    if (!cells.empty() && !is_step(cells.back(), c)) return false;
    cells.push_back(c);
  }
  if (cells.front() != start || cells.back() != destinations.back()) return false;
  size_t counted = 0;
  for (GridCell c : cells) {
    // Only the destination currently awaited can match. For stops B then G, the route A G B G
    // passes: the first G is ignored, B counts one and the last G two.
    if (counted < destinations.size() && c == destinations[counted]) ++counted;
  }
  return counted == destinations.size();
}

Json EditorRoutes::valid_branches(const Json& branches, const Json& route) {
  Json kept = Json::array();
  if (!branches.is_array() || !route.is_array()) return kept;
  int64_t length = static_cast<int64_t>(route.size());
  for (const Json& branch : branches) {
    if (!branch.is_object()) continue;
    int64_t from = json::get_int(branch, "start_index", -1);
    int64_t to = json::get_int(branch, "end_index", -1);
    // Indexes must lie on the route and run forward; on a route of 6 cells the end index is at
    // most 5.
    if (from < 0 || to <= from || to >= length) continue;
    const Json& path = json::get_array(branch, "path");
    if (path.size() < 2) continue;
    auto first = R::cell(path.front());
    auto last = R::cell(path.back());
    auto route_from = R::cell(route[static_cast<size_t>(from)]);
    auto route_to = R::cell(route[static_cast<size_t>(to)]);
    if (!first || !last || !route_from || !route_to) continue;
    // Indexes alone are not enough, because a recalculated route can hold other cells at the same
    // positions. The path's end cells must match the route there.
    if (*first == *route_from && *last == *route_to) kept.push_back(branch);
  }
  return kept;
}

void EditorRoutes::normalize_fuel(Json& map) {
  // The unit marker makes repeated calls harmless; without it, 12 steps would become 3 gallons and
  // then 1.
  if (!map.is_object() || json::get_text(map, "fuel_unit") == "gallons") return;
  // A missing amount counts as 10 steps, so it becomes 3 gallons; a missing can value of 4 steps
  // becomes 1.
  map["initial_fuel"] = gallons_from_steps(amount(map, "initial_fuel"), 10);
  map["fuel_value"] = gallons_from_steps(amount(map, "fuel_value"), 4);
  auto pickups = map.find("pickups");
  if (pickups != map.end() && pickups->is_array()) {
    for (Json& pickup : *pickups) {
      if (!pickup.is_object()) continue;
      std::string kind = json::get_text(pickup, "kind");
      if (kind == "fuel" || kind == "fuel_drain") {
        pickup["value"] = gallons_from_steps(amount(pickup, "value"), 4);
      }
    }
  }
  map["fuel_unit"] = "gallons";
}

Json EditorRoutes::route_fuel_summary(Json& map, const std::vector<GridCell>& route) {
  normalize_fuel(map);
  // A set, so a fuel can counts once even when the route crosses its cell twice.
  std::set<GridCell> on_route(route.begin(), route.end());
  int64_t available = whole_amount(map, "initial_fuel", 5);
  int64_t can_default = whole_amount(map, "fuel_value", 1);
  for (const Json& pickup : json::get_array(map, "pickups")) {
    if (!pickup.is_object() || json::get_text(pickup, "kind") != "fuel") continue;
    auto at = R::entry_cell(pickup);
    if (!at || !on_route.count(*at)) continue;
    int64_t value = whole_amount(pickup, "value", 0);
    // A can with no positive value of its own gives the map's fuel_value.
    available += value > 0 ? value : can_default;
  }
  int64_t steps = std::max<int64_t>(0, static_cast<int64_t>(route.size()) - 1);
  // Adding 3 rounds the division up: 10 cells are 9 steps and need 3 gallons, while 9 cells are 8
  // steps and need 2.
  return Json{{"available", available}, {"required", (steps + 3) / 4}};
}

EditorRoutes::Resize EditorRoutes::resize(Json& map, int rows, int cols) {
  Resize out;
  // Sizes out of range are corrected, not refused: 20 becomes 15 and 1 becomes 3. The result
  // reports the size in effect.
  out.rows = std::clamp(rows, MIN_SIZE, MAX_SIZE);
  out.cols = std::clamp(cols, MIN_SIZE, MAX_SIZE);
  rows = out.rows;
  cols = out.cols;
  // The fallback of -1 cannot equal a clamped size, so a map without a stored size goes through
  // the full resize.
  if (R::whole(map, "rows", -1) == rows && R::whole(map, "cols", -1) == cols) return out;
  out.changed = true;
  // Has to be read before "cols" is overwritten, because the footprint lookup further down is
  // given the old width.
  int old_cols = R::whole(map, "cols", cols);
  map["rows"] = rows;
  map["cols"] = cols;

  for (const char* key : {"start", "goal"}) {
    // A missing stop is placed in the middle of the bottom row, (4, 3) on a board of 5 by 7. An
    // existing one is pulled to the nearest cell inside: (7, 2) becomes (4, 2) with 5 rows.
    GridCell stop{rows - 1, cols / 2};
    if (auto c = R::cell(json::get_array(map, key))) stop = *c;
    stop.row = std::clamp(stop.row, 0, rows - 1);
    stop.col = std::clamp(stop.col, 0, cols - 1);
    map[key] = R::cell_json(stop);
  }

  for (const char* key : {"walls", "wall_styles", "landmarks", "pickups", "checkpoints",
                          "road_features", "road_finishes"}) {
    auto it = map.find(key);
    if (it == map.end() || !it->is_array()) continue;
    Json kept = Json::array();
    for (Json& entry : *it) {
      auto c = R::entry_cell(entry);
      // Entries without a readable cell are dropped along with those beyond the new edges.
      if (c && c->row < rows && c->col < cols) kept.push_back(std::move(entry));
    }
    *it = std::move(kept);
  }

  // Multi-cell pieces stay whole or go whole.
  Json& styles = R::list(map, "wall_styles");
  Json kept = Json::array();
  std::vector<GridCell> freed;
  for (Json& entry : styles) {
    bool multi = json::get_array(entry, "footprint").size() > 1 ||
                 EditorCells::is_two_slot_style(json::get_text(entry, "style"));
    if (!entry.is_object() || !multi) {
      kept.push_back(std::move(entry));
      continue;
    }
    std::vector<GridCell> footprint = EditorCells::style_footprint(entry, rows, old_cols);
    bool inside = std::all_of(footprint.begin(), footprint.end(),
                              [&](GridCell c) { return R::in_board(c, rows, cols); });
    if ((footprint.size() == 2 || footprint.size() == 4) && inside) {
      // The piece is stored again with its full footprint, anchored at the first cell, so both
      // fields agree.
      entry["at"] = R::cell_json(footprint.front());
      entry["footprint"] = R::cells_json(footprint);
      kept.push_back(std::move(entry));
    } else {
      // The cells of a dropped piece are remembered so that their walls go too; otherwise plain
      // walls would remain where the piece stood.
      freed.insert(freed.end(), footprint.begin(), footprint.end());
    }
  }
  styles = std::move(kept);
  for (GridCell c : freed) {
    Json& walls = R::list(map, "walls");
    Json walls_kept = Json::array();
    for (Json& wall : walls) {
      if (!R::same_cell(wall, c)) walls_kept.push_back(std::move(wall));
    }
    walls = std::move(walls_kept);
  }

  for (const char* key : {"start", "goal"}) {
    // A clamped stop may have landed on a wall, which would block the route. The dereference holds
    // because the first loop wrote a cell under both keys.
    EditorCells::remove_wall(map, *R::cell(map[key]));
  }

  // The three results are stored before being combined, since || would skip the later trims once
  // one returned true.
  bool traffic = trim_traffic(map, rows, cols);
  bool decorative = drop_leaving(map, DecorativeTraffic::FIELD, "route", rows, cols);
  bool branches = drop_leaving(map, "branches", "path", rows, cols);
  out.trimmed = traffic || decorative || branches;
  return out;
}

void EditorRoutes::prepare_for_play(Json& level) {
  level["initial_fuel"] = whole_amount(level, "initial_fuel", 5);
  auto seconds = amount(level, "seconds");
  if (!seconds || !std::isfinite(*seconds)) {
    level["seconds"] = 90;
  } else if (level["seconds"].is_number_integer()) {
    level["seconds"] = std::clamp<int64_t>(json::to_int(level["seconds"]), 1, 3600);
  } else {
    level["seconds"] = std::clamp(*seconds, 1.0, 3600.0);
  }
}

// Works on a copy, so emptying traffic and branches here leaves the edited map's own lists alone.
Json EditorRoutes::board_preview(const Json& map) {
  Json preview = map;
  preview["id"] = "editor_preview";
  preview["district"] = "ATELIÊ · PRÉVIA";
  preview["fuel_unit"] = "gallons";
  prepare_for_play(preview);
  preview["traffic"] = Json::array();
  preview["branches"] = Json::array();
  return preview;
}

Json EditorRoutes::playable_level(const Json& map, const std::vector<GridCell>& route) {
  Json level = map;
  level["route"] = R::cells_json(route);
  level["id"] = "custom_" + json::get_text(map, "id", "mapa");
  level["district"] = "MAPA PERSONALIZADO";
  level["editor_draft_preview"] = true;
  // Conversion must precede the play defaults. A step-counted map without initial fuel gets 3
  // gallons this way; in the other order the default of 5 would be taken as steps and shrink to 2.
  normalize_fuel(level);
  prepare_for_play(level);
  // Filtered against the route just stored in the copy, not the map's own, which may differ.
  level["branches"] = valid_branches(json::get_array(map, "branches"), level["route"]);
  return level;
}

}  // namespace velmor
