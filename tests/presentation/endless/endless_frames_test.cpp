// The endless strip's arithmetic: the two orientations' conversions, the turned road masks, the
// camera's size and target row, the ground span and the picking of a cell at the cell edges.
#include "presentation/endless/endless_frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmor {
namespace {

using F = EndlessFrames;

TEST(EndlessFrames, ScreenAndRunStepsConvertBothWaysInEachOrientation) {
  struct Case {
    bool horizontal;
    glm::ivec2 screen;
    EndlessCell run;
  };
  const Case cases[] = {
      // Portrait: forward (row + 1) is up the screen and lane 0 lies at the right edge.
      {false, {0, -1}, {0, 1}},
      {false, {0, 1}, {0, -1}},
      {false, {1, 0}, {-1, 0}},
      {false, {-1, 0}, {1, 0}},
      // Landscape: forward is to the right and lane 0 lies at the bottom edge.
      {true, {1, 0}, {0, 1}},
      {true, {-1, 0}, {0, -1}},
      {true, {0, 1}, {-1, 0}},
      {true, {0, -1}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.horizontal ? "landscape " : "portrait ") << c.screen.x << "," << c.screen.y);
    EXPECT_EQ(F::to_canonical(c.screen, c.horizontal), c.run);
    EXPECT_EQ(F::from_canonical(c.run, c.horizontal), c.screen);
  }
}

TEST(EndlessFrames, WorldPointsFollowTheOrientationAndTheRenderOrigin) {
  // Portrait: x = 2 (2 - lane), z = -2 (row - origin); landscape: x = 2 (row - origin),
  // z = 2 (2 - lane).
  EXPECT_EQ(F::world_point({0.0, 3.0}, 0, false), glm::dvec3(4.0, 0.0, -6.0));
  EXPECT_EQ(F::world_point({4.0, 11.0}, 8, false), glm::dvec3(-4.0, 0.0, -6.0));
  EXPECT_EQ(F::world_point({0.0, 3.0}, 0, true), glm::dvec3(6.0, 0.0, 4.0));
  EXPECT_EQ(F::world_point({2.5, 9.5}, 8, true), glm::dvec3(3.0, 0.0, -1.0));
  EXPECT_EQ(F::render_origin(0), 0);
  EXPECT_EQ(F::render_origin(1), 0);
  EXPECT_EQ(F::render_origin(2), 8);
  EXPECT_EQ(F::render_origin(5), 32);
}

TEST(EndlessFrames, RoadMasksTurnHalfATurnForTheRoadTile) {
  struct Case {
    int run_mask;
    int tile_mask;
  };
  // Back 1 <-> forward 4, lane + 1 2 <-> lane - 1 8.
  const Case cases[] = {{0, 0}, {1, 4}, {2, 8},   {3, 12}, {4, 1},
                        {5, 5}, {8, 2}, {10, 10}, {15, 15}};
  for (const Case& c : cases) EXPECT_EQ(F::turned_mask(c.run_mask), c.tile_mask) << c.run_mask;
  for (int m = 0; m < 16; ++m) EXPECT_EQ(F::turned_mask(F::turned_mask(m)), m);
  for (int m : {10, 11, 14, 15}) EXPECT_TRUE(F::barricade_turned(m)) << m;
  for (int m : {5, 1, 4, 2, 8, 3, 6}) EXPECT_FALSE(F::barricade_turned(m)) << m;
}

TEST(EndlessFrames, CameraSizeAndAspectFollowTheView) {
  struct Case {
    double w, h;
    bool horizontal;
    double size;
  };
  const Case cases[] = {
      {1280, 800, true, 15.0},  // 24 / 1.6
      {2560, 800, true, 12.4},  // a wide strip keeps at least 12.4 high
      {400, 800, false, 23.2},  // 11.6 / 0.5
      {800, 400, false, 19.5},  // never below 19.5 in portrait
      {100, 0, true, 12.4},     // no height counts as one pixel: a = 100
      {1, 1000, false, 116.0},  // the aspect never falls below 0.1
  };
  for (const Case& c : cases) {
    const double a = F::aspect(c.w, c.h);
    EXPECT_NEAR(F::camera_size(a, c.horizontal), c.size, 1e-9) << c.w << "x" << c.h;
  }
  EXPECT_DOUBLE_EQ(F::aspect(100, 0), 100.0);
  EXPECT_DOUBLE_EQ(F::aspect(1, 1000), 0.1);
}

