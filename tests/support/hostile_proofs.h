#pragma once
// Proofs built the way an attacker would build them, made at run time so no large file is kept:
// documents that are costly to parse, and pinned levels that ask for as much replay work as the
// verifier allows, or far more. The tests check their verdicts; bench/verifier_worst.cpp times
// them at the size caps.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/json_util.h"

namespace velmor::testing::hostile {

inline constexpr const char* MAP_ID = "hostil";

// A campaign snapshot of an open board; the van's route runs along the top row, and fuel and
// clock last for any attempt the events can describe.
inline Json open_level(int rows, int cols) {
  Json route = Json::array();
  for (int c = 0; c < cols; ++c) route.push_back({0, c});
  return {{"id", MAP_ID},   {"development_status", "campaign"},
          {"rows", rows},   {"cols", cols},
          {"route", route}, {"fuel_unit", "gallons"},
          {"seconds", 1e6}, {"initial_fuel", 100000}};
}

inline Json map_proof(const Json& level, Json events) {
  return {{"board", std::string("map:") + MAP_ID},
          {"official_map", level},
          {"events", std::move(events)}};
}

// A finish with nothing played: the replay only builds its session ("incomplete").
inline Json finish_only() { return Json::array({Json::array({0, 4})}); }

// Orders of `arrows` moves each that shuttle the van between the first two cells of the top row;
// each order is given `gap` ticks after the one before, once the van plans again.
inline Json shuttle_orders(int orders, int arrows, int64_t gap = 2100) {
  Json events = Json::array();
  for (int o = 0; o < orders; ++o) {
    const int64_t tick = o * gap;
    for (int a = 0; a < arrows; ++a) events.push_back({tick, 0, 0, a % 2 ? -1 : 1});
    events.push_back({tick, 3});
  }
  return events;
}

// `count` copies of one vehicle, each with the same waypoints.
inline Json with_vehicles(Json level, const Json& waypoints, size_t count) {
  Json traffic = Json::array();
  for (size_t i = 0; i < count; ++i) traffic.push_back(waypoints);
  level["traffic"] = std::move(traffic);
  return level;
}

// A side x side maze: every odd row is a wall with one gap, at its east end and its west end in
// turn, so the only way from the north-west corner to the far end winds through every row.
inline Json maze_level(int side) {
  Json level = open_level(side, side);
  Json walls = Json::array();
  for (int r = 1; r < side; r += 2) {
    const int gap = (r / 2) % 2 == 0 ? side - 1 : 0;
    for (int c = 0; c < side; ++c) {
      if (c != gap) walls.push_back({r, c});
    }
  }
  level["walls"] = std::move(walls);
  return level;
}

// The maze's far end: the last even row, at the side its winding path arrives on.
inline Json maze_far_end(int side) {
  const int last = (side - 1) % 2 == 0 ? side - 1 : side - 2;
  return {last, (last / 2) % 2 == 0 ? side - 1 : 0};
}

// One vehicle whose waypoints bounce between the maze's two ends.
inline Json maze_bouncer(int side, size_t waypoints) {
  Json points = Json::array();
  for (size_t i = 0; i < waypoints; ++i) {
    points.push_back(i % 2 ? maze_far_end(side) : Json::array({0, 0}));
  }
  return with_vehicles(maze_level(side), points, 1);
}

// {"x":[{},{},…]} of at most `bytes` bytes.
inline std::string empty_objects(size_t bytes) {
  std::string text = R"({"x":[{})";
  while (text.size() + 3 + 2 <= bytes) text += ",{}";
  return text + "]}";
}

}  // namespace velmor::testing::hostile
