/*
 * Turns waypoint tables or hash bits into a block: a list of cell routes and a map of road bits
 * per cell. For table blocks, choices lists the layouts and mirrorings that fit the entry lane,
 * one is picked, and candidate expands it, paves it and joins its detours into routes.
 * build_circuit skips the tables and computes parallel avenues from a single roll. In both cases
 * routes[0] is the main route that the feature code treats as clean. Bad arguments give an empty
 * block, while a table pick that cannot be built falls back to the straight connector.
 */
#include "domain/endless/endless_generator.h"

#include <algorithm>
#include <set>

#include "engine/core/hash32.h"
#include "engine/core/numbers.h"
#include "engine/core/seeded_rng.h"

namespace velmor {
namespace {

using Row = EndlessGenerator::LayoutRow;
using WP = EndlessGenerator::WaypointList;

// Waypoints hold a lane offset from the entry lane and an absolute row, so this is the entry lane
// driven through rows 0 to 7.
const WP STRAIGHT = {{0, 0}, {0, 7}};

// split and merge are the positions in the base route of the first and last of cells, with split
// before merge.
struct Detour {
  EndlessRoute cells;
  size_t split;
  size_t merge;
};

// Splices the chosen detours into the base in table order; empty when they overlap or share a
// split.
EndlessRoute combine_detours(const EndlessRoute& base, const std::vector<const Detour*>& chosen) {
  EndlessRoute out;
  // Position in base of the last cell already written; -1 means none, so the first copy starts at
  // base[0].
  int64_t running = -1;
  for (const Detour* detour : chosen) {
    int64_t split = static_cast<int64_t>(detour->split);
    // Covers a shared split as well: after a detour from 1 to 2, another starting at 1 is behind
    // running and the combination is refused.
    if (split < running) return {};
    if (split > running) {
      for (int64_t k = running + 1; k <= split - 1; ++k) out.push_back(base[k]);
      out.insert(out.end(), detour->cells.begin(), detour->cells.end());
    } else {
      // This detour starts on the cell where the previous one ended, so its first cell is already
      // in out.
      out.insert(out.end(), detour->cells.begin() + 1, detour->cells.end());
    }
    running = static_cast<int64_t>(detour->merge);
  }
  for (int64_t k = running + 1; k < static_cast<int64_t>(base.size()); ++k) out.push_back(base[k]);
  return out;
}

int64_t position_in(const EndlessRoute& route, const EndlessCell& cell) {
  auto it = std::find(route.begin(), route.end(), cell);
  return it == route.end() ? -1 : static_cast<int64_t>(it - route.begin());
}

}  // namespace

const std::vector<Row>& EndlessGenerator::layouts() {
  // Row order is part of the result, because layouts are picked by position: adding or moving a
  // row changes the blocks built from the same seed. The table is static so that the row pointers
  // held in Choice stay valid. Each detour must start and end on its base, ending further along
  // it.
  static const std::vector<Row> table = {
      {"praca-de-bairro",
       STRAIGHT,
       {{{0, 2}, {1, 2}, {1, 5}, {0, 5}}, {{0, 2}, {-1, 2}, {-1, 5}, {0, 5}}}},
      {"mercado-lateral",
       {{0, 0}, {0, 6}, {1, 6}, {1, 7}},
       {{{0, 1}, {1, 1}, {1, 3}, {0, 3}}, {{0, 4}, {1, 4}, {1, 5}, {0, 5}}}},
      {"rua-do-canal",
       {{0, 0}, {0, 6}, {2, 6}, {2, 7}},
       {{{0, 2}, {2, 2}, {2, 5}, {0, 5}}, {{0, 1}, {1, 1}, {1, 4}, {0, 4}}}},
      {"jardim-em-l",
       {{0, 0}, {0, 4}, {1, 4}, {1, 7}},
       {{{0, 1}, {1, 1}, {1, 4}}, {{0, 2}, {2, 2}, {2, 5}, {1, 5}}}},
      {"quarteirao-do-armazem",
       {{0, 0}, {0, 5}, {2, 5}, {2, 7}},
       {{{0, 2}, {1, 2}, {1, 5}}, {{0, 3}, {2, 3}, {2, 4}, {2, 5}}}},
      {"alameda-dupla",
       {{0, 0}, {0, 2}, {1, 2}, {1, 5}, {0, 5}, {0, 7}},
       {{{0, 2}, {0, 5}}, {{1, 3}, {2, 3}, {2, 4}, {1, 4}}}},
      {"distrito-da-passarela",
       {{0, 0}, {0, 2}, {1, 2}, {1, 5}, {0, 5}, {0, 7}},
       {{{0, 1}, {1, 1}, {1, 2}}, {{1, 4}, {2, 4}, {2, 6}, {0, 6}}}},
      {"rua-das-oficinas",
       {{0, 0}, {0, 3}, {1, 3}, {1, 6}, {2, 6}, {2, 7}},
       {{{0, 1}, {1, 1}, {1, 3}}, {{1, 4}, {2, 4}, {2, 6}}}},
      {"avenidas-da-feira",
       STRAIGHT,
       {{{0, 1}, {2, 1}, {2, 6}, {0, 6}}, {{0, 2}, {1, 2}, {1, 5}, {0, 5}}}},
  };
  return table;
}

const std::vector<Row>& EndlessGenerator::intermediate_layouts() {
  static const std::vector<Row> table = {
      {"passeio-das-galerias",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 3}, {0, 3}},
        {{0, 1}, {2, 1}, {2, 3}, {0, 3}},
        {{0, 4}, {1, 4}, {1, 6}, {0, 6}}}},
      {"ruas-da-estacao",
       {{0, 0}, {0, 6}, {1, 6}, {1, 7}},
       {{{0, 1}, {1, 1}, {1, 3}, {0, 3}},
        {{0, 1}, {2, 1}, {2, 3}, {0, 3}},
        {{0, 4}, {1, 4}, {1, 6}}}},
      {"terracos-da-cidade",
       {{0, 0}, {0, 3}, {1, 3}, {1, 6}, {0, 6}, {0, 7}},
       {{{0, 1}, {1, 1}, {1, 3}}, {{0, 1}, {2, 1}, {2, 3}, {1, 3}}, {{1, 4}, {0, 4}, {0, 6}}}},
  };
  return table;
}

