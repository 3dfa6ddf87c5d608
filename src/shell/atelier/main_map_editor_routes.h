#pragma once
// Route finding, fuel and board size of an editor map: the route from stop A through the
// intermediate stop to the goal (kept when a stored route still fits, else found breadth-first),
// the detours that fit it, the fuel summary, resizing, and the map copies shown on the board
// (the preview) and played in a test drive.

#include <cstdint>
#include <vector>

#include "main_map_editor_records.h"

namespace velmor {

class EditorRoutes {
 public:
  static constexpr int MIN_SIZE = 3;
  static constexpr int MAX_SIZE = 15;

  // The cells the route must reach in order: every checkpoint that differs from the start and
  // the goal, then the goal.
  static std::vector<GridCell> destinations(const Json& map);
  // The map's route: the stored one when still valid, else the breadth-first one; empty when
  // there is none.
  static std::vector<GridCell> find_path(const Json& map);
  // A shortest leg from one cell to another (both included); among shortest legs the one that
  // looking north, east, south, west finds first. Empty when unreachable or the cells are equal.
  static std::vector<GridCell> find_path_between(const Json& map, GridCell from, GridCell to);
  static bool is_valid_route(const Json& map, const Json& route, GridCell start,
                             const std::vector<GridCell>& destinations);
  // The branch records that still start and end on the route.
  static Json valid_branches(const Json& branches, const Json& route);

  // Converts a step-counted map's fuel to gallons, in place.
  static void normalize_fuel(Json& map);
  // {"available", "required"} in gallons for driving the route; converts the map's fuel first.
  static Json route_fuel_summary(Json& map, const std::vector<GridCell>& route);

  struct Resize {
    bool changed = false;  // false when the map already had that size
    int rows = 0;
    int cols = 0;
    bool trimmed = false;  // traffic, decorative loops or detours were cut to the board
  };
  // Resizes in place (3..15 each): clamps the stops, crops what lies outside, keeps or drops
  // multi-cell pieces whole, and trims traffic and detours to the new board.
  static Resize resize(Json& map, int rows, int cols);

  // The copy the board shows while editing: no playable traffic, no detour guides.
  static Json board_preview(const Json& map);
  // The copy a test drive plays, with its route and the detours that fit it.
  static Json playable_level(const Json& map, const std::vector<GridCell>& route);
  // "initial_fuel" as a whole number and "seconds" within 1..3600, as play needs them.
  static void prepare_for_play(Json& level);
};

}  // namespace velmor
