/*
 * Edits a JSON map record in place, one tool on one cell at a time. Each tool in apply_tool checks
 * its conditions first and returns a refusal before the map is touched; otherwise it edits and
 * returns a status line, often the result of a fresh route search. A wall lives in two lists that
 * must agree: "walls" holds the blocked cells the route rules read, and "wall_styles" holds the
 * pieces standing on them. place_wall, remove_wall and normalize_wall_footprints keep the two in
 * step, and all three get a piece's cells from the footprint functions.
 */
#include "main_map_editor_cells.h"

#include <algorithm>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/ui/translation_server.h"
#include "main_map_editor_files.h"
#include "main_map_editor_routes.h"

namespace velmor {
namespace {

using R = EditorRecords;

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view id) {
  return std::find(table.begin(), table.end(), id) != table.end();
}

Json record_at(GridCell at) {
  Json record = Json::object();
  record["at"] = R::cell_json(at);
  return record;
}

bool contains(const std::vector<GridCell>& cells, GridCell c) {
  return std::find(cells.begin(), cells.end(), c) != cells.end();
}

// Skips a cell that is already blocked, so "walls" gains no duplicate when normalising adds the
// cells of a piece again.
void add_wall(Json& map, GridCell c) {
  if (!R::is_wall(map, c)) R::list(map, "walls").push_back(R::cell_json(c));
}

// Whether a list of records holds one on the cell.
bool has_entry(const Json& map, std::string_view key, GridCell c) {
  for (const Json& entry : json::get_array(map, key)) {
    if (entry.is_object() && R::same_cell(json::get_array(entry, "at"), c)) return true;
  }
  return false;
}

}  // namespace

// The wall at (2, 2) stands on the straight line between start (4, 2) and goal (0, 2), so the
// shortest way has to step aside: six steps between cells that share a side instead of four. The
// three pickups lie in column 3, along one of the two ways round.
Json EditorCells::new_editor_map() {
  auto cell = [](int r, int c) { return R::cell_json({r, c}); };
  auto wall = [&](int r, int c, const char* style) {
    return Json{{"at", cell(r, c)}, {"style", style}};
  };
  auto pickup = [&](int r, int c, const char* kind) {
    return Json{{"at", cell(r, c)}, {"kind", kind}, {"value", 0}};
  };
  Json map = Json::object();
  map["schema_version"] = 1;
  map["id"] = "mapa_novo";
  // The starter map is named in the player's language; the name is the player's from then on.
  map["name"] = ui::tr("Rivozariz · mapa novo");
  map["district"] = "MAPA PERSONALIZADO";
  map["theme"] = "village";
  map["rows"] = 5;
  map["cols"] = 5;
  map["start"] = cell(4, 2);
  map["goal"] = cell(0, 2);
  map["checkpoints"] = Json::array();
  map["route"] = Json::array();
  // These five cells must match the five records of "wall_styles" below. A record without its cell
  // here would be a piece that does not block.
  map["walls"] = Json::array({cell(1, 0), cell(1, 4), cell(2, 2), cell(3, 0), cell(3, 4)});
  map["wall_styles"] = Json::array({wall(1, 0, "building"), wall(1, 4, "hedge"), wall(2, 2, "farm"),
                                    wall(3, 0, "rock"), wall(3, 4, "water")});
  map["pickups"] = Json::array(
      {pickup(3, 3, "collectible"), pickup(2, 3, "collectible"), pickup(1, 3, "extra_run")});
  map["landmarks"] = Json::array({Json{{"at", cell(0, 4)}, {"asset", "fountain"}}});
  map["traffic"] = Json::array();
  map["traffic_types"] = Json::array();
  map["branches"] = Json::array();
  map["initial_fuel"] = 5;
  map["fuel_value"] = 1;
  map["fuel_unit"] = "gallons";
  map["initial_score"] = 1000;
  map["error_penalty"] = 100;
  map["seconds"] = 90;
  map["intro"] = "Mapa em construção.";
  map["tile_width"] = 160;
  map["tile_height"] = 160;
  return map;
}

