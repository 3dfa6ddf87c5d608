#pragma once
// The campaign maps as the designer writes them: a character grid plus the settings that a grid
// cannot show. LevelBuilder turns a spec into the level record the game loads, and the plans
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

namespace velmor::content {

struct SpecCell {
  int row = 0;
  int col = 0;
};

struct TrafficSpec {
  std::vector<SpecCell> waypoints;
  std::string kind = "sedan";
  int beats = 0;        // 0: the map's default pace
  double offset = 0.0;  // beats
  int stop_beats = 0;   // 0: no timed stop
  SpecCell stop_at{-1, -1};
};

struct BranchSpec {
  std::vector<SpecCell> waypoints;  // first and last lie on the route
  int time_bonus = 0;
};

struct TipSpec {
  std::string id;
  std::string asset;
  std::string title;
  std::string text;
};

struct LandmarkSpec {
  SpecCell at;
  std::string asset;
};

// A pickup value or trap effect that differs from the kind's default.
struct PickupOverride {
  SpecCell at;
  int value = 0;
  std::string effect;
};

// One checked-in winning attempt: each order is a move string such as "E3S2N1" (compass letter,
// then a count). The planner picks the tick each order is launched at.
struct SolutionPlan {
  std::string mode = "classic";
  std::vector<std::string> orders;
  std::vector<int> min_launch;  // earliest launch tick per order (optional)
  bool buy_extra_order = false;
};

struct MapSpec {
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
  std::vector<SpecCell> route_via;  // waypoints between the start and the destination
  std::vector<BranchSpec> branches;
  std::vector<TrafficSpec> traffic;
  int traffic_beats = 2;
  std::vector<LandmarkSpec> landmarks;
  std::vector<PickupOverride> overrides;
  std::vector<TipSpec> tips;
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

inline TrafficSpec vehicle(std::vector<SpecCell> waypoints, std::string kind, int beats = 0,
                           double offset = 0.0) {
  TrafficSpec t;
  t.waypoints = std::move(waypoints);
  t.kind = std::move(kind);
  t.beats = beats;
  t.offset = offset;
  return t;
}

inline BranchSpec detour(std::vector<SpecCell> waypoints, int time_bonus) {
  BranchSpec b;
  b.waypoints = std::move(waypoints);
  b.time_bonus = time_bonus;
  return b;
}

inline PickupOverride pickup_value(SpecCell at, int value, std::string effect = {}) {
  PickupOverride o;
  o.at = at;
  o.value = value;
  o.effect = std::move(effect);
  return o;
}

std::vector<MapSpec> chapter_one_maps();
std::vector<MapSpec> chapter_two_maps();
std::vector<MapSpec> chapter_three_maps();
std::vector<MapSpec> developer_templates();

}  // namespace velmor::content
