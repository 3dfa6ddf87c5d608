/*
 * Works out which cosmetic vehicles a level shows. A level with road gates gets none; otherwise a
 * stored list, if the field is there at all, is filtered entry by entry, and only a level without
 * the field gets cars on an automatically found rectangle. Both paths read the board size and
 * walls from the level record, and no state is kept between calls.
 */
#include "domain/decorative_traffic.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "domain/traffic_cells.h"
#include "domain/traffic_gates.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

using traffic_cells::Arity;

constexpr const char* KEYS[] = {"kind", "route", "speed", "phase", "direction"};
constexpr int64_t MAX_RECT_SIDE = 5;
constexpr int64_t TARGET_CELLS = 10;
constexpr size_t MIN_LOOP_CELLS = 8;

// A whole number stored as an integer or as a real without fraction (3.0 counts as 3).
std::optional<int64_t> whole(const Json& v) {
  if (v.is_boolean() || !v.is_number()) return std::nullopt;
  return json::as_int(v);
}

// Bounds are inclusive, and NaN fails both comparisons, so it is refused.
bool in_range(const Json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return d >= lo && d <= hi;
}

// Exactly one step along one axis: diagonal cells and a repeated cell are not neighbours.
bool neighbours(GridCell a, GridCell b) {
  return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1;
}

// The border of the rectangle, clockwise on the map: east along the top, south down the right,
// west along the bottom, north up the left to the cell below the start.
std::vector<GridCell> rectangle_border(int top, int left, int h, int w) {
  // Each side starts one past the previous corner, so no cell appears twice and the border has 2 *
  // (h + w) cells. With h = 2 and w = 3 the sides give 4 + 2 + 3 + 1 = 10.
  std::vector<GridCell> cells;
  for (int c = left; c <= left + w; ++c) cells.push_back({top, c});
  for (int r = top + 1; r <= top + h; ++r) cells.push_back({r, left + w});
  for (int c = left + w - 1; c >= left; --c) cells.push_back({top + h, c});
  for (int r = top + h - 1; r >= top + 1; --r) cells.push_back({r, left});
  return cells;
}

Json route_json(const std::vector<GridCell>& cells) {
  Json route = Json::array();
  for (GridCell c : cells) route.push_back(Json::array({c.row, c.col}));
  return route;
}

}  // namespace

bool DecorativeTraffic::allowed(const Json& level) {
  return TrafficGates::road_gates(level).empty();
}

bool DecorativeTraffic::valid_vehicle(const Json& level, const Json& value) {
  // The exact size together with the presence of each key means a record with an additional key is
  // refused too.
  if (!value.is_object() || value.size() != std::size(KEYS)) return false;
  for (const char* key : KEYS) {
    if (!value.contains(key)) return false;
  }
  const Json& kind = value["kind"];
  if (!kind.is_string() ||
      std::find(KINDS.begin(), KINDS.end(), kind.get<std::string>()) == KINDS.end()) {
    return false;
  }
  if (!in_range(value["speed"], 0.05, 4.0) || !in_range(value["phase"], 0.0, 225.0)) return false;
  auto direction = whole(value["direction"]);
  if (!direction || (*direction != 1 && *direction != -1)) return false;

  int64_t rows = traffic_cells::board_extent(level, "rows");
  int64_t cols = traffic_cells::board_extent(level, "cols");
  const Json& route = value["route"];
  if (!route.is_array() || route.size() < 2) return false;
  // A route may pass the same cell more than once, so its length is capped at eight times the
  // board's area, not at the area: 200 entries on a 5 x 5 board.
  if (rows <= 0 || cols <= 0 || static_cast<int64_t>(route.size()) > 8 * rows * cols) return false;
  std::set<GridCell> walls = traffic_cells::read_walls(level, Arity::EXACTLY_TWO);
  std::vector<GridCell> cells;
  for (const Json& entry : route) {
    if (!entry.is_array() || entry.size() != 2) return false;
    auto r = whole(entry[0]);
    auto c = whole(entry[1]);
    if (!r || !c || *r < 0 || *c < 0 || *r >= rows || *c >= cols) return false;
    GridCell cell{static_cast<int>(*r), static_cast<int>(*c)};
    if (walls.contains(cell)) return false;
    cells.push_back(cell);
  }
  // The modulo also compares the last cell with the first, so the route must close on itself. Two
  // adjacent cells pass as a car going back and forth.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!neighbours(cells[i], cells[(i + 1) % cells.size()])) return false;
  }
  return true;
}

