/*
 * Checks the level catalog on JSON records held as raw strings: validate returns a list of
 * messages that is empty for sound maps, valid_environment answers for one record's biome,
 * lighting and wall styles, and normalize_cells rewrites cell coordinates in place. Both validate
 * and normalize_cells cut reals to whole numbers, and the last test passes a record through one
 * and then the other. Expected messages are compared as complete lists in order, so an added, lost
 * or moved message fails a test.
 */
#include "domain/level_catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A typing error in a literal makes Json::parse throw, which fails the test that uses it.
Json parse(const char* text) { return Json::parse(text); }

std::vector<std::string> validate_one(const char* level) {
  return VelmorLevelCatalog::validate(Json::array({parse(level)}));
}

constexpr const char* SOUND_TIPS =
    R"([{"id": "fuel_tip", "asset": "pickup:fuel", "title": "Gasolina", "text": "Pegue."}])";

// The records use the looser forms that must still pass: b has whole reals for numbers, an empty
// biome, an empty list of tips and a two-cell footprint, which "brick" may have and a biome wall
// may not. The third has no id and a route of a single cell.
TEST(LevelCatalogValidate, SoundRecordsGiveNoErrors) {
  Json levels = parse(R"([
    {"id": "a", "rows": 3, "cols": 3, "route": [[0,0],[0,1],[1,1],[2,1]]},
    {"id": "b", "rows": 1.0, "cols": 2, "route": [[0.0,0.0],[0.0,1.0]], "biome": "",
     "lighting": "mist", "phase_tips": [],
     "wall_styles": [{"at": [0,0], "style": "biome:vila/casa.glb", "footprint": [[0,0]]},
                     {"at": [0,1], "style": "brick", "footprint": [[0,1],[0,2]]}]},
    {"rows": 2, "cols": 2, "route": [[1,1]], "biome": "neve", "lighting": "night"}
  ])");
  levels[0]["phase_tips"] = parse(SOUND_TIPS);
  EXPECT_THAT(VelmorLevelCatalog::validate(levels), IsEmpty());
  EXPECT_THAT(VelmorLevelCatalog::validate(Json::array()), IsEmpty());
}

