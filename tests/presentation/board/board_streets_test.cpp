/*
 * Checks what a level puts on its roads: crosswalks and signals chosen by the shape of the cell,
 * corner trees, road finishes, the pedestrian on a crosswalk and the decorative cars. Most tests
 * register the models they need with the fixture's fake source, show a small level and look up the
 * resulting nodes by name and cell. The moving parts are then driven by hand with chosen ticks or
 * times, without running frames. Figures and cars are placed from the clock value they are given,
 * so a test can jump to a moment and compute the expected position itself.
 */
#include "presentation/board/board_streets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "domain/traffic_gates.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {
namespace {

using testing::BoardFixture;

// The kit names its files relative to the pack, while the fake source is given full paths.
const std::string KIT(CityKit::PACK);
const std::string CROSSWALK = KIT + std::string(CityKit::ROAD_CROSSWALK);
const std::string SIGNAL = KIT + std::string(CityKit::ROAD_SIGNAL);

// A 3 x 3 level whose centre cell (1, 1) has the open-neighbour mask given by its walls.
Json centre_level(Json walls, Json features) {
  // Cells without a wall are open road, so the walls next to (1, 1) alone decide its mask.
  return {{"rows", 3},
          {"cols", 3},
          {"walls", std::move(walls)},
          {"road_features", std::move(features)}};
}
Json feature(const char* kind) { return {{"at", {1, 1}}, {"kind", kind}}; }

// Mask bits are 1 north, 2 east, 4 south and 8 west. Walls at (1, 0) and (1, 2) close west and
// east and leave 1 + 4 = 5; a single wall at (0, 1) closes the north and leaves 2 + 4 + 8 = 14. In
// these cases a crosswalk fits the straights 5 and 10, and a signal fits the full crossing 15.
TEST(BoardStreets, RoadFeaturesFitByMask) {
  struct Case {
    const char* name;
    Json walls;
    int mask;
    Json features;
    const char* placed;  // "", "crosswalk" or "signal"
  };
  const std::vector<Case> cases = {
      {"crosswalk on a north-south straight",
       {{1, 0}, {1, 2}},
       5,
       {feature("crosswalk")},
       "crosswalk"},
      {"crosswalk on an east-west straight",
       {{0, 1}, {2, 1}},
       10,
       {feature("crosswalk")},
       "crosswalk"},
      {"crosswalk on a corner", {{0, 1}, {1, 0}}, 6, {feature("crosswalk")}, ""},
      {"signal on a crossing", Json::array(), 15, {feature("signal")}, "signal"},
      {"signal on a T-junction", {{0, 1}}, 14, {feature("signal")}, ""},
      {"crosswalk on a crossing", Json::array(), 15, {feature("crosswalk")}, ""},
      {"the first entry that fits wins",
       Json::array(),
       15,
       {feature("crosswalk"), feature("signal"), feature("signal")},
       "signal"},
      {"an unknown kind is skipped",
       {{1, 0}, {1, 2}},
       5,
       {feature("bridge"), feature("crosswalk")},
       "crosswalk"},
  };
  for (const Case& c : cases) {
    BoardFixture b;
    b.source->add(CROSSWALK);
    b.source->add(SIGNAL);
    const Json level = centre_level(c.walls, c.features);
    std::set<GridCell> walls;
    for (const Json& w : c.walls) walls.insert(*board::cell(w));
    // Asserted before the level is shown: with another mask, the placement checks below would be
    // about a different kind of road.
    ASSERT_EQ(BoardStreets::open_mask(level, {1, 1}, walls), c.mask) << c.name;
    b.view->show_level(level);
    auto* road = dynamic_cast<VelmorRoadTile*>(b.root()->find_child("Road_1_1"));
    ASSERT_NE(road, nullptr) << c.name;
    auto* model = dynamic_cast<Node3D*>(b.root()->find_child("RoadFeature_1_1"));
    const std::string placed = c.placed;
    EXPECT_EQ(model != nullptr, !placed.empty()) << c.name;
    // The feature model takes the place of the plain tile. The tile is hidden and not removed, so
    // Road_1_1 is found in either case.
    EXPECT_EQ(road->visible(), placed.empty()) << c.name;
    Node* pedestrian = b.root()->find_child("CrosswalkPedestrian_1_1");
    EXPECT_EQ(pedestrian != nullptr, placed == "crosswalk") << c.name;
    if (!model) continue;
    EXPECT_EQ(model->child(0)->name(), placed == "crosswalk" ? "road-crosswalk" : "road-signal");
    EXPECT_FLOAT_EQ(model->position().y, 0.2675f) << c.name;
    // The crosswalk is authored on a north-south straight.
    EXPECT_FLOAT_EQ(model->rotation().y, c.mask == 10 ? float(M_PI / 2) : 0.0f) << c.name;
  }
  // Without the models every cell keeps its plain road and nothing is registered.
  BoardFixture bare;
  // The level asks for a crosswalk, but no model was added to this source, so the cell has to fall
  // back to its tile.
  bare.view->show_level(centre_level({{1, 0}, {1, 2}}, {feature("crosswalk")}));
  EXPECT_TRUE(dynamic_cast<Node3D*>(bare.root()->find_child("Road_1_1"))->visible());
  // Pedestrians are registered in this list too, so an empty list means that no walker was left
  // without its crosswalk.
  EXPECT_TRUE(bare.view->traffic().signal_lamps().empty());
}

TEST(BoardStreets, CornerTreesAndFinishes) {
  // (0, 3): 0 + 33 is a multiple of 3; (0, 1) never is.
  BoardFixture b;
  // Every decor tree is made available, so the choice among them cannot be what leaves a corner
  // empty.
  for (std::string_view tree : CityKit::DECOR_TREES) b.source->add(KIT + std::string(tree));
  // Cell (0, 3) is open to the east, south and west, which is mask 14. Its first pair of adjoining
  // open sides is south-east, hence the positive x and z offsets expected below.
  b.view->show_level({{"rows", 2}, {"cols", 5}});
  auto* tree = dynamic_cast<Node3D*>(b.root()->find_child("CornerTree_0_3"));
  ASSERT_NE(tree, nullptr);
  // Row 0 has no north neighbour: the first open pair is south-east.
  EXPECT_EQ(tree->position(), b.state().world({0, 3}) + glm::vec3(0.79f, 0.3775f, 0.79f));
  EXPECT_FLOAT_EQ(tree->scale().x, 0.22f);
  EXPECT_EQ(b.root()->find_child("CornerTree_0_1"), nullptr);

  BoardFixture biome;
  for (std::string_view t : CityKit::DECOR_TREES) biome.source->add(KIT + std::string(t));
  biome.view->show_level({{"rows", 2}, {"cols", 5}, {"biome", "vila"}});
  // The level and the trees are the same as before; the biome alone keeps the corner free.
  EXPECT_EQ(biome.root()->find_child("CornerTree_0_3"), nullptr);

  struct Case {
    const char* name;
    std::string biome;
    Json finishes;
    int mask;
    std::string finish;
  };
  const Json level_finish = Json::array(
      {Json{{"at", {1, 1}}, {"kind", "worn"}}, Json{{"at", {1, 1}}, {"kind", "without_sidewalk"}}});
  const std::vector<Case> cases = {
      {"the first entry on the cell", "", level_finish, 5, "worn"},
      {"campo lays a straight without sidewalks", "campo", Json::array(), 5, "without_sidewalk"},
      {"campo keeps an explicit finish", "campo", level_finish, 5, "worn"},
      {"campo has no bare dead end", "campo", Json::array(), 1, ""},
      {"another biome keeps sidewalks", "neve", Json::array(), 5, ""},
  };
  // The finish is worked out from the level's entries, the mask and the biome, so no board is
  // needed. An explicit entry on the cell beats the biome's rule, and the first of two entries
  // beats the second. Only a cell without an entry gets campo's default: mask 5 gives
  // without_sidewalk, while the dead end with mask 1 gives an empty finish.
  for (const Case& c : cases) {
    const Json level = {{"road_finishes", c.finishes}};
    EXPECT_EQ(BoardStreets::road_finish(level, {1, 1}, c.mask, c.biome), c.finish) << c.name;
  }
}

TEST(BoardStreets, ACrosswalkPedestrianWalksOnTheGateClockAndWaitsForTraffic) {
  BoardFixture b;
  b.source->add(CROSSWALK);
  b.view->show_level(centre_level({{1, 0}, {1, 2}}, {feature("crosswalk")}));
  ASSERT_EQ(b.view->traffic().signal_lamps().size(), 1u);
  // The list holds variants, and std::get throws if the entry is not a walker. This is a copy, but
  // its handles refer to the nodes in the tree, so animating it moves the figure on the board.
  CrosswalkWalker walker = std::get<CrosswalkWalker>(b.view->traffic().signal_lamps()[0]);
  EXPECT_EQ(walker.axis, (GridCell{0, 1})) << "east across a north-south straight";
  Node3D* figure = walker.crosswalk.get();
  ASSERT_NE(figure, nullptr);
  EXPECT_FLOAT_EQ(figure->scale().x, 0.6f);

  // A tick in the middle of a walk.
  int64_t walking_tick = -1;
  // Finds the first tick at which the pedestrian is crossing and was already crossing 4 ticks
  // before, so the walk is under way and not just beginning. If there is none in 400 ticks, -1
  // remains and the assert below ends the test.
  for (int64_t t = 0; t < 400 && walking_tick < 0; ++t) {
    if (TrafficGates::pedestrian_crossing_at({1, 1}, t) &&
        TrafficGates::pedestrian_crossing_at({1, 1}, t - 4)) {
      walking_tick = t;
    }
  }
  ASSERT_GE(walking_tick, 0);
  const glm::vec3 centre = b.state().world({1, 1});
  // The walk's axis is one column east, so progress across the road shows in x alone.
  auto along = [&] { return figure->position().x - centre.x; };

  b.view->streets().animate_crosswalk(walker, {}, walking_tick, 0.5);
  const double p = TrafficGates::pedestrian_position_at({1, 1}, walking_tick, 0.5);
  // The position p goes from 0 at one kerb to 1 at the other, and the formula spreads it over the
  // road: 0 gives -0.84, 0.5 gives the middle and 1 gives 0.84.
  EXPECT_NEAR(along(), -0.84 + 1.68 * p, 1e-5);
  EXPECT_NEAR(figure->position().y, 0.3625 + 0.025, 1e-5);
  // Kept for the last check, where the same moment must give the same stride again.
  const float walking_stride = walker.stride.get()->position().y;

  // A vehicle on the crossing: back at the kerb the walk started from, legs still.
  TrafficVehicleState on_crossing;
  on_crossing.active = true;
  on_crossing.cell = {1, 1};
  b.view->streets().animate_crosswalk(walker, {on_crossing}, walking_tick, 0.5);
  // One WALK_TICKS earlier the figure was at the kerb it set out from. Rounding makes that 0 or 1,
  // so the held figure is expected at -0.84 or 0.84 and nowhere in between.
  const double kerb = std::round(
      TrafficGates::pedestrian_position_at({1, 1}, walking_tick - TrafficGates::WALK_TICKS));
  EXPECT_NEAR(along(), -0.84 + 1.68 * kerb, 1e-5);
  EXPECT_FLOAT_EQ(walker.stride.get()->position().y, 0.0f);
  EXPECT_FLOAT_EQ(walker.legs[0].get()->rotation().x, 0.0f);
  // A vehicle elsewhere or an inactive one does not stop the walk.
  TrafficVehicleState elsewhere = on_crossing;
  elsewhere.cell = {0, 1};
  TrafficVehicleState parked = on_crossing;
  parked.active = false;
  // The figure is back at p at once, although the call before held it at the kerb. Its place comes
  // from the tick and not from steps added up, so nothing of the wait carries over.
  b.view->streets().animate_crosswalk(walker, {elsewhere, parked}, walking_tick, 0.5);
  EXPECT_NEAR(along(), -0.84 + 1.68 * p, 1e-5);
  EXPECT_FLOAT_EQ(walker.stride.get()->position().y, walking_stride);
}

TEST(BoardStreets, AmbientCarsLapTheirLoopOnTheVisualClock) {
  // A ten-cell loop around a 2 x 5 block of roads.
  std::vector<GridCell> loop = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
  Json route = Json::array();
  for (GridCell c : loop) route.push_back({c.row, c.col});
  // With phase 0 the car starts at the first cell either way round. Going backwards, its next cell
  // is the last in the list, (1, 0).
  for (int direction : {1, -1}) {
    BoardFixture b;
    b.view->show_level({{"rows", 2},
                        {"cols", 5},
                        {"decorative_traffic",
                         {Json{{"route", route},
                               {"kind", "sedan"},
                               {"speed", 0.42},
                               {"phase", 0.0},
                               {"direction", direction}}}}});
    const auto& cars = b.view->streets().ambient_traffic();
    ASSERT_EQ(cars.size(), 1u) << testing::describe_tree(b.root());
    Node3D* car = cars[0].vehicle.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "AmbientTraffic_0");
    EXPECT_DOUBLE_EQ(cars[0].speed, 0.42);
    // A lap of ten cells takes 10 / 0.42 s; half a cell in, the car is between the first two
    // cells of its way round.
    const double lap = 10.0 / 0.42;
    b.view->streets().update_ambient_traffic(0.0);
    const glm::vec3 start = car->position();
    // The argument is a point in time and not a step. The calls can therefore leap a full lap
    // ahead, about 23.8 s, and then go back to 1.19 s for the check half a cell in.
    b.view->streets().update_ambient_traffic(lap);
    EXPECT_NEAR(glm::length(car->position() - start), 0.0f, 1e-3) << direction;
    b.view->streets().update_ambient_traffic(0.5 / 0.42);
    const GridCell next = direction > 0 ? loop[1] : loop.back();
    const glm::vec3 between = (b.state().world(loop[0]) + b.state().world(next)) * 0.5f;
    // In its lane (0.24 off the middle, a little more on the corner's curve).
    EXPECT_LT(std::hypot(car->position().x - between.x, car->position().z - between.z), 0.35f)
        << direction;
  }
}

