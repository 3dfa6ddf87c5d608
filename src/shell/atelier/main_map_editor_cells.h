#pragma once
// The atelier's map model: the starter map, what every tool does to one cell, and the rules of
// wall pieces that cover two or four cells. Pure operations over an editor map record; the
// controller (MainMapEditor) refreshes, plays the cue and records undo around them.

#include <array>
#include <string_view>
#include <vector>

#include "main_map_editor_records.h"

namespace velmor {

class EditorCells {
 public:
  // Wall pieces drawn with one of the board's own styles.
  static constexpr std::array<std::string_view, 17> WALL_STYLES = {
      "building",    "building_01", "building_02", "building_03", "building_04", "building_05",
      "building_06", "building_07", "hedge",       "tree_01",     "tree_02",     "tree_03",
      "water",       "rock",        "farm",        "farm_01",     "farm_02"};
  // Named styles that cover two cells side by side.
  static constexpr std::array<std::string_view, 2> TWO_SLOT_EDITOR_WALLS = {"farm_01", "farm_02"};
  static constexpr std::array<std::string_view, 9> LANDMARK_ASSETS = {
      "station", "bakery", "gazebo", "bus_stop", "fountain", "tree", "well", "crop", "chest"};
  static constexpr std::array<std::string_view, 11> PICKUP_KINDS = {
      "fuel",          "collectible", "extra_run", "shield", "clock",    "multiplier",
      "obstacle_pass", "trap",        "hole",      "oil",    "barricade"};
  static constexpr std::string_view CITY_PREFIX = "city:";

  static Json new_editor_map();

  // A tool that places a wall piece: a named style, a city kit model or a biome piece.
  static bool is_wall_tool(std::string_view tool);
  // Named styles and models whose footprint is derived from the style rather than stored.
  static bool is_two_slot_style(std::string_view style);

  // The cells a piece of this style covers when clicked at `at` on a rows x cols board; the
  // first is the anchor the record stores.
  static std::vector<GridCell> wall_footprint(GridCell at, std::string_view style, int rows,
                                              int cols);
  // The cells of a stored wall record: its "footprint" when not empty, else derived from "at"
  // and "style"; none when "at" is not a cell.
  static std::vector<GridCell> style_footprint(const Json& entry, int rows, int cols);

  // Road neighbour bits: north 1, east 2, south 4, west 8, for neighbours on the board and not
  // walls.
  static int neighbour_mask(const Json& map, GridCell cell);

  static void place_wall(Json& map, GridCell at, std::string_view style);
  // Removes every piece covering the cell (whole pieces), or the plain wall there.
  static void remove_wall(Json& map, GridCell at);
  // Leaves exactly one entry of the list on the cell: this record.
  static void set_entry(Json& map, std::string_view key, GridCell at, Json record);
  static void remove_entry(Json& map, std::string_view key, GridCell at);
  // Keeps multi-cell pieces whole and anchored on their first cell; run by every refresh.
  static void normalize_wall_footprints(Json& map);

  // Applies one tool to one cell and gives the status message: a refusal (the map is then
  // unchanged) or the message of what was done.
  static EditorText apply_tool(Json& map, GridCell cell, std::string_view tool);
  // "Rota válida: %d casas." with the route's cell count, or the no-connection message.
  static EditorText route_message(const Json& map);
};

}  // namespace velmor
