#include "presentation/board/board_level_build.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/board_occluders.h"
#include "scenes/pickups/pickup_token.h"

namespace velmor {
namespace {

using testing::BoardFixture;
using testing::count_named;
using testing::describe_tree;
using testing::packaged_levels;

const std::string KIT(CityKit::PACK);

std::vector<std::string> child_names(const Node* node) {
  std::vector<std::string> names;
  for (size_t i = 0; i < node->child_count(); ++i) names.push_back(node->child(i)->name());
  return names;
}

// The first line where two tree descriptions part, for a readable failure.
std::string first_difference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  while (true) {
    const bool more_a = bool(std::getline(x, la)), more_b = bool(std::getline(y, lb));
    if (!more_a && !more_b) return "";
    if (la != lb || more_a != more_b) return "at once: " + la + "\nspread:  " + lb;
  }
}

// Pickup tokens float and turn by themselves once frames run.
bool tokens_sealed(const Node* node) { return dynamic_cast<const VelmorPickupToken*>(node); }

// Builds a level incrementally on a microsecond clock that moves `step` per reading.
std::string build_incrementally(BoardFixture& b, const Json& level, int64_t step, int* frames) {
  int64_t now = 0;
  b.view->level_build().set_microsecond_clock([&now, step] { return now += step; });
  // The board's own animation (pulsing markers, the van's bob) is no part of the build.
  b.view->set_processing(false);
  auto answer = b.start(b.view->show_level_incremental(level));
  *frames = b.frames_until(answer);
  b.view->set_processing(true);
  EXPECT_EQ(*answer, std::optional<bool>(true)) << json::get_text(level, "id");
  return describe_tree(b.root(), tokens_sealed);
}

TEST(BoardLevelBuild, EveryPackagedMapBuildsAtOnceAndIncrementallyToTheSameTree) {
  const std::vector<Json> levels = packaged_levels();
  ASSERT_GE(levels.size(), 20u);
  BoardFixture at_once(true), spread(true);
  for (const Json& level : levels) {
    const std::string id = json::get_text(level, "id");
    at_once.view->show_level(level);
    const std::string once = describe_tree(at_once.root(), tokens_sealed);
    int frames = 0;
    // 1.2 ms a reading: a few cells per slice, so the build crosses many frame boundaries.
    const std::string spread_tree = build_incrementally(spread, level, 1200, &frames);
    EXPECT_EQ(first_difference(once, spread_tree), "") << id;
    // Four cells in the first slice, five in each later one (the cell after a wait is built
    // before the clock is read again): ceil((cells - 4) / 5) = cells / 5 waits among the cells;
    // the merging of the still geometry takes its own frames after the traffic.
    const int cells = board::level_rows(level) * board::level_cols(level);
    EXPECT_GT(frames, 5 + cells / 5) << id;

    // The names the other concerns look up.
    Node3D* root = at_once.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Board");
    EXPECT_TRUE(root->visible());
    for (const char* name :
         {"DioramaGround", "PlanningGrid", "MarkerA", "PlayerVan", "TargetCompassArrow"}) {
      EXPECT_NE(root->find_child(name), nullptr) << id << " " << name;
    }
    const bool display_base = json::get_text(level, "theme") == "city" || level.contains("biome");
    for (const char* name : {"CityStoneTrim", "CityDioramaPlinth", "CityDioramaFloor"}) {
      EXPECT_EQ(root->find_child(name) != nullptr, display_base) << id << " " << name;
    }
    const size_t route = json::get_array(level, "route").size();
    EXPECT_EQ(size_t(count_named(root, "SuggestedRouteGuide")), route > 0 ? route - 1 : 0) << id;
    EXPECT_EQ(at_once.state().traffic_nodes.size(), json::get_array(level, "traffic").size()) << id;
    EXPECT_EQ(at_once.state().player.get(), root->find_child("PlayerVan"));
    // The scenery stays out of the merged meshes: the chase view hides a piece that stands
    // before the van, which a piece drawn by its batch would ignore.
    int scenery = 0;
    for (size_t i = 0; i < root->child_count(); ++i) {
      Node* piece = root->child(i);
      if (!BoardOccluders::is_scenery(piece->name())) continue;
      ++scenery;
      std::vector<Node*> stack{piece};
      while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* mesh = dynamic_cast<MeshInstance3D*>(n)) {
          EXPECT_TRUE(mesh->visible()) << id << " " << piece->name() << " " << mesh->name();
        }
        for (size_t k = 0; k < n->child_count(); ++k) stack.push_back(n->child(k));
      }
    }
    EXPECT_GT(scenery, 0) << id;
  }
}

