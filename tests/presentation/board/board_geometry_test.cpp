#include "presentation/board/board_geometry.h"

#include <gtest/gtest.h>

#include "domain/city_kit.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {
namespace {

using namespace board;

TEST(BoardGeometry, CellCentresForOddEvenAndDefaultSizes) {
  struct Case {
    Json level;
    GridCell cell;
    glm::vec3 centre;
  };
  const Case cases[] = {
      // No size: the 5 x 5 default, centred on the origin.
      {Json::object(), {0, 0}, {-4, 0, -4}},
      {Json::object(), {4, 4}, {4, 0, 4}},
      {Json::object(), {2, 2}, {0, 0, 0}},
      {{{"rows", 5}, {"cols", 5}}, {4, 0}, {-4, 0, 4}},
      // An even count puts no centre on the axis.
      {{{"rows", 3}, {"cols", 6}}, {1, 0}, {-5, 0, 0}},
      {{{"rows", 3}, {"cols", 6}}, {1, 2}, {-1, 0, 0}},
      {{{"rows", 3}, {"cols", 6}}, {1, 3}, {1, 0, 0}},
      {{{"rows", 3}, {"cols", 6}}, {1, 5}, {5, 0, 0}},
      {{{"rows", 4}, {"cols", 7}}, {0, 3}, {0, 0, -3}},
      {{{"rows", 4}, {"cols", 7}}, {3, 6}, {6, 0, 3}},
      // Cells off the board follow the same mapping.
      {{{"rows", 5}, {"cols", 5}}, {-1, 5}, {6, 0, -6}},
  };
  for (const Case& c : cases) {
    glm::vec3 got = world(c.level, c.cell);
    EXPECT_FLOAT_EQ(got.x, c.centre.x) << c.level.dump() << " " << c.cell.row << "," << c.cell.col;
    EXPECT_FLOAT_EQ(got.y, 0.0f);
    EXPECT_FLOAT_EQ(got.z, c.centre.z) << c.level.dump() << " " << c.cell.row << "," << c.cell.col;
  }
}

TEST(BoardGeometry, CellValuesAndTheirLookUp) {
  struct Case {
    Json value;
    std::optional<GridCell> cell;
  };
  const Case cases[] = {
      {Json::array({2, 3}), GridCell{2, 3}},
      {Json::array({2.0, 3.0}), GridCell{2, 3}},
      {Json::array({2.7, -1.2}), GridCell{2, -1}},  // cut toward zero
      {Json::array({0, 0}), GridCell{0, 0}},
      {Json::array({1}), std::nullopt},
      {Json::array({1, 2, 3}), std::nullopt},
      {Json::array({"1", 2}), std::nullopt},
      {Json::array({1e300, 2}), std::nullopt},
      {Json{{"row", 1}, {"col", 2}}, std::nullopt},
      {Json(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cell(c.value), c.cell) << c.value.dump();

  const Json walls = Json::parse(R"([[0, 1], "x", [2.0, 3.0], [4]])");
  EXPECT_TRUE(has_cell(walls, {0, 1}));
  EXPECT_TRUE(has_cell(walls, {2, 3}));
  EXPECT_FALSE(has_cell(walls, {1, 0}));
  EXPECT_FALSE(has_cell(Json::object(), {0, 1}));
}

TEST(BoardGeometry, LayersMeetTheKitAndTheRoadTile) {
  // Kit tiles stand so that their surface, 0.095 above their origin, is the road surface.
  EXPECT_DOUBLE_EQ(KIT_TILE_Y + CityKit::MODEL_SURFACE_Y, ROAD_SURFACE_Y);
  EXPECT_DOUBLE_EQ(VelmorRoadTile::SURFACE_Y - VelmorRoadTile::MODEL_SURFACE_Y, KIT_TILE_Y);
  EXPECT_DOUBLE_EQ(VEHICLE_RIDE_Y, 0.3775);
  EXPECT_DOUBLE_EQ(PLANNING_GRID_Y, 0.4225);
  // Every layer of the board, bottom to top.
  const double layers[] = {DIORAMA_FLOOR_Y, PLINTH_Y,       STONE_TRIM_Y,   GROUND_Y,
                           KIT_TILE_Y,      ROAD_SURFACE_Y, HAZARD_PAD_Y,   VEHICLE_RIDE_Y,
                           MARKER_PAD_Y,    MARKER_RING_Y,  BRANCH_GUIDE_Y, PLANNING_GRID_Y,
                           ROUTE_GUIDE_Y,   PICKUP_TOKEN_Y};
  for (size_t i = 1; i < std::size(layers); ++i) EXPECT_LT(layers[i - 1], layers[i]) << i;
  // The ground box's top stays under the tiles whether or not the map has a biome.
  EXPECT_LT(GROUND_Y + GROUND_THICKNESS / 2, KIT_TILE_Y);
  EXPECT_LT(BIOME_GROUND_Y + BIOME_GROUND_THICKNESS / 2, KIT_TILE_Y);
}

TEST(BoardGeometry, WallStyleIsTheFirstEntryAnchoredOnTheCell) {
  const Json level = Json::parse(R"({"wall_styles": [
      "not a record",
      {"style": "hedge"},
      {"at": [1, 1], "style": "water"},
      {"at": [1, 1], "style": "rock"},
      {"at": [0, 2]},
      {"at": [0, 3], "style": ""},
      {"at": [3.0, 4.0], "style": "city:02_Edificios/x.glb"},
      {"at": [2, 2], "style": 7}
  ]})");
  struct Case {
    GridCell cell;
    const char* style;
  };
  const Case cases[] = {
      {{1, 1}, "water"},     // the first of two entries
      {{0, 2}, "building"},  // an entry without a style
      {{0, 3}, "building"}, {{3, 4}, "city:02_Edificios/x.glb"},
      {{2, 2}, "building"},  // a style that is not text
      {{4, 4}, "building"},  // no entry
  };
  for (const Case& c : cases) EXPECT_EQ(wall_style(level, c.cell), c.style) << c.cell.row;
  EXPECT_EQ(wall_style(Json::object(), {0, 0}), "building");
}

TEST(BoardGeometry, PickupColoursAndMarks) {
  struct Case {
    const char* kind;
    uint32_t color;
    const char* mark;
  };
  const Case cases[] = {
      {"fuel", 0xFF8A1F, "G"},
      {"coins", 0xFF5BA7, "★"},
      {"collectible", 0xFF5BA7, "★"},
      {"extra_run", 0x8B5CF6, "+1"},
      {"clock", 0xB8E63B, "T"},
      {"shield", 0x7CC8FF, "+"},
      {"obstacle_pass", 0xD5DBE3, "P"},
      {"multiplier", 0xFFD23F, "2x"},
      {"trap", 0xE5484D, "⚠"},
      // Oil shares the hazard red but not the trap's mark.
      {"oil", 0xE5484D, "!"},
      {"score_penalty", 0xE5484D, "!"},
      {"fuel_drain", 0xE5484D, "!"},
      {"time_penalty", 0xE5484D, "!"},
      {"move_limit", 0xE5484D, "!"},
      // Road hazards with a model but no colour row, and unknown kinds.
      {"hole", 0xFF5BA7, "!"},
      {"barricade", 0xFF5BA7, "!"},
      {"", 0xFF5BA7, "!"},
      {"Fuel", 0xFF5BA7, "!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pickup_color(c.kind), Color::from_rgb24(c.color)) << c.kind;
    EXPECT_EQ(pickup_mark(c.kind), c.mark) << c.kind;
  }
}

}  // namespace
}  // namespace velmor