bool EditorCells::is_wall_tool(std::string_view tool) {
  // Any name with the city prefix counts as a wall tool here, even when no such model exists;
  // apply_tool asks unknown_kit_style about it before placing anything.
  return listed(WALL_STYLES, tool) || R::starts_with(tool, CITY_PREFIX) ||
         !BiomeProfiles::asset_path(tool).empty();
}

bool EditorCells::is_two_slot_style(std::string_view style) {
  return listed(TWO_SLOT_EDITOR_WALLS, style) || style.find("Tiles_2x1/") != std::string_view::npos;
}

std::vector<GridCell> EditorCells::wall_footprint(GridCell at, std::string_view style, int rows,
                                                  int cols) {
  // A piece clicked on the last column (or the last row, for the square one) grows back onto
  // the board instead of off it.
  int anchor_col = at.col == cols - 1 ? cols - 2 : at.col;
  if (R::ends_with(style, "/bld_correios.glb")) {
    // The row is pulled back in the same way: a click at (4, 4) on a 5 x 5 board covers rows 3 and
    // 4 of columns 3 and 4.
    int anchor_row = std::min(at.row, rows - 2);
    return {{anchor_row, anchor_col},
            {anchor_row, anchor_col + 1},
            {anchor_row + 1, anchor_col},
            {anchor_row + 1, anchor_col + 1}};
  }
  // The two models named here are matched by the end of their path, because is_two_slot_style does
  // not know them by name.
  if (is_two_slot_style(style) || R::ends_with(style, "/bld_oficina.glb") ||
      R::ends_with(style, "/bld_posto.glb")) {
    return {{at.row, anchor_col}, {at.row, anchor_col + 1}};
  }
  return {at};
}

std::vector<GridCell> EditorCells::style_footprint(const Json& entry, int rows, int cols) {
  if (!entry.is_object()) return {};
  // A stored footprint wins over the style, so a placed piece keeps its cells even if the rule for
  // its style would now give others. Entries that are not objects cover nothing.
  std::vector<GridCell> stored = R::cells_of(json::get_array(entry, "footprint"));
  if (!stored.empty()) return stored;
  auto at = R::cell(json::get_array(entry, "at"));
  if (!at) return {};
  return wall_footprint(*at, json::get_text(entry, "style", "building"), rows, cols);
}

int EditorCells::neighbour_mask(const Json& map, GridCell c) {
  int rows = R::whole(map, "rows", 0);
  int cols = R::whole(map, "cols", 0);
  // A road open to north and south gives 1 + 4 = 5, one open to east and west 2 + 8 = 10, and a
  // full crossing 15. Cells off the board set no bit, so a border cell cannot reach 15.
  static constexpr std::array<std::pair<GridCell, int>, 4> NEIGHBOURS = {
      {{{-1, 0}, 1}, {{0, 1}, 2}, {{1, 0}, 4}, {{0, -1}, 8}}};
  int mask = 0;
  for (const auto& [delta, bit] : NEIGHBOURS) {
    GridCell n = c + delta;
    if (R::in_board(n, rows, cols) && !R::is_wall(map, n)) mask |= bit;
  }
  return mask;
}

void EditorCells::place_wall(Json& map, GridCell at, std::string_view style) {
  std::vector<GridCell> footprint =
      wall_footprint(at, style, R::whole(map, "rows", 0), R::whole(map, "cols", 0));
  // Clearing comes before the new record is added, since remove_wall would take that record away
  // as a piece on these cells. Old pieces go whole: a rock placed on one half of a two-cell farm
  // also unblocks the other half.
  for (GridCell c : footprint) {
    remove_wall(map, c);
    remove_entry(map, "road_finishes", c);
  }
  for (GridCell c : footprint) add_wall(map, c);
  // The anchor is stored, not the clicked cell, so a two-cell piece clicked in the last column is
  // recorded one column to the left.
  Json record = record_at(footprint.front());
  record["style"] = std::string(style);
  // One-cell pieces store no footprint; style_footprint works it out from "at" and "style".
  if (footprint.size() > 1) record["footprint"] = R::cells_json(footprint);
  R::list(map, "wall_styles").push_back(std::move(record));
  // Whatever stood on the road cannot share a cell with a wall. The road finishes were already
  // removed above.
  for (GridCell c : footprint) {
    for (const char* key : {"landmarks", "pickups", "road_features"}) remove_entry(map, key, c);
  }
}