// Every message the check can give, each from one broken record.
TEST(LevelCatalogValidate, EachBrokenRecordGivesItsMessages) {
  struct Case {
    const char* level;
    std::vector<std::string> expected;
  };
  // A size that is missing or not a number reads as 0, so rows "5" gives 0x5. A bad size ends the
  // checks before the route, which is why [[9,9]] on a 5x-2 map draws one message. In the route an
  // entry that is not a pair of numbers counts as outside the map, and neighbouring cells must be
  // exactly one apart: a repeat, a diagonal and a gap are all jumps.
  const std::vector<Case> cases = {
      {R"("a map")", {"Map 0 is not an object."}},
      {R"(null)", {"Map 0 is not an object."}},
      {R"({"id": "b", "rows": 3, "cols": 3, "route": [[0,0]], "biome": "deserto"})",
       {"b has an unknown biome or lighting preset."}},
      {R"({"id": "b", "rows": 3, "cols": 3, "route": [[0,0]], "lighting": "dusk"})",
       {"b has an unknown biome or lighting preset."}},
      {R"({"id": "b", "rows": 3, "cols": 3, "route": [[0,0]], "biome": 3})",
       {"b has an unknown biome or lighting preset."}},
      {R"({"id": "t", "rows": 3, "cols": 3, "route": [[0,0]], "phase_tips": {}})",
       {"t has malformed phase tips."}},
      {R"({"id": "t", "rows": 3, "cols": 3, "route": [[0,0]],
           "phase_tips": [{"id": "1x", "asset": "a", "title": "t", "text": "x"}]})",
       {"t has malformed phase tips."}},
      {R"({"id": "z", "rows": 0, "cols": 4, "route": []})", {"z has invalid dimensions 0x4."}},
      {R"({"id": "z", "cols": 4})", {"z has invalid dimensions 0x4."}},
      {R"({"id": "z", "rows": 5, "cols": -2, "route": [[9,9]]})",
       {"z has invalid dimensions 5x-2."}},
      {R"({"id": "z", "rows": "5", "cols": 5, "route": [[0,0]]})",
       {"z has invalid dimensions 0x5."}},
      {R"({"id": "r", "rows": 3, "cols": 3})", {"r has no route."}},
      {R"({"id": "r", "rows": 3, "cols": 3, "route": []})", {"r has no route."}},
      {R"({"id": "r", "rows": 3, "cols": 3, "route": {"0": [0,0]}})", {"r has no route."}},
      // The bad step never becomes the previous cell, so (0,1) follows (0,0) cleanly.
      {R"({"id": "s", "rows": 3, "cols": 3, "route": [[0,0],[5,5],[0,1]]})",
       {"s route step 1 is outside the map."}},
      {R"({"id": "s", "rows": 3, "cols": 3, "route": [[0,0],[0,2]]})",
       {"s route jumps at step 1."}},
      {R"({"id": "s", "rows": 3, "cols": 3, "route": [[-1,0],[1,1]]})",
       {"s route step 0 is outside the map.", "s route jumps at step 1."}},
      {R"({"id": "s", "rows": 3, "cols": 3, "route": [[0,0],[0,0]]})",
       {"s route jumps at step 1."}},
      {R"({"id": "s", "rows": 3, "cols": 3, "route": [[0,0],[1,1]]})",
       {"s route jumps at step 1."}},
      {R"({"id": "s", "rows": 2, "cols": 3, "route": [[0,0],[0,3],[2,0],[0],"x",[0,"1"],[0,1,7]]})",
       {"s route step 1 is outside the map.", "s route step 2 is outside the map.",
        "s route step 3 is outside the map.", "s route step 4 is outside the map.",
        "s route step 5 is outside the map."}},
      // Several independent faults in one entry are all reported, in order.
      {R"({"id": "m", "rows": 2, "cols": 2, "route": [[0,0],[1,1]], "lighting": "x",
           "phase_tips": [1]})",
       {"m has an unknown biome or lighting preset.", "m has malformed phase tips.",
        "m route jumps at step 1."}},
      // A bad size ends the checks of the entry, but only after environment and tips.
      {R"({"id": "m", "rows": 0, "cols": 0, "biome": "x", "phase_tips": "no"})",
       {"m has an unknown biome or lighting preset.", "m has malformed phase tips.",
        "m has invalid dimensions 0x0."}},
  };
  for (const Case& c : cases) {
    // The equality covers order as well: environment comes before tips, and tips before size or
    // route.
    EXPECT_EQ(VelmorLevelCatalog::validate(Json::array({parse(c.level)})), c.expected) << c.level;
  }
}

TEST(LevelCatalogValidate, LabelsAndDuplicates) {
  // Labels come from the place in the list: the 7 at index 2 still counts, so the next map without
  // an id is map_3. Made-up labels join the used ids too, and a duplicate does not stop the other
  // checks of its record. The last "a" is sound on its own and gets the duplicate message alone.
  Json levels = parse(R"([
    {"id": "a", "rows": 0, "cols": 1},
    {"id": "a", "rows": 0, "cols": 2},
    7,
    {"rows": 0, "cols": 3},
    {"rows": 0, "cols": 4},
    {"id": "map_3", "rows": 0, "cols": 5},
    {"id": 12, "rows": 0, "cols": 6},
    {"id": "a", "rows": 1, "cols": 1, "route": [[0,0]]}
  ])");
  EXPECT_THAT(VelmorLevelCatalog::validate(levels),
              ElementsAre("a has invalid dimensions 0x1.", "Duplicate map id: a.",
                          "a has invalid dimensions 0x2.", "Map 2 is not an object.",
                          "map_3 has invalid dimensions 0x3.", "map_4 has invalid dimensions 0x4.",
                          // An explicit id may still collide with a made-up label.
                          "Duplicate map id: map_3.", "map_3 has invalid dimensions 0x5.",
                          "12 has invalid dimensions 0x6.", "Duplicate map id: a."));
}

TEST(LevelCatalogValidate, NeverChangesItsInputAndRefusesANonList) {
  // [0.0, 0.5] is read as (0, 0), one step from (1, 0), while the 0.5 stays in the record.
  Json levels = parse(R"([{"id": "a", "rows": 2.0, "cols": 2, "route": [[0.0, 0.5], [1, 0]]}])");
  const Json before = levels;
  EXPECT_THAT(VelmorLevelCatalog::validate(levels), IsEmpty());
  EXPECT_EQ(levels, before);
  // An object that holds a list is not searched for it; the one message is the whole result.
  EXPECT_THAT(VelmorLevelCatalog::validate(parse(R"({"levels": []})")),
              ElementsAre("Map list is not an array."));
}