TEST(EndlessFrames, TargetRowLooksAheadButNotPastTheBuiltRows) {
  const double a = 1.6;
  const double size = F::camera_size(a, true);
  const double f = F::visible_half_rows(size, a, true);
  EXPECT_DOUBLE_EQ(f, 15.0 * 1.6 / 4.0);
  // At the start the camera looks at row 3.5.
  EXPECT_DOUBLE_EQ(F::target_row(0.0, 15.0, size, a, true, false), 3.5);
  // Further on it leads the van by 3.3 rows (2.25 under a floating pad)...
  EXPECT_DOUBLE_EQ(F::target_row(6.0, 23.0, size, a, true, false), 9.3);
  EXPECT_DOUBLE_EQ(F::target_row(6.0, 23.0, size, a, true, true), 8.25);
  // ... unless its far edge would pass half a row beyond the last built row...
  EXPECT_DOUBLE_EQ(F::target_row(7.0, 15.0, size, a, true, false), 15.5 - f);
  // ... and never looks behind the van, even over unbuilt ground.
  EXPECT_DOUBLE_EQ(F::target_row(14.0, 15.0, size, a, true, false), 14.0);
  // Portrait stretches the ground by |offset| / 20.
  const double portrait = F::camera_size(0.5, false);
  EXPECT_NEAR(F::visible_half_rows(portrait, 0.5, false), portrait * std::sqrt(481.0) / 20.0 / 4.0,
              1e-12);
}

TEST(EndlessFrames, GroundSpanCoversTheViewAroundTheVan) {
  F::Span start = F::ground_span(0.0, 15.0, 1.6, true);
  EXPECT_DOUBLE_EQ(start.start, -0.5);
  EXPECT_DOUBLE_EQ(start.finish, 22.0);
  F::Span far = F::ground_span(100.0, 15.0, 4.0, true);  // 15 * 4 / 2 + 2 = 32 rows
  EXPECT_DOUBLE_EQ(far.start, 68.0);
  EXPECT_DOUBLE_EQ(far.finish, 132.0);
  F::Span portrait = F::ground_span(100.0, 23.2, 0.5, false);  // the aspect plays no part
  EXPECT_DOUBLE_EQ(portrait.finish, 122.0);
}

TEST(EndlessFrames, PickingRoundsHalvesAwayFromZeroAtTheCellEdges) {
  struct Case {
    bool horizontal;
    glm::dvec3 point;
    int64_t origin;
    EndlessCell cell;
  };
  const Case cases[] = {
      // Portrait: lane from x, row from -z. Lane 2's centre is x = 0; its edges x = +-1.
      {false, {0.0, 0.409, 0.0}, 0, {2, 0}},
      {false, {0.99, 0.409, 0.0}, 0, {2, 0}},
      {false, {1.0, 0.409, 0.0}, 0, {2, 0}},    // 1.5 -> 2
      {false, {1.01, 0.409, 0.0}, 0, {1, 0}},   // 1.495 -> 1
      {false, {-1.0, 0.409, 0.0}, 0, {3, 0}},   // 2.5 -> 3
      {false, {0.0, 0.409, -1.0}, 0, {2, 1}},   // row 0.5 -> 1
      {false, {0.0, 0.409, 0.99}, 0, {2, 0}},   // row -0.495 -> 0
      {false, {0.0, 0.409, 1.0}, 0, {2, -1}},   // row -0.5 -> -1
      {false, {0.0, 0.409, -3.0}, 8, {2, 10}},  // the origin is added back
      // Landscape: lane from z, row from x.
      {true, {2.0, 0.409, 4.0}, 0, {0, 1}},
      {true, {3.0, 0.409, -4.0}, 16, {4, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.z);
    EXPECT_EQ(F::cell_at_world(c.point, c.origin, c.horizontal), c.cell);
  }
}

TEST(EndlessFrames, PropsStandOnHalfTheBareCellsTreesAndHousesInTurn) {
  int props = 0, trees = 0;
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 0; row < 8; ++row) {
      if (!F::prop_at(lane, row, 3)) continue;
      ++props;
      if (F::tree_at(lane, row, 3)) ++trees;
    }
  EXPECT_EQ(props, 20);
  EXPECT_GT(trees, 0);
  EXPECT_LT(trees, props);
  EXPECT_TRUE(F::prop_at(0, 0, 0));   // 0 mod 4
  EXPECT_FALSE(F::prop_at(0, 2, 0));  // 2 mod 4
  EXPECT_TRUE(F::tree_at(1, 1, 0));
  EXPECT_FALSE(F::tree_at(1, 0, 0));
}

}  // namespace
}  // namespace velmor
