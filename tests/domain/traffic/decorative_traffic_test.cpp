/*
 * Checks which decorative cars a board gets, and the rules a stored car must meet. A map with its
 * own list has the first eight entries filtered by the record rules; a map without one gets one or
 * two cars on a loop found automatically. A traffic gate anywhere on the board turns both sources
 * off. The functions are static and work on the JSON they are given, so each case builds its own
 * board or alters a copy of a sound one.
 */
#include "domain/decorative_traffic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

using Cells = std::vector<GridCell>;

// Has no walls, route or road features, so each cell is open until a test adds a key.
Json open_board(int rows, int cols) { return {{"rows", rows}, {"cols", cols}}; }

TEST(DecorativeTraffic, AutomaticLoops) {
  struct Case {
    const char* label;
    Json level;
    // Compared in order, so the start at the top left corner and the clockwise direction are fixed
    // too. The step from the last cell back to the first is implied, and an empty list means no
    // loop was found.
    Cells loop;
  };
  // The route fills row 0, which leaves rows 1 to 4. Both a 2 x 5 and a 3 x 4 rectangle fit there
  // with a border of ten cells, so this case also fixes which of them is taken.
  Json five_with_route = open_board(5, 5);
  five_with_route["route"] = Json::parse("[[0,0],[0,1],[0,2],[0,3],[0,4]]");
  Json walled = open_board(3, 3);
  walled["walls"] = Json::parse("[[1,1]]");
  // A rectangle's border has 2 * (rows + columns) - 4 cells, so eight or more here needs 3 x 3, 2
  // x 4 or 3 x 4. Each placement of those has (0,1) or (2,2) on its border.
  Json boxed = open_board(3, 4);
  boxed["walls"] = Json::parse("[[0,1],[2,2]]");
  for (const Case& c : std::vector<Case>{
           {"3 x 3: the border",
            open_board(3, 3),
            {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
           {"a wall in the middle does not touch the border",
            walled,
            {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
           {"4 x 4: ten cells",
            open_board(4, 4),
            {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 2}, {2, 1}, {2, 0}, {1, 0}}},
           {"2 x 8: rows 0-1 by columns 0-4",
            open_board(2, 8),
            {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}},
           {"5 x 5 avoids the route",
            five_with_route,
            {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}},
           {"every border meets a wall", boxed, {}},
           {"too small for eight cells", open_board(2, 3), {}},
           {"no size", Json::object(), {}},
       }) {
    EXPECT_EQ(DecorativeTraffic::automatic_loop(c.level), c.loop) << c.label;
  }
}

TEST(DecorativeTraffic, AutomaticCars) {
  std::vector<Json> small = DecorativeTraffic::resolve(open_board(3, 3));
  ASSERT_EQ(small.size(), 1u);
  // Compares the whole record, so an added or missing key fails as well as a wrong value.
  EXPECT_EQ(small[0], Json::parse(R"({"kind": "sedan", "speed": 0.42, "phase": 0.0,
      "direction": 1, "route": [[0,0],[0,1],[0,2],[1,2],[2,2],[2,1],[2,0],[1,0]]})"));

  // The loop has ten cells here instead of eight, which is enough for a second car.
  std::vector<Json> two = DecorativeTraffic::resolve(open_board(4, 4));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0]["kind"], "sedan");
  EXPECT_EQ(two[0]["direction"], 1);
  EXPECT_EQ(two[1]["kind"], "taxi");
  // Half of the ten-cell loop: the taxi starts opposite the sedan and drives the other way round
  // the same route.
  EXPECT_EQ(two[1]["phase"], 5.0);
  EXPECT_EQ(two[1]["direction"], -1);
  EXPECT_EQ(two[1]["speed"], 0.42);
  EXPECT_EQ(two[0]["route"], two[1]["route"]);
  EXPECT_EQ(two[0]["route"].size(), 10u);
  // Generated cars must pass the same rules as stored ones.
  for (const Json& car : two) EXPECT_TRUE(DecorativeTraffic::valid_vehicle(open_board(4, 4), car));
}

// Four cells round a 2 x 2 block, each next to the following one and the last next to the first.
// Callers get a fresh copy, so a change made for one case does not leak into the next.
Json valid_car() {
  return Json::parse(R"({"kind": "bus", "route": [[0,0],[0,1],[1,1],[1,0]], "speed": 1.0,
                         "phase": 3, "direction": -1})");
}