const std::vector<Row>& EndlessGenerator::advanced_layouts() {
  static const std::vector<Row> table = {
      {"tres-largos",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 3}, {1, 3}, {1, 4}, {0, 4}},
        {{0, 5}, {1, 5}, {1, 6}, {0, 6}}}},
      {"quadras-em-escada",
       {{0, 0}, {0, 3}, {1, 3}, {1, 5}, {2, 5}, {2, 7}},
       {{{0, 1}, {1, 1}, {1, 2}, {0, 2}}, {{0, 3}, {0, 4}, {1, 4}}, {{1, 5}, {1, 6}, {2, 6}}}},
      {"pracas-gemeas",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 1}, {-1, 1}, {-1, 2}, {0, 2}},
        {{0, 4}, {1, 4}, {1, 6}, {0, 6}},
        {{0, 4}, {-1, 4}, {-1, 6}, {0, 6}}}},
  };
  return table;
}

const std::vector<Row>& EndlessGenerator::practice_openings() {
  // build_practice picks an opening with a modulus of 5, so the number of rows here and that
  // constant have to change together.
  static const std::vector<Row> table = {
      {"entrada-do-largo", STRAIGHT, {{{0, 1}, {1, 1}, {1, 3}, {0, 3}}}},
      {"entrada-da-feira", STRAIGHT, {{{0, 2}, {2, 2}, {2, 5}, {0, 5}}}},
      {"entrada-das-pracas",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 3}, {0, 3}}, {{0, 4}, {-1, 4}, {-1, 6}, {0, 6}}}},
      {"entrada-da-passarela",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 5}, {0, 5}}, {{0, 2}, {-1, 2}, {-1, 5}, {0, 5}}}},
      {"entrada-do-canal", STRAIGHT, {{{0, 3}, {2, 3}, {2, 6}, {0, 6}}}},
  };
  return table;
}