TEST(BoardLevelBuild, TheBudgetIsTestedBetweenCellsAndTheBuildWaitsWhereTheOrderSays) {
  const Json level = {{"id", "slices"}, {"rows", 2}, {"cols", 3}, {"walls", {{0, 1}}}};
  struct Case {
    int64_t step;  // microseconds per clock reading
    int frames;
  };
  // One frame before the build, one after the grid, one after the guides, one after traffic;
  // a clock that jumps a whole budget per reading adds one per cell (six). (A touch web page
  // merges no still geometry, so no frames follow the traffic.)
  for (const Case& c : {Case{0, 4}, Case{4999, 4 + 3}, Case{5000, 4 + 6}}) {
    BoardFixture b;
    b.view->set_web_page(std::make_shared<testing::FakePage>(true, true));
    int frames = 0;
    build_incrementally(b, level, c.step, &frames);
    EXPECT_EQ(frames, c.frames) << c.step;
  }
}

TEST(BoardLevelBuild, MarkerLabelsAndDefaultEndpoints) {
  struct Case {
    const char* name;
    Json level;
    std::vector<std::pair<std::string, GridCell>> markers;
  };
  const std::vector<Case> cases = {
      {"nothing given: bottom middle to top middle",
       Json{{"rows", 5}, {"cols", 5}},
       {{"MarkerA", {4, 2}}, {"MarkerB", {0, 2}}}},
      {"even width", Json{{"rows", 3}, {"cols", 6}}, {{"MarkerA", {2, 3}}, {"MarkerB", {0, 3}}}},
      {"route ends",
       Json{{"route", {{1, 1}, {1, 2}, {2, 2}}}},
       {{"MarkerA", {1, 1}}, {"MarkerB", {2, 2}}}},
      {"start and goal win over the route",
       Json{{"start", {0, 0}}, {"goal", {4, 4}}, {"route", {{1, 1}, {1, 2}}}},
       {{"MarkerA", {0, 0}}, {"MarkerB", {4, 4}}}},
      {"one stop",
       Json{{"start", {0, 0}}, {"goal", {4, 4}}, {"checkpoints", {{2, 2}}}},
       {{"MarkerA", {0, 0}}, {"MarkerB", {2, 2}}, {"MarkerC", {4, 4}}}},
      // Every stop takes the next letter, as the HUD's legs name them (A → B, B → C, C → D).
      {"two stops, records and plain cells",
       Json{{"start", {0, 0}},
            {"goal", {4, 4}},
            {"checkpoints", {Json{{"at", {1, 3}}}, Json::array({3, 1})}}},
       {{"MarkerA", {0, 0}}, {"MarkerB", {1, 3}}, {"MarkerC", {3, 1}}, {"MarkerD", {4, 4}}}},
  };
  for (const Case& c : cases) {
    BoardFixture b;
    b.view->show_level(c.level);
    std::vector<std::string> names;
    for (const EndpointBeacon& beacon : b.state().endpoint_beacons) {
      names.push_back("Marker" + beacon.label);
    }
    ASSERT_EQ(names.size(), c.markers.size()) << c.name;
    for (size_t i = 0; i < c.markers.size(); ++i) {
      const EndpointBeacon& beacon = b.state().endpoint_beacons[i];
      EXPECT_EQ(names[i], c.markers[i].first) << c.name;
      EXPECT_EQ(beacon.cell, c.markers[i].second) << c.name << " " << names[i];
      EXPECT_EQ(beacon.root.get()->name(), names[i]);
      EXPECT_EQ(beacon.root.get()->position(), b.state().world(c.markers[i].second));
      // The start has no beam; the badge and pad share one material.
      EXPECT_EQ(bool(beacon.beam), beacon.kind != "start") << c.name;
      auto* disc = dynamic_cast<MeshInstance3D*>(beacon.root.get()->find_child("BadgeDisc"));
      ASSERT_NE(disc, nullptr);
      EXPECT_EQ(disc->material_override, beacon.pad_mat);
      auto* label = dynamic_cast<ui::Label3D*>(beacon.root.get()->find_child("BadgeLabel"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), beacon.label);
    }
  }
}

TEST(BoardLevelBuild, MarkerModelsReplaceThePadRingPostsAndBanner) {
  for (bool with_models : {false, true}) {
    BoardFixture b;
    if (with_models) {
      for (const char* kind : {"start", "goal"}) {
        b.source->add(BoardMarkers::endpoint_model_path(kind));
      }
    }
    b.view->show_level({{"start", {0, 0}}, {"goal", {4, 4}}});
    Node* goal = b.root()->find_child("MarkerB");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->find_child("CityMarker") != nullptr, with_models);
    auto* pad = dynamic_cast<Node3D*>(goal->find_child("MarkerPad"));
    auto* ring = dynamic_cast<Node3D*>(goal->find_child("MarkerRing"));
    ASSERT_TRUE(pad && ring);
    EXPECT_EQ(pad->visible(), !with_models);
    EXPECT_EQ(ring->visible(), !with_models);
    EXPECT_EQ(count_named(goal, "GoalPost"), with_models ? 0 : 2);
    EXPECT_EQ(goal->find_child("GoalBanner_3") != nullptr, !with_models);
  }
}