TEST(DecorativeTraffic, VehicleRecordRules) {
  Json level = open_board(3, 3);
  // The wall stays clear of the sound car's route and is there for the case that drives onto it.
  level["walls"] = Json::parse("[[2,2]]");
  struct Case {
    const char* label;
    const char* key;  // nullptr: the record as given
    Json value;
    bool valid;
  };
  // The two broken routes fail for different reasons. In [0,0],[0,1],[0,2] each inner step is
  // sound but the last cell lies two away from the first; in [0,0],[1,1],[0,1] the ends are
  // neighbours but the first step is diagonal.
  for (const Case& c : std::vector<Case>{
           {"a sound record", nullptr, {}, true},
           {"whole numbers stored as reals", "route", Json::parse("[[0.0,0],[0,1.0]]"), true},
           {"two-cell shuttle", "route", Json::parse("[[1,1],[1,2]]"), true},
           {"direction 1.0", "direction", 1.0, true},
           {"lowest speed", "speed", 0.05, true},
           {"highest speed", "speed", 4.0, true},
           {"highest phase", "phase", 225, true},
           {"unknown kind", "kind", "car", false},
           {"kind not text", "kind", 3, false},
           {"direction 0", "direction", 0, false},
           {"direction 0.5", "direction", 0.5, false},
           {"direction 2", "direction", 2, false},
           {"phase 226", "phase", 226, false},
           {"negative phase", "phase", -0.5, false},
           {"speed 0.04", "speed", 0.04, false},
           {"speed 4.01", "speed", 4.01, false},
           {"speed as text", "speed", "1", false},
           {"one-cell route", "route", Json::parse("[[0,0]]"), false},
           {"fractional cell", "route", Json::parse("[[1.5,2],[1,2]]"), false},
           {"three-element cell", "route", Json::parse("[[0,0,0],[0,1]]"), false},
           {"last cell not next to the first", "route", Json::parse("[[0,0],[0,1],[0,2]]"), false},
           {"a jump inside the route", "route", Json::parse("[[0,0],[1,1],[0,1]]"), false},
           {"cell on a wall", "route", Json::parse("[[2,1],[2,2]]"), false},
           {"cell off the board", "route", Json::parse("[[0,2],[0,3]]"), false},
           {"route not a list", "route", "x", false},
       }) {
    Json car = valid_car();
    // Replaces one key of a sound record, so a refusal points to that key alone.
    if (c.key) car[c.key] = c.value;
    EXPECT_EQ(DecorativeTraffic::valid_vehicle(level, car), c.valid) << c.label;
  }
  Json extra = valid_car();
  extra["colour"] = "red";
  EXPECT_FALSE(DecorativeTraffic::valid_vehicle(level, extra)) << "a sixth key";
  Json missing = valid_car();
  missing.erase("phase");
  EXPECT_FALSE(DecorativeTraffic::valid_vehicle(level, missing)) << "a missing key";
  EXPECT_FALSE(DecorativeTraffic::valid_vehicle(level, Json::array())) << "not a record";
  // A route may be as long as eight times the board's cell count, and no longer.
  Json shuttle = Json::array();
  // 72 is eight times the nine cells of the board. Swapping between two neighbours keeps each step
  // legal, and the even length ends on (0,1), next to the starting cell.
  for (int i = 0; i < 72; ++i) shuttle.push_back(i % 2 == 0 ? Json{0, 0} : Json{0, 1});
  Json long_car = valid_car();
  long_car["route"] = shuttle;
  EXPECT_TRUE(DecorativeTraffic::valid_vehicle(level, long_car));
  // Two cells are added, not one: with 73 the route would end on the cell it starts from, and that
  // could be refused for a reason other than length.
  long_car["route"].push_back({0, 0});
  long_car["route"].push_back({0, 1});
  EXPECT_FALSE(DecorativeTraffic::valid_vehicle(level, long_car));
}

TEST(DecorativeTraffic, StoredListsAndGates) {
  Json level = open_board(3, 3);
  Json stored = Json::array();
  for (int i = 0; i < 10; ++i) {
    Json car = valid_car();
    // The phase doubles as the car's index, so the checks below can tell which entries survived.
    car["phase"] = i;
    stored.push_back(car);
  }
  level["decorative_traffic"] = stored;
  std::vector<Json> cars = DecorativeTraffic::resolve(level);
  ASSERT_EQ(cars.size(), 8u);
  EXPECT_EQ(cars[7]["phase"], 7);

  // Invalid entries are dropped in place; they still count toward the first eight.
  level["decorative_traffic"][1]["direction"] = 0;
  level["decorative_traffic"][9]["kind"] = "car";
  cars = DecorativeTraffic::resolve(level);
  // Of the first eight entries only index 1 is dropped, leaving seven. Index 8 is sound but does
  // not move up to fill the gap, and the bad index 9 is never reached.
  ASSERT_EQ(cars.size(), 7u);
  EXPECT_EQ(cars[1]["phase"], 2);

  // An empty list is an answer in itself; only a missing key brings in the automatic cars.
  level["decorative_traffic"] = Json::array();
  EXPECT_TRUE(DecorativeTraffic::resolve(level).empty()) << "an empty list means no cars";
  level["decorative_traffic"] = "x";
  EXPECT_TRUE(DecorativeTraffic::resolve(level).empty()) << "not a list";

  level["decorative_traffic"] = stored;
  EXPECT_TRUE(DecorativeTraffic::allowed(level));
  for (const char* kind : {"signal", "crosswalk"}) {
    Json gated = open_board(3, 3);
    // Walls to the west and east leave (1,1) open only to north and south, the straight a
    // crosswalk needs. A signal needs four open sides, so its pass clears them again.
    gated["walls"] = Json::parse("[[1,0],[1,2]]");
    gated["road_features"] = Json::array({{{"at", {1, 1}}, {"kind", kind}}});
    if (std::string(kind) == "signal") gated["walls"] = Json::array();
    EXPECT_FALSE(DecorativeTraffic::allowed(gated)) << kind;
    // On the signal's pass the border loop is free and would give one car, so the empty result
    // comes from the gate.
    EXPECT_TRUE(DecorativeTraffic::resolve(gated).empty()) << kind << " automatic";
    gated["decorative_traffic"] = stored;
    EXPECT_TRUE(DecorativeTraffic::resolve(gated).empty()) << kind << " stored";
  }
  // A feature that makes no gate does not stop the cars.
  Json misplaced = open_board(3, 3);
  // A corner cell has only two open sides, so the signal does not qualify and the automatic car
  // remains.
  misplaced["road_features"] = Json::parse(R"([{"at": [0,0], "kind": "signal"}])");
  EXPECT_EQ(DecorativeTraffic::resolve(misplaced).size(), 1u);
}

}  // namespace
}  // namespace velmor