const std::vector<Row>& EndlessGenerator::practice_advanced_layouts() {
  static const std::vector<Row> table = {
      {"rotatoria-do-mercado",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 3}, {0, 3}},
        {{0, 1}, {2, 1}, {2, 3}, {0, 3}},
        {{0, 4}, {1, 4}, {1, 6}, {0, 6}}}},
      {"ruas-do-mirante",
       STRAIGHT,
       {{{0, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 3}, {-1, 3}, {-1, 5}, {0, 5}},
        {{0, 4}, {1, 4}, {1, 6}, {0, 6}}}},
  };
  return table;
}

const Row& EndlessGenerator::connector() {
  static const Row row = {"via-direta", STRAIGHT, {}};
  return row;
}

bool EndlessGenerator::is_official_version(int64_t version) {
  // The practice version, 4, is absent from the list and is therefore rejected.
  for (int v : OFFICIAL_VERSIONS) {
    if (v == version) return true;
  }
  return false;
}

bool EndlessGenerator::contains(const EndlessCell& cell) {
  return cell.lane >= 0 && cell.lane < WIDTH && cell.row >= 0 && cell.row < LENGTH;
}

int EndlessGenerator::bit(const EndlessCell& direction) {
  // Must stay in the same order as DIRECTIONS, since the index found there selects the bit here.
  static constexpr int BITS[4] = {NORTH, EAST, SOUTH, WEST};
  for (int k = 0; k < 4; ++k) {
    if (DIRECTIONS[k] == direction) return BITS[k];
  }
  return 0;
}

int EndlessGenerator::opposite_bit(int bit) {
  switch (bit) {
    case NORTH:
      return SOUTH;
    case SOUTH:
      return NORTH;
    case EAST:
      return WEST;
    case WEST:
      return EAST;
    default:
      return 0;
  }
}

uint32_t EndlessGenerator::roll(std::initializer_list<int64_t> values, std::string_view suffix) {
  std::string key;
  for (int64_t v : values) {
    key += std::to_string(v);
    // The separator keeps {1, 23} and {12, 3} from forming the same key. Any change to the key
    // text changes the blocks drawn from it.
    key += ':';
  }
  key += suffix;
  return hash32(key);
}

EndlessRoute EndlessGenerator::expand(const WaypointList& points, int entry_lane, int mirror) {
  EndlessRoute path;
  for (const auto& point : points) {
    // Mirror -1 flips the offset: from entry lane 2, offset 1 becomes lane 1 instead of lane 3.
    EndlessCell target{entry_lane + point.offset * mirror, point.row};
    if (!contains(target)) return {};
    if (path.empty()) {
      path.push_back(target);
      continue;
    }
    EndlessCell end = path.back();
    bool same_lane = end.lane == target.lane;
    bool same_row = end.row == target.row;
    if (same_lane == same_row) return {};  // diagonal, or the same cell again
    EndlessCell step{target.lane > end.lane ? 1 : (target.lane < end.lane ? -1 : 0),
                     target.row > end.row ? 1 : (target.row < end.row ? -1 : 0)};
    // The step changes only one coordinate by one, so this walk is sure to land on target. The
    // result holds each cell passed, not just the corners.
    while (end != target) {
      end = end + step;
      path.push_back(end);
    }
  }
  return path;
}

bool EndlessGenerator::fits(const LayoutRow& row, int entry_lane, int mirror) {
  // Checking the waypoints is enough: segments run along a lane or a row, so cells between two
  // inside corners are inside too.
  auto inside = [&](const WaypointList& points) {
    for (const auto& p : points) {
      if (!contains({entry_lane + p.offset * mirror, p.row})) return false;
    }
    return true;
  };
  if (!inside(row.base)) return false;
  for (const auto& detour : row.detours) {
    if (!inside(detour)) return false;
  }
  return true;
}

std::vector<EndlessGenerator::Choice> EndlessGenerator::choices(const std::vector<LayoutRow>& table,
                                                                int entry_lane) {
  std::vector<Choice> out;
  for (const auto& row : table) {
    // A layout that fits both ways is listed twice and so has twice the chance of being picked.
    // Entries point into table, which must outlive the returned list.
    for (int mirror : {1, -1}) {
      if (fits(row, entry_lane, mirror)) out.push_back({&row, mirror});
    }
  }
  return out;
}