TEST(LevelCatalogEnvironment, BiomeLightingAndBiomeWallStyles) {
  struct Case {
    const char* level;
    bool valid;
  };
  // Missing, null and empty biomes are fine, but an empty lighting is not, and names must match in
  // case. Of the wall styles here, those that begin with "biome:" are checked: the biome and the
  // model must be known, the ending .glb, and the footprint absent or a list of at most one cell.
  // So one cell of neve/bosque.glb passes and two cells of vila/casa.glb fail, while two cells of
  // "stone" pass.
  const Case cases[] = {
      {R"({})", true},
      {R"({"biome": ""})", true},
      {R"({"biome": null, "lighting": null})", true},
      {R"({"biome": "vila"})", true},
      {R"({"biome": "campo", "lighting": "mist"})", true},
      {R"({"biome": "Vila"})", false},
      {R"({"biome": "deserto"})", false},
      {R"({"biome": ["vila"]})", false},
      {R"({"lighting": "day"})", true},
      {R"({"lighting": "night"})", true},
      {R"({"lighting": "dawn"})", false},
      {R"({"lighting": ""})", false},
      {R"({"lighting": 1})", false},
      {R"({"theme": "moon"})", true},
      {R"({"wall_styles": "biome:x"})", true},
      {R"({"wall_styles": [7, {"style": 3}, {"style": "stone", "footprint": [[0,0],[0,1]]}]})",
       true},
      {R"({"wall_styles": [{"style": "biome:vila/casa.glb"}]})", true},
      {R"({"wall_styles": [{"style": "biome:neve/bosque.glb", "footprint": [[1,1]]}]})", true},
      {R"({"wall_styles": [{"style": "biome:neve/bosque.glb", "footprint": []}]})", true},
      {R"({"wall_styles": [{"style": "biome:vila/casa.glb", "footprint": [[0,0],[0,1]]}]})", false},
      {R"({"wall_styles": [{"style": "biome:vila/casa.glb", "footprint": "[0,0]"}]})", false},
      {R"({"wall_styles": [{"style": "biome:vila/igreja.glb"}]})", false},
      {R"({"wall_styles": [{"style": "biome:deserto/casa.glb"}]})", false},
      {R"({"wall_styles": [{"style": "biome:vila/casa.png"}]})", false},
      {R"({"wall_styles": [{"style": "biome:"}]})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VelmorLevelCatalog::valid_environment(parse(c.level)), c.valid) << c.level;
  }
}

TEST(LevelCatalogNormalize, CellFieldsBecomeIntegerPairs) {
  // Pairs of numbers are cut toward zero: 2.7 gives 2, -0.5 gives 0 and -1.9 gives -1, where
  // rounding down would give -2. A list of one or three numbers, or a pair with a text in it,
  // stays as it is, so the 1.0 in [1.0, "2"] remains a real. Such an entry does not keep its
  // neighbours from being converted.
  Json level = parse(R"({
    "rows": 5.0, "cols": 7.9, "seconds": 35.5, "initial_fuel": 10.0,
    "delivery_windows_ticks": [[50.0, 75.0]],
    "start": [2.0, 3.0], "goal": [2.7, -0.5],
    "route": [[0.0, 0.0], [1, 2, 3], [0.0], "x", [1.0, "2"], [-1.9, 4.2]],
    "walls": [[3.0, 3.0]],
    "checkpoints": [[1.0, 2.0], {"at": [3.0, 4.0], "label": "x"}, {"label": "y"}],
    "wall_styles": [{"at": [1.0, 1.0], "style": "s", "footprint": [[1.0, 1.0], [1.5, 2.5]]}],
    "landmarks": [{"at": [0.0, 1.0], "asset": "signpost"}, 5],
    "pickups": [{"at": [2.2, 2.9], "kind": "fuel", "value": 3.0}],
    "road_features": [{"at": [4.0, 4.0], "kind": "signal"}],
    "road_finishes": [{"at": [4.0, 5.0], "kind": "stone"}],
    "traffic": [[[0.0, 0.0], [0.0, 2.0]], "bad"],
    "traffic_stops": [{"at": [0.0, 2.0], "beats": 2.0}, null],
    "decorative_traffic": [{"route": [[1.0, 1.0]], "speed": 1.5}],
    "branches": [{"start_index": 1.0, "path": [[5.0, 5.0]], "time_bonus": 2.5}]
  })");
  VelmorLevelCatalog::normalize_cells(level);
  Json expected = parse(R"({
    "rows": 5, "cols": 7, "seconds": 35.5, "initial_fuel": 10.0,
    "delivery_windows_ticks": [[50.0, 75.0]],
    "start": [2, 3], "goal": [2, 0],
    "route": [[0, 0], [1, 2, 3], [0.0], "x", [1.0, "2"], [-1, 4]],
    "walls": [[3, 3]],
    "checkpoints": [[1, 2], {"at": [3, 4], "label": "x"}, {"label": "y"}],
    "wall_styles": [{"at": [1, 1], "style": "s", "footprint": [[1, 1], [1, 2]]}],
    "landmarks": [{"at": [0, 1], "asset": "signpost"}, 5],
    "pickups": [{"at": [2, 2], "kind": "fuel", "value": 3.0}],
    "road_features": [{"at": [4, 4], "kind": "signal"}],
    "road_finishes": [{"at": [4, 5], "kind": "stone"}],
    "traffic": [[[0, 0], [0, 2]], "bad"],
    "traffic_stops": [{"at": [0, 2], "beats": 2.0}, null],
    "decorative_traffic": [{"route": [[1, 1]], "speed": 1.5}],
    "branches": [{"start_index": 1.0, "path": [[5, 5]], "time_bonus": 2.5}]
  })");
  // 3 and 3.0 are equal in this comparison, so it proves values and shape but not the number type.
  EXPECT_EQ(level, expected);
  // Converted coordinates are JSON integers, not reals that compare equal.
  EXPECT_TRUE(level["start"][0].is_number_integer());
  EXPECT_TRUE(level["rows"].is_number_integer());
  EXPECT_TRUE(level["checkpoints"][1]["at"][1].is_number_integer());
  // Numeric settings keep their JSON numbers for their own readers.
  EXPECT_TRUE(level["initial_fuel"].is_number_float());
  EXPECT_TRUE(level["pickups"][0]["value"].is_number_float());
  EXPECT_TRUE(level["delivery_windows_ticks"][0][0].is_number_float());
  // [0.0] is no pair, so its number is not converted.
  EXPECT_TRUE(level["route"][2][0].is_number_float());
}

