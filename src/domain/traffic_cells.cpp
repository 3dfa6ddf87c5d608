/*
 * Turns raw level values into cells, a wall set and board sizes without failing on bad input: an
 * unreadable cell is dropped and an unreadable size becomes 0.
 */
#include "domain/traffic_cells.h"

#include "engine/core/numbers.h"

namespace velmor::traffic_cells {

namespace {

// Board coordinates stay far inside int; a larger value can never name a board cell.
constexpr int64_t COORD_LIMIT = 1 << 30;

std::optional<int> read_coord(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  // The limit doubles as the fallback, so an integer that to_int cannot give is refused by the
  // range test below.
  int64_t i = v.is_number_integer() ? json::to_int(v, COORD_LIMIT) : trunc_to_int(v.get<double>());
  if (i >= COORD_LIMIT || i <= -COORD_LIMIT) return std::nullopt;
  return static_cast<int>(i);
}

}  // namespace

std::optional<GridCell> read_cell(const Json& value, Arity arity) {
  if (!value.is_array()) return std::nullopt;
  if (arity == Arity::EXACTLY_TWO ? value.size() != 2 : value.size() < 2) return std::nullopt;
  auto r = read_coord(value[0]);
  auto c = read_coord(value[1]);
  if (!r || !c) return std::nullopt;
  return GridCell{*r, *c};
}

std::set<GridCell> read_walls(const Json& level, Arity arity) {
  std::set<GridCell> walls;
  for (const Json& w : json::get_array(level, "walls")) {
    // Unreadable entries are skipped and duplicates merge in the set.
    if (auto c = read_cell(w, arity)) walls.insert(*c);
  }
  return walls;
}

int64_t board_extent(const Json& level, const char* key) {
  if (!level.is_object()) return 0;
  auto it = level.find(key);
  if (it == level.end() || !it->is_number()) return 0;
  int64_t v = it->is_number_integer() ? json::to_int(*it, 0) : trunc_to_int(it->get<double>());
  // A negative size stays negative, and inside() then refuses each cell. The clamp also keeps rows
  // * cols within int64_t.
  return clamp_value<int64_t>(v, -COORD_LIMIT, COORD_LIMIT);
}

}  // namespace velmor::traffic_cells