void EndlessGenerator::_pave(std::map<EndlessCell, int>& roads, const EndlessRoute& route) {
  for (size_t k = 0; k + 1 < route.size(); ++k) {
    // Roads are recorded from both ends: a move from row 1 to row 2 sets SOUTH on the first cell
    // and NORTH on the second. OR keeps the bits of routes paved earlier through the same cells.
    int b = bit(route[k + 1] - route[k]);
    roads[route[k]] |= b;
    roads[route[k + 1]] |= opposite_bit(b);
  }
}

bool EndlessGenerator::_is_simple(const EndlessRoute& route) {
  std::set<EndlessCell> seen;
  for (const auto& cell : route) {
    if (!seen.insert(cell).second) return false;
  }
  return true;
}

bool EndlessGenerator::_valid_alternate(const EndlessRoute& route, const EndlessRoute& base) {
  // The limit counts moves, so 14 cells are allowed. Taking all three detours of "tres-largos"
  // gives 8 + 3 * 2 = 14 cells and just fits.
  if (route.empty() || route.size() > static_cast<size_t>(MAX_ROUTE_STEPS) + 1) return false;
  if (!_is_simple(route)) return false;
  for (const auto& cell : route) {
    // One cell off the base is enough to count as a real alternative.
    if (std::find(base.begin(), base.end(), cell) == base.end()) return true;
  }
  return false;
}

EndlessBlock EndlessGenerator::candidate(const LayoutRow& row, int entry_lane, int mirror) {
  EndlessRoute base = expand(row.base, entry_lane, mirror);
  if (base.empty() || !_is_simple(base)) return {};
  EndlessBlock block;
  _pave(block.roads, base);
  block.routes.push_back(base);
  auto listed = [&](const EndlessRoute& route) {
    return std::find(block.routes.begin(), block.routes.end(), route) != block.routes.end();
  };

  std::vector<Detour> detours;
  for (const auto& points : row.detours) {
    EndlessRoute cells = expand(points, entry_lane, mirror);
    if (cells.empty()) return {};
    int64_t split = position_in(base, cells.front());
    int64_t merge = position_in(base, cells.back());
    // A detour has to leave and rejoin the base, and rejoin it further on. One bad detour rejects
    // the whole layout.
    if (split < 0 || merge < 0 || merge <= split) return {};
    // cells already contains both junctions, so the base is copied up to but not including split,
    // and again from just after merge.
    EndlessRoute alternate(base.begin(), base.begin() + split);
    alternate.insert(alternate.end(), cells.begin(), cells.end());
    alternate.insert(alternate.end(), base.begin() + merge + 1, base.end());
    if (!_valid_alternate(alternate, base)) return {};
    // Only the detour needs paving, as the rest of the alternate runs on base roads. The
    // combinations below add no new roads either.
    _pave(block.roads, cells);
    if (!listed(alternate)) block.routes.push_back(alternate);
    detours.push_back({cells, static_cast<size_t>(split), static_cast<size_t>(merge)});
  }

  const uint32_t count = static_cast<uint32_t>(detours.size());
  // Each bit of mask selects a detour, so three detours give the masks 3, 5, 6 and 7. The count
  // check comes first to keep the shift below 32.
  for (uint32_t mask = 3; count < 32 && mask < (1u << count); ++mask) {
    if ((mask & (mask - 1)) == 0) continue;  // a single detour is already listed
    std::vector<const Detour*> chosen;
    for (uint32_t k = 0; k < count; ++k) {
      if (mask & (1u << k)) chosen.push_back(&detours[k]);
    }
    EndlessRoute combined = combine_detours(base, chosen);
    // An impossible combination comes back empty and is dropped here without rejecting the block.
    if (_valid_alternate(combined, base) && !listed(combined)) block.routes.push_back(combined);
  }

  block.entry = base.front();
  block.exit = base.back();
  if (block.entry.row != 0 || block.exit.row != LENGTH - 1) return {};
  // Opens the road at the block's back and front edges, which no route step covers.
  block.roads[block.entry] |= NORTH;
  block.roads[block.exit] |= SOUTH;
  block.id = row.name;
  block.checkpoint = block.exit;
  return block;
}