TEST(BoardStreets, AnAmbientCarWaitsBehindTheVanAndNeverDrivesThroughIt) {
  std::vector<GridCell> loop = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
  Json route = Json::array();
  for (GridCell c : loop) route.push_back({c.row, c.col});
  BoardFixture b;
  b.view->show_level({{"rows", 2},
                      {"cols", 5},
                      {"start", {1, 2}},
                      {"decorative_traffic",
                       {Json{{"route", route},
                             {"kind", "sedan"},
                             {"speed", 0.42},
                             {"phase", 0.0},
                             {"direction", 1}}}}});
  Node3D* car = b.view->streets().ambient_traffic().at(0).vehicle.get();
  Node3D* van = b.state().player.get();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(van, nullptr);
  // Measured on the ground plane only, so a difference in height between car and van does not
  // count as clearance.
  const auto apart = [&] {
    return std::hypot(car->position().x - van->position().x, car->position().z - van->position().z);
  };
  // The van parked two cells down the car's way: the car comes up behind it and waits.
  van->set_position(b.state().world(loop[2]) + glm::vec3(0.0f, 0.38f, 0.0f));
  float nearest = 1e9f;
  double t = 0.0;
  // In twelve seconds at 0.42 cells a second a free car would cover about five cells, well past
  // the van two cells ahead. If it is to keep its distance throughout, it has to stop on the way.
  for (; t < 12.0; t += 1.0 / 30.0) {
    b.view->streets().update_ambient_traffic(t);
    nearest = std::min(nearest, apart());
    EXPECT_TRUE(car->visible()) << t;
  }
  EXPECT_GE(nearest, BoardStreets::KEEP_CLEAR - 1e-3f);
  // The upper bound rules out a car that never set off or that stopped far short of the van.
  EXPECT_LT(nearest, BoardStreets::KEEP_CLEAR + 0.3f) << "it came up close and waited";
  // The van drives off: the car goes on round.
  van->set_position(b.state().world({1, 4}) + glm::vec3(0.0f, 0.38f, 0.0f));
  const glm::vec3 waiting = car->position();
  // The time runs on from the end of the wait, so the only thing that has changed for the car is
  // the van's place.
  for (int i = 0; i < 30; ++i, t += 1.0 / 30.0) b.view->streets().update_ambient_traffic(t);
  EXPECT_GT(glm::length(car->position() - waiting), 0.2f);
  // The van comes down onto the car: it is not drawn through the van.
  van->set_position(car->position());
  b.view->streets().update_ambient_traffic(t + 1.0 / 30.0);
  EXPECT_FALSE(car->visible());
}

}  // namespace
}  // namespace velmor