TEST(LevelCatalogNormalize, WrongShapesAreLeftAlone) {
  // Each field holds something of the wrong kind, such as a text for rows, three numbers in start,
  // objects where lists belong, or a traffic cycle of plain numbers instead of cells. None of them
  // may throw or be partly converted.
  Json level = parse(R"({
    "rows": "5", "start": [1.0, 2.0, 3.0], "goal": "B",
    "route": {"a": [1.0, 1.0]}, "walls": 3, "checkpoints": {"at": [1.0, 1.0]},
    "pickups": {"at": [1.0, 1.0]}, "traffic": [[1.0, 1.0]], "branches": [{"path": 4}]
  })");
  Json expected = level;
  expected["traffic"] = parse("[[1.0, 1.0]]");  // a cycle of two non-cells stays as it was
  VelmorLevelCatalog::normalize_cells(level);
  EXPECT_EQ(level, expected);
  // Needed beside the comparison above, which would take 1 for 1.0.
  EXPECT_TRUE(level["start"][0].is_number_float());

  // Values that are not objects must pass through without an error, even a list that looks like a
  // cell.
  for (const char* other : {R"([1.0, 2.0])", R"("level")", R"(null)"}) {
    Json value = parse(other);
    VelmorLevelCatalog::normalize_cells(value);
    EXPECT_EQ(value, parse(other));
  }
}

TEST(LevelCatalogNormalize, NormalisedRecordStillValidates) {
  Json level = parse(R"({"id": "n", "rows": 3.0, "cols": 3.0,
                        "route": [[0.0, 0.0], [0.0, 1.0], [1.0, 1.0]]})");
  VelmorLevelCatalog::normalize_cells(level);
  EXPECT_THAT(VelmorLevelCatalog::validate(Json::array({level})), IsEmpty());
  // 2.9 rows are cut to 2, so the valid rows are 0 and 1 and the cell [2, 0] lies outside;
  // rounding to 3 would let it in.
  EXPECT_THAT(validate_one(R"({"id": "n", "rows": 2.9, "cols": 2, "route": [[2, 0]]})"),
              ElementsAre("n route step 0 is outside the map."));
}

}  // namespace
}  // namespace velmor