EndlessBlock EndlessGenerator::_connector_block(int lane) {
  return candidate(connector(), lane, 1);
}

const std::vector<EndlessGenerator::LayoutRow>& EndlessGenerator::_table_for(int64_t index) {
  // Indexes below 4 use the basic table, 4 to 8 the intermediate one and 9 onwards the advanced
  // one.
  if (index >= ADVANCED_AT) return advanced_layouts();
  if (index >= INTERMEDIATE_AT) return intermediate_layouts();
  return layouts();
}

EndlessBlock EndlessGenerator::build(int64_t seed, int64_t index, int entry_lane) {
  if (index < 0 || entry_lane < 0 || entry_lane >= WIDTH) return {};
  if (index == 0) return _connector_block(entry_lane);
  std::vector<Choice> list = choices(_table_for(index), entry_lane);
  if (list.empty()) return _connector_block(entry_lane);
  uint32_t r = roll({seed, VERSION, index}, "layout");
  // The list is not empty here, so the modulus is valid.
  const Choice& choice = list[r % list.size()];
  EndlessBlock block = candidate(*choice.row, entry_lane, choice.mirror);
  return block.empty() ? _connector_block(entry_lane) : block;
}

EndlessBlock EndlessGenerator::build_practice(int64_t seed, int64_t index, int entry_lane,
                                              std::string_view previous_family) {
  if (index < 0 || entry_lane < 0 || entry_lane >= WIDTH) return {};
  SeededRng rng(roll({seed, PRACTICE_VERSION, index}, "practice-layout"));
  if (index == 0) {
    // floor_mod keeps the index in 0 to 4 even for a negative seed.
    const LayoutRow& opening = practice_openings()[floor_mod(seed, int64_t{5})];
    int mirror = rng.randi_range(0, 1) == 0 ? 1 : -1;
    EndlessBlock block;
    if (fits(opening, entry_lane, mirror)) {
      // The drawn side is tried first, then the other. Near the edge neither may fit, and the
      // connector is used.
      block = candidate(opening, entry_lane, mirror);
    } else if (fits(opening, entry_lane, -mirror)) {
      block = candidate(opening, entry_lane, -mirror);
    }
    return block.empty() ? _connector_block(entry_lane) : block;
  }

  // Declared outside the if because the choices below keep pointers to its rows until the block is
  // built.
  std::vector<LayoutRow> advanced;
  const std::vector<LayoutRow>* table = &_table_for(index);
  if (index >= ADVANCED_AT) {
    advanced = advanced_layouts();
    advanced.insert(advanced.end(), practice_advanced_layouts().begin(),
                    practice_advanced_layouts().end());
    table = &advanced;
  }
  std::vector<Choice> list = choices(*table, entry_lane);
  bool other_family = std::any_of(list.begin(), list.end(),
                                  [&](const Choice& c) { return c.row->name != previous_family; });
  // The previous layout is removed only if a different one fits, so this filter cannot empty the
  // list.
  if (other_family) {
    std::erase_if(list, [&](const Choice& c) { return c.row->name == previous_family; });
  }
  if (list.empty()) return _connector_block(entry_lane);
  int64_t pick = rng.randi_range(0, static_cast<int64_t>(list.size()) - 1);
  const Choice& choice = list[pick];
  EndlessBlock block = candidate(*choice.row, entry_lane, choice.mirror);
  return block.empty() ? _connector_block(entry_lane) : block;
}

