/*
 * Checks the conversions between stored gallons, driven steps and litres, where one gallon is 4
 * litres and one step uses up one litre.
 */
#include "domain/fuel_presentation.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(FuelUILitres, GallonsTimesFourLessTheStepsDriven) {
  struct Case {
    int64_t stored, partial, expected;
  };
  // {3, 1} is 3 * 4 - 1 = 11; the result stops at 0, as for {1, 9}, where 4 - 9 would be negative.
  const Case cases[] = {
      {3, 1, 11}, {3, 0, 12}, {3, 3, 9},  {0, 2, 0},    {0, 0, 0},
      {1, 4, 0},  {1, 9, 0},  {-2, 0, 0}, {25, 0, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FuelUI::litres(c.stored, c.partial), c.expected) << c.stored << " " << c.partial;
  }
  EXPECT_EQ(FuelUI::litres(5), 20);
  EXPECT_EQ(FuelUI::PER_STORED_UNIT, 4);
}

TEST(FuelUIInitialLitres, StepCountedMapsRoundUpToWholeGallons) {
  struct Case {
    const char* level;
    int64_t expected;
  };
  // The exact unit "gallons" takes the number as gallons, cut to a whole one: 10.9 gives 10 * 4 =
  // 40. The other units here, and none at all, mean steps, so 9 steps need 3 gallons, which is 12
  // litres.
  const Case cases[] = {
      {R"({"initial_fuel": 10})", 12},  // 10 steps -> 3 gallons
      {R"({"initial_fuel": 10, "fuel_unit": "legacy_steps"})", 12},
      {R"({"initial_fuel": 10, "fuel_unit": "Gallons"})", 12},
      {R"({"initial_fuel": 10, "fuel_unit": 1})", 12},
      {R"({"initial_fuel": 10, "fuel_unit": "gallons"})", 40},
      {R"({"initial_fuel": 8})", 8},
      {R"({"initial_fuel": 9})", 12},
      {R"({"initial_fuel": 1})", 4},
      {R"({"initial_fuel": 0})", 0},
      {R"({"initial_fuel": -3})", 0},
      {R"({"initial_fuel": 10.9, "fuel_unit": "gallons"})", 40},
      {R"({"initial_fuel": 12.0})", 12},
      // Without a number the route's cell count is the fuel.
      {R"({"route": [[0,0],[0,1],[0,2],[1,2],[2,2],[2,3],[2,4],[3,4],[4,4]]})", 12},
      {R"({"route": [[0,0],[0,1],[0,2],[1,2],[2,2],[2,3],[2,4],[3,4],[4,4]],
           "fuel_unit": "gallons"})",
       36},
      {R"({"initial_fuel": "7", "route": [[0,0],[0,1]], "fuel_unit": "gallons"})", 8},
      {R"({})", 0},
      {R"([])", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FuelUI::initial_litres(Json::parse(c.level)), c.expected) << c.level;
  }
}

TEST(FuelUIStorageUnits, LitresToNearestGallonHalvesAwayFromZero) {
  struct Case {
    double litres;
    int64_t expected;
  };
  // 6 / 4 = 1.5 goes to 2 and -2 / 4 = -0.5 to -1; 10 / 4 = 2.5 goes to 3, where rounding halves
  // to even would give 2.
  const Case cases[] = {
      {6, 2},  {5, 1},  {2, 1},   {1, 0},   {0, 0},  {1.99, 0},
      {10, 3}, {14, 4}, {40, 10}, {-2, -1}, {-1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FuelUI::storage_units(c.litres), c.expected) << c.litres;
  }
}

}  // namespace
}  // namespace velmor
