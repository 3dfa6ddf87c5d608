/*
 * Pins down grid routes cell by cell. shortest_leg joins two cells by a shortest path around
 * blocked cells, and normalize_cycle links a list of waypoints into a closed loop for a vehicle to
 * repeat. Because equally short routes are common, the tests fix the tie-break as well as the
 * length.
 */
#include "domain/traffic_pathfinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmor {
namespace {

using Cells = std::vector<GridCell>;

TEST(TrafficPathfinder, ShortestLegTieBreaksWestSouthEastNorth) {
  struct Case {
    const char* label;
    GridCell start, goal;
    std::set<GridCell> blocked;
    Cells path;
  };
  // A path includes both ends; no route gives an empty path, while start equal to goal gives that
  // one cell. From (0, 0) to (2, 2) south beats east, so the path goes down first; from (2, 0) to
  // (0, 2) east beats north, so it goes across first.
  for (const Case& c : std::vector<Case>{
           {"down then across", {0, 0}, {2, 2}, {}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
           {"back: across then up", {2, 2}, {0, 0}, {}, {{2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
           {"up then across", {2, 0}, {0, 2}, {}, {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
           {"around a wall", {0, 0}, {0, 2}, {{0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}},
           {"same cell", {1, 1}, {1, 1}, {}, {{1, 1}}},
           {"walled in", {0, 0}, {2, 2}, {{1, 2}, {2, 1}}, {}},
           {"goal off the board", {0, 0}, {3, 0}, {}, {}},
           {"goal blocked", {0, 0}, {1, 1}, {{1, 1}}, {}},
       }) {
    EXPECT_EQ(TrafficPathfinder::shortest_leg(c.start, c.goal, c.blocked, 3, 3), c.path) << c.label;
  }
}

TEST(TrafficPathfinder, CyclesFromWaypoints) {
  const char* open = R"({"rows": 3, "cols": 3})";
  const char* walled = R"({"rows": 3, "cols": 3, "walls": [[0, 1], [1, 2], [2, 1, 7]]})";
  // The loop closes implicitly: the last cell is next to the first, which is not repeated. Four
  // steps out and four back make eight cells.
  const Cells retrace = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
  struct Case {
    const char* label;
    const char* level;
    const char* source;
    Cells cycle;
  };
  // Coordinates are truncated, so [2.9,2.2] reads as (2, 2). Unusable waypoints are dropped and
  // the rest still joined, but fewer than two usable ones, or a leg with no route, empties the
  // whole cycle.
  for (const Case& c : std::vector<Case>{
           {"two corners retrace the same cells", open, "[[0,0],[2,2]]", retrace},
           {"repeating the first waypoint changes nothing", open, "[[0,0],[2,2],[0,0]]", retrace},
           {"consecutive repeats are ignored", open, "[[0,0],[0,0],[2,2],[2,2]]", retrace},
           {"off-board waypoints are ignored", open, "[[0,0],[5,5],[2,2],[-1,0]]", retrace},
           {"malformed waypoints are ignored", open, R"([[0,0],[1],"x",[2.9,2.2],[1,"a"]])",
            retrace},
           {"adjacent pair shuttles", open, "[[1,1],[1,2]]", {{1, 1}, {1, 2}}},
           {"three waypoints",
            open,
            "[[0,0],[0,2],[2,2]]",
            {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
           {"waypoint on a wall is ignored",
            walled,
            "[[0,0],[0,1],[1,1]]",
            {{0, 0}, {1, 0}, {1, 1}, {1, 0}}},
           {"second waypoint walled in", walled, "[[0,0],[0,2]]", {}},
           {"one usable waypoint", open, "[[0,0],[9,9]]", {}},
           {"too short", open, "[[0,0]]", {}},
           {"not a list", open, R"({"a": 1})", {}},
           {"no board", "{}", "[[0,0],[0,1]]", {}},
       }) {
    EXPECT_EQ(TrafficPathfinder::normalize_cycle(Json::parse(c.level), Json::parse(c.source)),
              c.cycle)
        << c.label;
  }
}

TEST(TrafficPathfinder, CycleCellsAreNeighboursAllRound) {
  Json level = Json::parse(R"({"rows": 6, "cols": 7, "walls": [[1,1],[1,2],[1,3],[3,3],[4,3]]})");
  Cells cycle = TrafficPathfinder::normalize_cycle(
      level, Json::parse("[[0,0],[5,6],[2,2],[4,4],[0,6],[2,2]]"));
  // An empty cycle would pass the loop below without checking anything.
  ASSERT_GE(cycle.size(), 2u);
  for (size_t i = 0; i < cycle.size(); ++i) {
    // The modulo pairs the last cell with the first, covering the step that closes the loop.
    GridCell a = cycle[i], b = cycle[(i + 1) % cycle.size()];
    EXPECT_EQ(std::abs(a.row - b.row) + std::abs(a.col - b.col), 1) << "at " << i;
  }
}

}  // namespace
}  // namespace velmor