EndlessBlock EndlessGenerator::build_circuit(int64_t seed, int64_t index, int lane) {
  if (index < 0 || lane < 0 || lane >= WIDTH) return {};
  // Number of avenues: 2 for indexes 0 to 2, 3 up to 6, 4 up to 11, then 5, the full width.
  const int count = 2 + (index >= 3 ? 1 : 0) + (index >= 7 ? 1 : 0) + (index >= 12 ? 1 : 0);
  const uint32_t r = roll({seed, CIRCUIT_VERSION, index}, "avenidas");
  // Limits the leftmost avenue so that the group contains the entry lane and stays on the grid.
  // For lane 4 and two avenues both limits are 3; for lane 2 and three avenues they are 0 and 2.
  const int left_min = std::max(0, lane - count + 1);
  const int left_max = std::min(lane, WIDTH - count);
  const int left = left_min + static_cast<int>(r % static_cast<uint32_t>(left_max - left_min + 1));
  const int right = left + count - 1;
  const int in_row = 1 + static_cast<int>((r >> 5) & 1u);
  const int out_row = 5 + static_cast<int>((r >> 7) & 1u);
  const bool has_cut = index >= 3;
  // Kept at least two rows before the turn-out so that the bypass can rejoin the entry lane first.
  // With out_row 5 the cut is at 3; with 6 it may be 3 or 4.
  const int cut_row = has_cut ? std::min(out_row - 2, 3 + static_cast<int>((r >> 10) & 1u)) : -1;
  // The edge avenue farther from the entry lane, the right one on a tie. With at least two avenues
  // it differs from lane.
  const int outward = (lane - left <= right - lane) ? right : left;
  const int side = outward > lane ? 1 : -1;
  int exit_lane = lane;
  if (has_cut) {
    // The exit is the outer avenue or the one just inside it. If the inner one is the entry lane
    // the outer is used, so a block with a cut never exits straight ahead.
    exit_lane = outward - side * static_cast<int>((r >> 9) & 1u);
    if (exit_lane == lane) exit_lane = outward;
  }

  EndlessBlock block;
  block.circuit = true;
  EndlessRoute clean;
  std::vector<EndlessRoute> others;
  for (int a = left; a <= right; ++a) {
    std::vector<EndlessCell> turns;
    if (has_cut && a == lane) {
      // The entry lane's own route sidesteps by one avenue between cut_row and cut_row + 1. No
      // route links those two cells directly, which is what makes the cut.
      turns = {
          {lane, 0},           {lane, cut_row}, {lane + side, cut_row}, {lane + side, cut_row + 1},
          {lane, cut_row + 1}, {lane, out_row}, {exit_lane, out_row},   {exit_lane, LENGTH - 1}};
    } else {
      turns = {{lane, 0},    {lane, in_row},       {a, in_row},
               {a, out_row}, {exit_lane, out_row}, {exit_lane, LENGTH - 1}};
    }
    WaypointList points;
    for (const auto& t : turns) {
      // Turns can coincide, as when a is the entry lane and the turn-in adds no sideways move.
      // expand returns an empty route on a repeated point, so repeats are dropped.
      if (!points.empty() && points.back().offset == t.lane && points.back().row == t.row) continue;
      points.push_back({t.lane, t.row});
    }
    // The points already hold absolute lanes, so entry lane 0 and mirror 1 leave them unchanged.
    EndlessRoute route = expand(points, 0, 1);
    _pave(block.roads, route);
    // The avenue that leads straight to the exit becomes routes[0]; without a cut that is the
    // entry lane itself.
    if (a == exit_lane) {
      clean = route;
    } else {
      others.push_back(route);
    }
  }
  block.routes.push_back(clean);
  block.routes.insert(block.routes.end(), others.begin(), others.end());
  block.entry = {lane, 0};
  block.exit = {exit_lane, LENGTH - 1};
  block.roads[block.entry] |= NORTH;
  block.roads[block.exit] |= SOUTH;
  block.checkpoint = block.exit;
  block.entry_choice = {lane, in_row};
  // The row is -1 when there is no cut. place_circuit reads it only from index 3 on, where a cut
  // exists.
  block.straight_stop = {lane, cut_row};
  block.id = "vias-v5-" + std::to_string(count) + "-" + std::to_string(left) + "-" +
             std::to_string(in_row) + "-" + std::to_string(out_row) + "-" +
             std::to_string(exit_lane);
  return block;
}

}  // namespace velmor
