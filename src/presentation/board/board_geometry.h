#pragma once
#include <cstdio>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "domain/grid_cell.h"
#include "domain/traffic_lanes.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"

namespace velmor {

// The board's frame and its layers. The board lies in the x-z plane of the board view, centred
// on its origin: columns along +x (east), rows along +z (south), y up. Every concern places its
// nodes with these numbers.
namespace board {

inline constexpr double BASE_TILE_WIDTH = 2.0;
inline constexpr double BASE_TILE_DEPTH = 2.0;
// One grid for the board and the traffic lanes.
inline constexpr double TILE_CENTER_SPACING = TrafficLanes::TILE_SPACING;
inline constexpr double ROAD_SURFACE_Y = 0.3625;
inline constexpr double VEHICLE_RIDE_Y = ROAD_SURFACE_Y + 0.015;
// A level without "rows" or "cols" is this size.
inline constexpr int DEFAULT_GRID_SIZE = 5;

// Heights of the layers (world y in the board view's frame).
inline constexpr double DIORAMA_FLOOR_Y = -0.7;
inline constexpr double PLINTH_Y = -0.6;
inline constexpr double STONE_TRIM_Y = -0.49;
inline constexpr double GROUND_Y = -0.27;
inline constexpr double GROUND_THICKNESS = 0.42;
inline constexpr double BIOME_GROUND_Y = -0.11;
inline constexpr double BIOME_GROUND_THICKNESS = 0.75;
// Origin of every city-kit tile model: the kit's surface height lies 0.095 above it.
inline constexpr double KIT_TILE_Y = 0.2675;
inline constexpr double PICKUP_MODEL_Y = ROAD_SURFACE_Y;
inline constexpr double MARKER_MODEL_Y = ROAD_SURFACE_Y;
inline constexpr double PROP_Y = VEHICLE_RIDE_Y;
inline constexpr double HAZARD_PAD_Y = 0.376;
inline constexpr double MARKER_PAD_Y = 0.385;
inline constexpr double MARKER_RING_Y = 0.4;
// The lettered badges float over their markers. The start's stands high enough that, seen from
// the overview, its letter clears the roof of the van waiting on the start.
inline constexpr double START_BADGE_Y = 2.05;
inline constexpr double BADGE_Y = 2.65;
inline constexpr double BRANCH_GUIDE_Y = 0.415;
inline constexpr double PLANNING_GRID_Y = ROAD_SURFACE_Y + 0.06;
inline constexpr double ROUTE_GUIDE_Y = 0.435;
inline constexpr double PICKUP_TOKEN_Y = 0.45;

// The neighbour bits of a cell: north (row - 1), east (column + 1), south (row + 1), west.
inline constexpr int NORTH = 1;
inline constexpr int EAST = 2;
inline constexpr int SOUTH = 4;
inline constexpr int WEST = 8;

// The level's "rows" and "cols", 5 each when absent.
int level_rows(const Json& level);
int level_cols(const Json& level);

// World position of a cell's centre at y = 0.
glm::vec3 world(const Json& level, GridCell cell);
// A cell value of a level record: a two-element numeric array [row, col] (reals are cut toward
// zero); nothing for any other value.
std::optional<GridCell> cell(const Json& value);
// True when any element of the list is the target cell.
bool has_cell(const Json& cells, GridCell target);
// The "style" of the first "wall_styles" entry anchored ("at") on the cell; "building" when that
// entry has no style or no entry is anchored there.
std::string wall_style(const Json& level, GridCell cell);

// A node name from a printf pattern of numbers and texts ("Obstacle_%d_%d_%s").
template <typename... Args>
std::string node_name(const char* pattern, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}
// A level's text made fit for a node name: "/" and ":" (path separators of node look-ups) become
// "_", so a "city:" style never splits a node path.
std::string name_part(std::string_view text);

// The gameplay colour and the short mark of a pickup kind.
Color pickup_color(std::string_view kind);
std::string pickup_mark(std::string_view kind);

}  // namespace board
}  // namespace velmor