std::vector<GridCell> DecorativeTraffic::automatic_loop(const Json& level) {
  int64_t rows = traffic_cells::board_extent(level, "rows");
  int64_t cols = traffic_cells::board_extent(level, "cols");
  std::set<GridCell> walls = traffic_cells::read_walls(level, Arity::EXACTLY_TWO);
  std::set<GridCell> route;
  for (const Json& entry : json::get_array(level, "route")) {
    if (auto c = traffic_cells::read_cell(entry, Arity::AT_LEAST_TWO)) route.insert(*c);
  }

  // Scores are kept in tenths (|cells - 10| + 0.7 per shared cell) so ties compare exactly.
  std::vector<GridCell> best;
  // Means something only once best holds a loop; until then the empty check below accepts the
  // first candidate whatever its score.
  int64_t best_score = 0;
  // h and w count steps between opposite sides, not cells, so a rectangle covers h + 1 rows and w
  // + 1 columns, at most 5 of each. A board with a single row or column leaves the limit at 0 and
  // yields no loop.
  const int64_t max_h = std::min(rows, MAX_RECT_SIDE) - 1;
  const int64_t max_w = std::min(cols, MAX_RECT_SIDE) - 1;
  for (int h = 1; h <= max_h; ++h) {
    for (int w = 1; w <= max_w; ++w) {
      // The border length is known before building it: 1 x 2 gives 6 cells and is skipped, 1 x 3
      // gives 8 and is kept.
      if (2 * (h + w) < static_cast<int>(MIN_LOOP_CELLS)) continue;
      for (int top = 0; top <= rows - h - 1; ++top) {
        for (int left = 0; left <= cols - w - 1; ++left) {
          std::vector<GridCell> cells = rectangle_border(top, left, h, w);
          // Only the border has to be free of walls; the cells it encloses may hold them.
          if (std::any_of(cells.begin(), cells.end(),
                          [&](GridCell c) { return walls.contains(c); })) {
            continue;
          }
          int64_t shared = std::count_if(cells.begin(), cells.end(),
                                         [&](GridCell c) { return route.contains(c); });
          int64_t size = static_cast<int64_t>(cells.size());
          // Lower is better. Ten cells sharing two with the delivery route score 0 + 14 = 14,
          // which beats eight cells sharing none at 20 + 0 = 20.
          int64_t score = 10 * std::abs(size - TARGET_CELLS) + 7 * shared;
          // The strict comparison keeps the earliest of equal candidates, in the loop order of h,
          // w, top and left, so a level gives the same loop each time.
          if (best.empty() || score < best_score) {
            best = std::move(cells);
            best_score = score;
          }
        }
      }
    }
  }
  return best;
}

std::vector<Json> DecorativeTraffic::resolve(const Json& level) {
  std::vector<Json> out;
  if (!allowed(level)) return out;
  // The field's presence decides, not its content: an empty or malformed list means no vehicles
  // and does not fall back to the automatic loop.
  if (level.is_object() && level.contains(FIELD)) {
    const Json& stored = level[std::string(FIELD)];
    if (!stored.is_array()) return out;
    // The cap counts stored entries before they are checked, so an invalid one among the first
    // eight is not replaced by the ninth.
    size_t take = std::min(stored.size(), static_cast<size_t>(MAX_VEHICLES));
    for (size_t i = 0; i < take; ++i) {
      if (valid_vehicle(level, stored[i])) out.push_back(stored[i]);
    }
    return out;
  }
  std::vector<GridCell> loop = automatic_loop(level);
  if (loop.size() < MIN_LOOP_CELLS) return out;
  Json route = route_json(loop);
  out.push_back({{"kind", "sedan"},
                 {"route", route},
                 {"speed", DEFAULT_SPEED},
                 {"phase", 0.0},
                 {"direction", 1}});
  // Only loops of ten cells or more get a second car. It takes the same route in the opposite
  // direction with a phase of half the loop, 5.0 for ten cells.
  if (loop.size() >= static_cast<size_t>(TARGET_CELLS)) {
    out.push_back({{"kind", "taxi"},
                   {"route", route},
                   {"speed", DEFAULT_SPEED},
                   {"phase", static_cast<double>(loop.size()) / 2.0},
                   {"direction", -1}});
  }
  return out;
}

}  // namespace velmor