// Works in two passes. The first collects the cells of the pieces covering `at`; the second
// removes those cells from "walls" and drops the style records that meet any of them. On a cell
// with neither wall nor piece nothing is removed.
void EditorCells::remove_wall(Json& map, GridCell at) {
  int rows = R::whole(map, "rows", 0);
  int cols = R::whole(map, "cols", 0);
  Json& styles = R::list(map, "wall_styles");
  std::vector<GridCell> collected;
  for (const Json& entry : styles) {
    std::vector<GridCell> footprint = style_footprint(entry, rows, cols);
    if (contains(footprint, at))
      collected.insert(collected.end(), footprint.begin(), footprint.end());
  }
  // No piece covers the cell, so at most a plain wall without a style record stands there.
  if (collected.empty()) collected.push_back(at);

  Json& walls = R::list(map, "walls");
  Json kept_walls = Json::array();
  for (Json& wall : walls) {
    auto c = R::cell(wall);
    // Entries that cannot be read as a cell are kept, because they cannot be matched to the
    // collected cells.
    if (!c || !contains(collected, *c)) kept_walls.push_back(std::move(wall));
  }
  walls = std::move(kept_walls);

  Json kept_styles = Json::array();
  for (Json& entry : styles) {
    if (!entry.is_object()) continue;
    std::vector<GridCell> footprint = style_footprint(entry, rows, cols);
    bool meets = std::any_of(footprint.begin(), footprint.end(),
                             [&](GridCell c) { return contains(collected, c); });
    if (!meets) kept_styles.push_back(std::move(entry));
  }
  styles = std::move(kept_styles);
}

void EditorCells::set_entry(Json& map, std::string_view key, GridCell at, Json record) {
  // Removing first is what keeps a single record per cell and list; placing a second pickup on a
  // cell replaces the first.
  remove_entry(map, key, at);
  R::list(map, key).push_back(std::move(record));
}

void EditorCells::remove_entry(Json& map, std::string_view key, GridCell at) {
  if (!map.is_object()) return;
  auto it = map.find(key);
  // A missing list is left missing rather than created empty.
  if (it == map.end() || !it->is_array()) return;
  Json kept = Json::array();
  for (Json& entry : *it) {
    bool here = entry.is_object() && R::same_cell(json::get_array(entry, "at"), at);
    if (!here) kept.push_back(std::move(entry));
  }
  *it = std::move(kept);
}

// One-cell pieces pass through unchanged. Larger ones get "at" and "footprint" rewritten from
// style_footprint, and their cells are blocked again at the end. For example, a "farm_01" record
// at (2, 4) without a footprint on a five-column board becomes anchored at (2, 3) and covers (2,
// 3) and (2, 4).
void EditorCells::normalize_wall_footprints(Json& map) {
  if (!map.is_object()) return;
  auto it = map.find("wall_styles");
  if (it == map.end() || !it->is_array()) return;
  int rows = R::whole(map, "rows", 0);
  int cols = R::whole(map, "cols", 0);
  Json kept = Json::array();
  std::vector<GridCell> piece_cells;
  for (Json& entry : *it) {
    if (!entry.is_object()) continue;
    // A stored footprint marks a piece as multi-cell even when its style is not a two-slot one, as
    // with the square piece that place_wall records with four cells.
    bool stored_multi = json::get_array(entry, "footprint").size() > 1;
    if (!stored_multi && !is_two_slot_style(json::get_text(entry, "style"))) {
      kept.push_back(std::move(entry));
      continue;
    }
    std::vector<GridCell> footprint = style_footprint(entry, rows, cols);
    // A broken piece is dropped; its cells stay blocked as plain walls.
    if (footprint.size() != 2 && footprint.size() != 4) continue;
    entry["at"] = R::cell_json(footprint.front());
    entry["footprint"] = R::cells_json(footprint);
    piece_cells.insert(piece_cells.end(), footprint.begin(), footprint.end());
    kept.push_back(std::move(entry));
  }
  map["wall_styles"] = std::move(kept);
  for (GridCell c : piece_cells) add_wall(map, c);
}

