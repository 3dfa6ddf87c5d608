/*
 * Checks the patrolling car of an endless block in two parts: where it is and what it touches at a
 * given time, and where it is placed among a block's routes. The motion tests build patrols by
 * hand, so each expected point follows from two cells and an offset. The placement test chains
 * generated blocks and hands each block's routes and features on to the traffic code; bonus_route
 * supplies one of the routes the car has to keep off.
 */
#include "domain/endless/endless_traffic.h"

#include <gtest/gtest.h>

#include "domain/endless/endless_features.h"
#include "domain/endless/endless_generator.h"

namespace velmor {
namespace {

using T = EndlessTraffic;

EndlessPatrol patrol(EndlessCell a, EndlessCell b, double offset = 0.0) {
  return {true, a, b, offset};
}

TEST(EndlessTrafficTest, CarShuttlesAndParksOnOneSide) {
  const EndlessPatrol forward = patrol({1, 3}, {1, 4});
  struct Case {
    double at;
    double lane;
    double row;
    bool parked;
  };
  // One cycle lasts 6.3 s, 3.15 s each way. From the curb at lane 0.54 (1 - 0.46) the car is on
  // the centre line at row 3 by 1.56 s, at row 4 by 2.79 s and parked again by 3.15 s. The way
  // back repeats this, so 4.71 is 3.15 + 1.56.
  const Case cases[] = {
      {0.0, 0.54, 3.0, true},  {1.0, 0.54, 3.0, true},  {1.56, 1.0, 3.0, false},
      {2.79, 1.0, 4.0, false}, {3.15, 0.54, 4.0, true}, {4.3, 0.54, 4.0, true},
      {4.71, 1.0, 4.0, false}, {6.3, 0.54, 3.0, true},
  };
  for (const auto& c : cases) {
    EndlessPoint p = T::position_at(forward, c.at);
    EXPECT_NEAR(p.lane, c.lane, 1e-9) << c.at;
    EXPECT_NEAR(p.row, c.row, 1e-9) << c.at;
    EXPECT_EQ(T::is_parked(forward, c.at), c.parked) << c.at;
  }
  EXPECT_NEAR(T::position_at(forward, 2.175).row, 3.5, 1e-9);  // halfway along the centre line
  EXPECT_NEAR(T::phase(forward, 3.15), 1.0, 1e-12);
  // Negative time wraps into the cycle: -0.63 s is 5.67 s, and 5.67 / 3.15 = 1.8.
  EXPECT_NEAR(T::phase(forward, -0.63), 1.8, 1e-12);

  // A sideways trip parks 0.46 rows forward of each cell.
  const EndlessPatrol across = patrol({1, 3}, {2, 3});
  EXPECT_NEAR(T::position_at(across, 0.5).row, 3.46, 1e-9);
  EXPECT_NEAR(T::position_at(across, 3.5).lane, 2.0, 1e-9);
  EXPECT_NEAR(T::position_at(across, 3.5).row, 3.46, 1e-9);

  // The offset shifts the clock.
  EXPECT_NEAR(T::position_at(patrol({1, 3}, {1, 4}, 1.56), 0.0).lane, 1.0, 1e-9);
}

TEST(EndlessTrafficTest, ContactNeedsAStepOnTheCarsCells) {
  const EndlessPatrol car = patrol({1, 3}, {1, 4});
  // Block 2: the car's world cells are (1, 19) and (1, 20). It is on (1, 19) at 1.6 s.
  EXPECT_TRUE(T::hits(car, 2, {1, 18}, {1, 19}, 1.6, 0.22));
  EXPECT_FALSE(T::hits(car, 1, {1, 18}, {1, 19}, 1.6, 0.22));  // wrong block
  EXPECT_FALSE(T::hits(car, 2, {1, 18}, {1, 19}, 0.5, 0.22));  // parked at the curb
  // Passing right beside it without touching its cells never counts.
  EXPECT_FALSE(T::hits(car, 2, {0, 18}, {0, 19}, 1.6, 0.22));
  EXPECT_FALSE(T::hits({}, 2, {1, 18}, {1, 19}, 1.6, 0.22));
}

TEST(EndlessTrafficTest, PlacementAvoidsProtectedCells) {
  int placed = 0;
  for (int64_t seed = 100000; seed < 100300; ++seed) {
    int lane = 2;
    std::string previous;
    for (int64_t index = 0; index <= 14; ++index) {
      EndlessBlock block = EndlessGenerator::build_practice(seed, index, lane, previous);
      EndlessFeatureMap features = EndlessFeatures::place(seed, index, block.routes, 14);
      EndlessPatrol car = T::place(seed, index, block.routes, features, 14);
      // Both must move on before the continue below, since the next block is built from this one's
      // exit lane and id.
      lane = block.exit.lane;
      previous = block.id;
      if (index < T::AFTER_CHECKPOINTS || block.routes.size() < 3) {
        EXPECT_FALSE(car.present) << seed << " " << index;
        continue;
      }
      if (!car.present) continue;
      ++placed;
      EndlessCell d = car.b - car.a;
      EXPECT_EQ(std::abs(d.lane) + std::abs(d.row), 1);
      EndlessRoute bonus = T::bonus_route(block.routes, features, 14);
      for (const EndlessCell& c : {car.a, car.b}) {
        EXPECT_EQ(features.count(c), 0u);
        EXPECT_EQ(std::count(block.routes[0].begin(), block.routes[0].end(), c), 0);
        EXPECT_EQ(std::count(bonus.begin(), bonus.end(), c), 0);
      }
      bool on_a_route = false;
      for (const auto& route : block.routes) {
        // Written as k + 1 because size() - 1 would wrap to a huge value for an empty route.
        for (size_t k = 0; k + 1 < route.size(); ++k) {
          on_a_route = on_a_route || (route[k] == car.a && route[k + 1] == car.b);
        }
      }
      EXPECT_TRUE(on_a_route);
      const uint32_t roll = EndlessGenerator::roll({seed, index}, "traffic");
      // The offset is one of 100 steps from 0 to 6.237 s, so it stays under the 6.3 s cycle; a
      // remainder of 50 gives 3.15 s.
      EXPECT_DOUBLE_EQ(car.offset, ((roll >> 8) % 100) * 0.063);
    }
  }
  // Without this the test would pass even if no car were ever placed.
  EXPECT_GT(placed, 100);
}

TEST(EndlessTrafficTest, BonusRouteIsTheShortestWithAParcel) {
  std::vector<EndlessRoute> routes = {
      {{2, 0}, {2, 1}},
      {{2, 0}, {3, 0}, {3, 1}, {2, 1}},
      {{2, 0}, {1, 0}, {1, 1}, {2, 1}},
      {{2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}, {2, 1}},
  };
  EndlessFeatureMap features = {{{4, 1}, "parcel"}, {{1, 1}, "parcel"}};
  // routes[1] is as short as routes[2] but has no parcel, and routes[3] reaches one at (4, 1) with
  // two cells more.
  EXPECT_EQ(T::bonus_route(routes, features, 14), routes[2]);
  EXPECT_EQ(T::bonus_route(routes, features, 3), EndlessRoute{});
  EXPECT_EQ(T::bonus_route(routes, {}, 14), EndlessRoute{});
}

}  // namespace
}  // namespace velmor