TEST(BoardLevelBuild, RouteGuidesBranchesAndPickups) {
  BoardFixture b;
  const std::string shield = KIT + std::string(CityKit::item_model("shield"));
  b.source->add(shield);
  b.view->show_level(
      {{"route", {{4, 0}, {3, 0}, {3, 1}, {3, 2}}},
       {"branches", {Json{{"path", {{3, 2}, {2, 2}, {1, 2}}}}}},
       {"pickups",
        {Json{{"kind", "trap"}, {"at", {1, 1}}}, Json{{"kind", "shield"}, {"at", {2, 3}}},
         Json{{"kind", "coins"}, {"at", {0, 4}}}}}});
  EXPECT_EQ(b.state().route_nodes.size(), 3u);
  EXPECT_EQ(count_named(b.root(), "SuggestedRouteGuide"), 3);
  EXPECT_EQ(count_named(b.root(), "OptionalBranch"), 2);
  EXPECT_EQ(b.state().branch_nodes.size(), 2u);
  for (const auto& guide : b.state().route_nodes) {
    EXPECT_EQ(count_named(guide.get(), "RoutePulse"), 4);
    EXPECT_EQ(child_names(guide.get()).back(), "RouteArrowRight");
  }
  // A hazard without a model row gets a token at 0.45 and a pad; a kind with a model row stands
  // at 0.3625 whether or not the model loaded (the coins model is missing here).
  struct Expect {
    int index;
    const char* name;
    float lift;
    bool pad;
  };
  for (const Expect& e :
       {Expect{0, "Pickup_0_trap", 0.45f, true}, Expect{1, "Pickup_1_shield", 0.3625f, false},
        Expect{2, "Pickup_2_coins", 0.3625f, false}}) {
    Node3D* node = b.state().pickup_nodes.at(e.index).get();
    ASSERT_NE(node, nullptr) << e.name;
    EXPECT_EQ(node->name(), e.name);
    const GridCell at =
        board::cell(json::get_array(b.state().level, "pickups")[e.index]["at"]).value();
    EXPECT_FLOAT_EQ(node->position().y - b.state().world(at).y, e.lift) << e.name;
    EXPECT_EQ(b.root()->find_child("HazardPad_" + std::to_string(e.index)) != nullptr, e.pad);
    for (const char* child : {"PickupGlow_", "PickupHalo_", "PickupMark_"}) {
      EXPECT_NE(node->find_child(child + std::to_string(e.index)), nullptr) << e.name;
    }
    // The mark reads through a building standing in front of the pickup.
    auto* mark =
        dynamic_cast<ui::Label3D*>(node->find_child("PickupMark_" + std::to_string(e.index)));
    ASSERT_NE(mark, nullptr) << e.name;
    EXPECT_TRUE(mark->no_depth_test) << e.name;
    // So does a faint copy of its ring, which marks the pickup's place.
    auto* through = dynamic_cast<MeshInstance3D*>(
        node->find_child("PickupHaloThrough_" + std::to_string(e.index)));
    ASSERT_NE(through, nullptr) << e.name;
    auto* material = dynamic_cast<StandardMaterial*>(through->material_override.get());
    ASSERT_NE(material, nullptr) << e.name;
    EXPECT_TRUE(material->no_depth_test) << e.name;
    EXPECT_TRUE(material->is_transparent()) << e.name;
    EXPECT_FALSE(through->cast_shadow) << e.name;
  }
  EXPECT_EQ(dynamic_cast<VelmorPickupToken*>(b.state().pickup_nodes.at(1).get()), nullptr)
      << "the kit model";
  EXPECT_NE(dynamic_cast<VelmorPickupToken*>(b.state().pickup_nodes.at(2).get()), nullptr)
      << "the token standing in for the missing coins";
}