// The tool is matched by group from top to bottom, and each group returns from its own block. A
// name that matches no group reaches the last line, which changes nothing and reports the current
// route.
EditorText EditorCells::apply_tool(Json& map, GridCell cell, std::string_view tool) {
  if (tool == "road:without_sidewalk" || tool == "road:worn") {
    // "road:" has five characters, so "road:worn" leaves "worn", the kind that is stored.
    std::string_view kind = tool.substr(5);
    // The finish without sidewalk exists only for the road pieces the kit has a model of.
    bool mask_fits =
        kind != "without_sidewalk" || CityKit::has_without_sidewalk(neighbour_mask(map, cell));
    if (R::is_wall(map, cell) || !mask_fits) {
      return EditorText::message("Use esse acabamento em uma peça compatível de pavimento.");
    }
    // A cell holds a feature or a finish, not both. A feature refuses a finish here, while placing
    // a feature below removes the finish already there.
    if (has_entry(map, "road_features", cell)) {
      return EditorText::message("A faixa e o semáforo usam acabamento próprio.");
    }
    Json record = record_at(cell);
    record["kind"] = std::string(kind);
    set_entry(map, "road_finishes", cell, std::move(record));
    return EditorText::message("Acabamento colocado. A rota e as regras de trânsito não mudam.");
  }

  if (tool == "road:crosswalk" || tool == "road:signal") {
    std::string_view kind = tool.substr(5);
    int mask = neighbour_mask(map, cell);
    // A crosswalk needs a straight road, mask 5 or 10, and a signal needs all four neighbours,
    // mask 15. On the starter map cell (4, 1) has roads to the north, east and west, which gives 1
    // + 2 + 8 = 11, so both are refused.
    bool fits = kind == "crosswalk" ? (mask == 5 || mask == 10) : mask == 15;
    if (R::is_wall(map, cell) || !fits) {
      return EditorText::message(
          "Use a faixa em uma reta e o semáforo em um cruzamento de quatro vias.");
    }
    remove_entry(map, "road_finishes", cell);
    Json record = record_at(cell);
    record["kind"] = std::string(kind);
    set_entry(map, "road_features", cell, std::move(record));
    return EditorText::message("Peça de estrada colocada.");
  }

  if (is_wall_tool(tool)) {
    if (EditorText unknown = EditorMapFiles::unknown_kit_style(tool); !unknown.empty()) {
      return unknown;
    }
    std::vector<GridCell> footprint =
        wall_footprint(cell, tool, R::whole(map, "rows", 0), R::whole(map, "cols", 0));
    // The whole footprint is tested, not just the clicked cell. On the starter map "farm_01"
    // clicked at (4, 1) would also cover the start at (4, 2), so it is refused with the count 2.
    for (GridCell c : footprint) {
      if (R::is_stop(map, c)) {
        return EditorText::message("Esse bloco ocupa %d casas; mantém A, B e C livres.",
                                   {static_cast<int64_t>(footprint.size())});
      }
    }
    place_wall(map, cell, tool);
    // City and biome pieces block cells in the same way, but their message does not report the
    // route.
    if (listed(WALL_STYLES, tool)) return route_message(map);
    return EditorText::message("Peça colocada.");
  }

  if (tool == "start" || tool == "goal" || tool == "checkpoint") {
    bool on_start = R::same_cell(json::get_array(map, "start"), cell);
    bool on_goal = R::same_cell(json::get_array(map, "goal"), cell);
    std::vector<GridCell> checkpoints = R::checkpoint_cells(map);
    bool on_checkpoint = contains(checkpoints, cell);
    // Each tool is compared with the other two stops only, so putting a stop again on its own cell
    // is accepted.
    bool taken = (tool != "start" && on_start) || (tool != "goal" && on_goal) ||
                 (tool != "checkpoint" && on_checkpoint);
    if (taken) return EditorText::message("A, B e C precisam ocupar casas diferentes.");
    if (tool == "checkpoint") {
      // The whole list is replaced, so placing B moves it instead of adding a second one.
      map["checkpoints"] = Json::array({R::cell_json(cell)});
    } else {
      map[std::string(tool)] = R::cell_json(cell);
    }
    // A stop must stand on an open cell. If a larger piece covered it, the whole piece goes.
    remove_wall(map, cell);
    return route_message(map);
  }

  if (tool == "road" || tool == "erase") {
    remove_wall(map, cell);
    remove_entry(map, "road_features", cell);
    remove_entry(map, "road_finishes", cell);
    // "road" only opens the cell and clears its markings, while "erase" also takes the decoration,
    // the pickup and the B stop. Start and goal stay in place, since the map needs both.
    if (tool == "erase") {
      remove_entry(map, "landmarks", cell);
      remove_entry(map, "pickups", cell);
      auto it = map.find("checkpoints");
      if (it != map.end() && it->is_array()) {
        Json kept = Json::array();
        for (Json& entry : *it) {
          auto c = R::entry_cell(entry);
          if (!c || *c != cell) kept.push_back(std::move(entry));
        }
        *it = std::move(kept);
      }
    }
    return route_message(map);
  }

  static constexpr std::string_view LANDMARK = "landmark:";
  // An asset outside the list does not enter this block and falls through to the end, leaving the
  // map as it was.
  if (R::starts_with(tool, LANDMARK) && listed(LANDMARK_ASSETS, tool.substr(LANDMARK.size()))) {
    if (R::is_stop(map, cell))
      return EditorText::message("Mantenha a decoração fora das casas A, B e C.");
    remove_wall(map, cell);
    Json record = record_at(cell);
    record["asset"] = std::string(tool.substr(LANDMARK.size()));
    set_entry(map, "landmarks", cell, std::move(record));
    return route_message(map);
  }

  static constexpr std::string_view PICKUP = "pickup:";
  if (R::starts_with(tool, PICKUP) && listed(PICKUP_KINDS, tool.substr(PICKUP.size()))) {
    if (R::is_stop(map, cell))
      return EditorText::message("Coloque os itens fora das casas A, B e C.");
    remove_wall(map, cell);
    std::string_view kind = tool.substr(PICKUP.size());
    // Kinds not named below keep 0. Fuel takes the map's own "fuel_value" when that is a number,
    // otherwise 1.
    Json value = 0;
    if (kind == "fuel") {
      auto it = map.find("fuel_value");
      value = it != map.end() && it->is_number() ? *it : Json(1);
    } else if (kind == "multiplier") {
      value = 8;
    } else if (kind == "obstacle_pass") {
      value = 1;
    }
    Json record = record_at(cell);
    record["kind"] = std::string(kind);
    record["value"] = value;
    set_entry(map, "pickups", cell, std::move(record));
    return route_message(map);
  }

  return route_message(map);
}

EditorText EditorCells::route_message(const Json& map) {
  // The path is searched again on each call, so callers must finish their edit first for the
  // message to describe the new map.
  std::vector<GridCell> route = EditorRoutes::find_path(map);
  if (route.empty())
    return EditorText::message("Sem conexão entre A e B; ajuste estradas e obstáculos.");
  return EditorText::message("Rota válida: %d casas.", {static_cast<int64_t>(route.size())});
}

}  // namespace velmor
