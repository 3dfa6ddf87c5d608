#pragma once
// The campaign maps as the designer writes them: a character grid plus the settings that a grid
// cannot show. LevelBuilder turns a design into the level record the game loads, and the plans
// into the checked-in winning inputs.
//
// Grid legend:
//   .  road                 :  worn road            +  traffic signal     =  crosswalk
//   @  start (A)            $  destination          1 2  stops, in order
//   lower case letters: a pickup on a road cell (see PICKUP_KINDS in level_builder.cpp)
//   upper case letters and #: a wall cell, drawn with the style the palette gives the letter

#include <string>
#include <utility>
#include <vector>

#include "domain/game_mode.h"

namespace velmor::content {

struct DesignCell {
  int row = 0;
  int col = 0;
};

struct TrafficDesign {
  std::vector<DesignCell> waypoints;
  std::string kind = "sedan";
  int beats = 0;        // 0: the map's default pace
  double offset = 0.0;  // beats
  int stop_beats = 0;   // 0: no timed stop
  DesignCell stop_at{-1, -1};
};

struct BranchDesign {
  std::vector<DesignCell> waypoints;  // first and last lie on the route
  int time_bonus = 0;
};

struct TipDesign {
  std::string id;
  std::string asset;
  std::string title;
  std::string text;
};

struct LandmarkDesign {
  DesignCell at;
  std::string asset;
};

// A pickup value or trap effect that differs from the kind's default.
struct PickupOverride {
  DesignCell at;
  int value = 0;
  std::string effect;
};

// One checked-in winning attempt: each order is a move string such as "E3S2N1" (compass letter,
// then a count). The planner picks the tick each order is launched at.
struct SolutionPlan {
  std::string mode = std::string(velmor::game_modes::CLASSIC);
  std::vector<std::string> orders;
  std::vector<int> min_launch;  // earliest launch tick per order (optional)
  bool buy_extra_order = false;
};

struct MapDesign {
  std::string id;
  std::string name;
  std::string district;
  std::string difficulty;
  std::string intro;
  std::string theme = "city";
  std::string biome;
  std::string lighting = "day";
  std::vector<std::string> grid;
  std::vector<std::pair<char, std::string>> palette;  // wall letter -> wall style ("" = none)
  std::vector<DesignCell> route_via;  // waypoints between the start and the destination
  std::vector<BranchDesign> branches;
  std::vector<TrafficDesign> traffic;
  int traffic_beats = 2;
  std::vector<LandmarkDesign> landmarks;
  std::vector<PickupOverride> overrides;
  std::vector<TipDesign> tips;
  int fuel = 0;  // gallons
  int fuel_value = 1;
  int lives = 3;
  double seconds = 35.0;
  int initial_score = 1000;
  bool campaign = true;
  std::vector<SolutionPlan> solutions;
};

// Shorthands that keep the chapter files free of half-filled aggregates.
inline SolutionPlan plan(std::string mode, std::vector<std::string> orders,
                         bool buy_extra_order = false) {
  SolutionPlan p;
  p.mode = std::move(mode);
  p.orders = std::move(orders);
  p.buy_extra_order = buy_extra_order;
  return p;
}

inline TrafficDesign vehicle(std::vector<DesignCell> waypoints, std::string kind, int beats = 0,
                             double offset = 0.0) {
  TrafficDesign t;
  t.waypoints = std::move(waypoints);
  t.kind = std::move(kind);
  t.beats = beats;
  t.offset = offset;
  return t;
}

inline BranchDesign detour(std::vector<DesignCell> waypoints, int time_bonus) {
  BranchDesign b;
  b.waypoints = std::move(waypoints);
  b.time_bonus = time_bonus;
  return b;
}

inline PickupOverride pickup_value(DesignCell at, int value, std::string effect = {}) {
  PickupOverride o;
  o.at = at;
  o.value = value;
  o.effect = std::move(effect);
  return o;
}

std::vector<MapDesign> chapter_one_maps();
std::vector<MapDesign> chapter_two_maps();
std::vector<MapDesign> chapter_three_maps();
std::vector<MapDesign> developer_templates();

}  // namespace velmor::content