TEST(BoardLevelBuild, PrewarmNamesTheFirstTenKitModelsInCandidateOrder) {
  // Van and markers, one checkpoint, traffic (a type without a model counts as a car), pickups
  // (a kind without a model adds nothing), then the wall styles anchored on walls.
  Json level = {{"id", "warm"},
                {"checkpoints", {{1, 1}}},
                {"traffic", {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{2, 0}, {2, 1}}}},
                {"traffic_types", {"bus", "hovercraft"}},
                {"pickups",
                 {Json{{"kind", "trap"}, {"at", {0, 0}}}, Json{{"at", {0, 1}}},
                  Json{{"kind", "fuel"}, {"at", {0, 2}}}}},
                {"walls", {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
                {"wall_styles",
                 {Json{{"at", {3, 0}}, {"style", "building_01"}},
                  Json{{"at", {4, 4}}, {"style", "building_02"}},  // not a wall cell
                  Json{{"at", {3, 1}}, {"style", "biome:vila/casa.glb"}},
                  Json{{"at", {3, 2}}, {"style", "city:" + std::string(CityKit::GROUND_TILE)}},
                  Json{{"at", {3, 3}}, {"style", "tree_01"}}}}};
  const std::vector<std::string> expected = {
      BoardVehicles::vehicle_model_path("van"),
      BoardMarkers::endpoint_model_path("start"),
      BoardMarkers::endpoint_model_path("goal"),
      BoardMarkers::endpoint_model_path("checkpoint"),
      BoardVehicles::vehicle_model_path("bus"),
      BoardVehicles::vehicle_model_path("car"),
      KIT + std::string(CityKit::item_model("coins")),
      KIT + std::string(CityKit::item_model("fuel")),
      KIT + std::string(CityKit::special_obstacle_model("building_01")),
      KIT + std::string(CityKit::GROUND_TILE),
  };
  EXPECT_EQ(BoardLevelBuild::prewarm_level_paths(level), expected);  // tree_01 is the 11th
  // Each path once: the third car adds nothing new.
  level["checkpoints"] = Json::array();
  std::vector<std::string> shorter = BoardLevelBuild::prewarm_level_paths(level);
  ASSERT_EQ(shorter.size(), 10u);
  EXPECT_EQ(shorter.back(), KIT + std::string(CityKit::special_obstacle_model("tree_01")));

  const Json key = BoardLevelBuild::prewarm_level_key(Json{{"id", "a"}, {"rows", 7}}, {"x"});
  EXPECT_EQ(key, Json::array({"a", 7, 5, Json::array({"x"})}));
  EXPECT_EQ(BoardLevelBuild::prewarm_level_key(Json::object(), {}),
            Json::array({"", 5, 5, Json::array()}));
}

TEST(BoardLevelBuild, ABuildTakesThePrewarmOfItsOwnMapOnly) {
  const Json map = {{"id", "prewarmed"}};
  for (bool same_map : {true, false}) {
    BoardFixture b;
    b.source->plain = false;
    for (const std::string& p : BoardLevelBuild::prewarm_level_paths(map)) b.source->add(p);
    b.tree.start(b.view->request_level_prewarm(map));
    for (int i = 0; i < 10; ++i) {
      for (const std::string& p : std::set<std::string>(b.source->loading)) b.source->finish(p);
      b.frame();
    }
    ASSERT_GT(b.view->models().prewarmed_count(), 0u);
    b.view->show_level(same_map ? map : Json{{"id", "another"}});
    // The prewarm ends either way; only its own map's build found the models without loading.
    EXPECT_TRUE(b.view->models().prewarm_key().is_null());
    EXPECT_EQ(b.source->loads[BoardVehicles::vehicle_model_path("van")], same_map ? 0 : 1);
  }
}

TEST(BoardLevelBuild, GroundAndDisplayBaseFollowThemeAndBiome) {
  struct Case {
    const char* name;
    Json look;
    float ground_height, ground_y;
    bool base;
  };
  const std::vector<Case> cases = {
      {"village", {{"theme", "village"}}, 0.42f, -0.27f, false},
      {"city", {{"theme", "city"}}, 0.42f, -0.27f, true},
      {"city on a biome", {{"theme", "city"}, {"biome", "vila"}}, 0.75f, -0.11f, true},
      {"village on snow", {{"theme", "village"}, {"biome", "neve"}}, 0.75f, -0.11f, true},
  };
  for (const Case& c : cases) {
    BoardFixture b;
    Json level = c.look;
    level["rows"] = 3;
    level["cols"] = 4;
    b.view->show_level(level);
    auto* ground = dynamic_cast<MeshInstance3D*>(b.root()->find_child("DioramaGround"));
    ASSERT_NE(ground, nullptr) << c.name;
    EXPECT_FLOAT_EQ(ground->position().y, c.ground_y) << c.name;
    const Aabb box = ground->mesh()->aabb().transformed(ground->transform());
    EXPECT_NEAR(box.size.x, 3 * 2.0f + 2.0f, 1e-4) << c.name;
    EXPECT_NEAR(box.size.z, 2 * 2.0f + 2.0f, 1e-4) << c.name;
    EXPECT_NEAR(box.size.y, c.ground_height, 1e-4) << c.name;
    EXPECT_FALSE(ground->cast_shadow);
    EXPECT_EQ(b.root()->find_child("CityDioramaFloor") != nullptr, c.base) << c.name;
  }
}

}  // namespace
}  // namespace velmor
