// Vehicles, the player's extras and the board primitives.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "engine/core/scene_tree.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

// Goes in front of each model name in CityKit; the result has to equal what vehicle_model_path
// returns, or the fake source finds no model under that path.
const std::string KIT = "assets/tandel_cidade/";

// A view with a bare board root set by hand, so that vehicles and primitives can be built without
// showing a level. The tree owns the view and the view owns the source; the raw pointers are good
// only while the tree lives.
struct Board {
  SceneTree tree;
  testing::FakeModelSource* source;
  VelmorBoardView* view;
  Node3D* root;
  explicit Board(bool with_models) {
    auto fake = std::make_unique<testing::FakeModelSource>();
    source = fake.get();
    // Without models every load answers null, which is what leads to the procedural car. The
    // source is not synchronous and finish() is never called here, so a model found right after
    // build_vehicle did not wait for a background request.
    if (with_models) {
      for (const auto& row : CityKit::VEHICLE_ASSETS) source->add(KIT + std::string(row.model));
    }
    view = tree.root()->add_child(std::make_unique<VelmorBoardView>("BoardView", std::move(fake)));
    root = view->make_child<Node3D>("Board");
    view->state().board_root = root;
  }
};

// Answers -1 on each axis for a missing part, a node that is no mesh instance or one without a
// mesh, so the size check fails instead of crashing. The size is the mesh's own, before the node's
// scale.
glm::vec3 box_size(const Node* part) {
  auto* mi = dynamic_cast<const MeshInstance3D*>(part);
  return mi && mi->mesh() ? mi->mesh()->aabb().size : glm::vec3(-1);
}

void expect_vec(glm::vec3 got, glm::vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST(BoardVehicles, ProceduralCarPartsByType) {
  struct Case {
    const char* type;
    float w, l;
    glm::vec3 cabin;
    int wheels;
    bool badge;
  };
  // Columns are body width, body length, cabin size, wheel count and roof badge. Van and taxi have
  // the same measures and differ only in the badge.
  const Case cases[] = {
      {"bus", 0.67f, 1.15f, {0.52f, 0.27f, 0.63f}, 4, false},
      {"car", 0.58f, 0.78f, {0.43f, 0.22f, 0.43f}, 4, false},
      {"bike", 0.22f, 0.7f, {0.22f, 0.12f, 0.24f}, 2, false},
      {"van", 0.6f, 0.88f, {0.44f, 0.22f, 0.45f}, 4, true},
      {"taxi", 0.6f, 0.88f, {0.44f, 0.22f, 0.45f}, 4, false},
  };
  const Color paint = Color::from_rgb24(0x123456);
  for (const Case& c : cases) {
    auto car = BoardVehicles::build_procedural_car(paint, "Car", c.type);
    const std::string t = c.type;
    Node* body = car->find_child("Body");
    expect_vec(box_size(body), {c.w, 0.23f, c.l}, t + " body");
    expect_vec(static_cast<Node3D*>(body)->position(), {0, 0.02f, 0}, t);
    auto* body_mat = dynamic_cast<StandardMaterial*>(
        static_cast<MeshInstance3D*>(body)->material_override.get());
    EXPECT_EQ(body_mat->albedo, paint);
    EXPECT_FLOAT_EQ(body_mat->roughness, 0.48f);
    expect_vec(box_size(car->find_child("Cabin")), c.cabin, t + " cabin");
    auto* shield = static_cast<Node3D*>(car->find_child("Windshield"));
    // The windshield sits just inside the cabin's front face, at 0.46 of its depth rather than
    // 0.5: for the bus, z = -0.46 * 0.63 = -0.2898.
    expect_vec(shield->position(), {0, 0.2f, -0.46f * c.cabin.z}, t + " windshield");
    // Half the body width plus 0.015, so the pane stands just outside the body: x = 0.315 for the
    // van.
    expect_vec(static_cast<Node3D*>(car->find_child("RightSideWindow"))->position(),
               {c.w / 2 + 0.015f, 0.18f, -0.04f}, t);
    // The front faces -z: headlights at -L/2, the grille just ahead of them.
    expect_vec(static_cast<Node3D*>(car->find_child("Headlight"))->position(),
               {-0.34f * c.w, 0.07f, -c.l / 2}, t);
    expect_vec(static_cast<Node3D*>(car->find_child("TailLight2"))->position(),
               {0.34f * c.w, 0.07f, c.l / 2}, t);
    // For the car, half the length is 0.39, so the headlights are at z = -0.39 and the grille at
    // -0.408.
    expect_vec(static_cast<Node3D*>(car->find_child("FrontGrille"))->position(),
               {0, 0.07f, -c.l / 2 - 0.018f}, t);
    // Both bumpers share one material.
    auto* front = static_cast<MeshInstance3D*>(car->find_child("FrontBumper"));
    auto* rear = static_cast<MeshInstance3D*>(car->find_child("RearBumper"));
    EXPECT_EQ(front->material_override, rear->material_override);
    int wheels = 0, hubs = 0;
    for (Node* n : car->children()) {
      // rfind(prefix, 0) == 0 asks whether the name starts with the prefix, which also counts
      // siblings that had a number added to keep names apart. "BikeWheel" does not start with
      // "Wheel", so the bike needs its own prefix.
      wheels += n->name().rfind(t == "bike" ? "BikeWheel" : "Wheel", 0) == 0;
      hubs += n->name().rfind("HubCap", 0) == 0;
    }
    EXPECT_EQ(wheels, c.wheels) << t;
    EXPECT_EQ(hubs, t == "bike" ? 0 : 4) << t;
    EXPECT_EQ(car->find_child("RoofDeliveryBadge") != nullptr, c.badge) << t;
  }
  auto car = BoardVehicles::build_procedural_car(Color(), "Car", "car");
  auto* wheel = static_cast<Node3D*>(car->find_child("Wheel"));
  // The plain name finds the front left wheel: x = -0.48 * 0.58 = -0.2784 and z = -0.31 * 0.78 =
  // -0.2418. Its hub cap lies 0.065 further out, at x = -0.3434.
  expect_vec(wheel->position(), {-0.48f * 0.58f, -0.01f, -0.31f * 0.78f}, "wheel");
  EXPECT_NEAR(wheel->rotation().z, glm::half_pi<float>(), 1e-5);  // axis along x
  expect_vec(static_cast<Node3D*>(car->find_child("HubCap"))->position(),
             {-0.48f * 0.58f - 0.065f, -0.01f, -0.31f * 0.78f}, "hub");
}

TEST(BoardVehicles, KitModelsTurnToFaceNorthAndOnlyThePlayerGetsExtras) {
  Board b(true);
  // The last argument marks the player's vehicle. The third call below builds the same type
  // without it, which shows that the extras depend on this flag and not on the van type.
  Node3D* van = b.view->vehicles().build_vehicle(board::HERO_VAN_COLOR, "PlayerVan", "van", true);
  Node3D* bus = b.view->vehicles().build_vehicle(Color(1, 0, 0), "Traffic_0", "bus");
  Node3D* other_van = b.view->vehicles().build_vehicle(Color(1, 0, 0), "Traffic_1", "van");
  ASSERT_TRUE(van && bus && other_van);
  EXPECT_EQ(van->parent(), b.root);
  auto* model = static_cast<Node3D*>(bus->find_child("CityVehicleModel"));
  ASSERT_NE(model, nullptr);
  // The fake source names each model's node after its file, so the child's name tells which file
  // was used.
  EXPECT_EQ(model->child(0)->name(), "veh_bus");
  EXPECT_NEAR(model->rotation().y, glm::pi<float>(), 1e-5);
  // The half turn and the 0.72 scale sit on the model child; the vehicle's own node keeps scale 1,
  // so extras attached to it are not shrunk.
  EXPECT_FLOAT_EQ(model->scale().x, 0.72f);
  EXPECT_FLOAT_EQ(bus->scale().x, 1.0f);
  EXPECT_EQ(bus->child_count(), 1u);
  EXPECT_EQ(other_van->child_count(), 1u);  // traffic vans get no extras
  // The player's van: two headlamps, then three hidden rings with their glow.
  std::vector<std::string> names;
  for (Node* n : van->children()) names.push_back(n->name());
  // Compares the whole list in order, so an extra child, a missing one or a changed order fails.
  EXPECT_EQ(names, (std::vector<std::string>{"CityVehicleModel", "Headlamp_-1", "Headlamp_1",
                                             "Powerup_shield", "Powerup_obstacle_pass",
                                             "Powerup_multiplier"}));
  auto* lamp = dynamic_cast<SpotLight3D*>(van->find_child("Headlamp_1"));
  ASSERT_NE(lamp, nullptr);
  expect_vec(lamp->position(), {0.19f, 0.24f, -0.52f}, "headlamp");
  EXPECT_FLOAT_EQ(lamp->spot_angle_degrees, 42.0f);
  EXPECT_FALSE(lamp->shadow_enabled);
  const auto& rings = b.view->state().powerup_rings;
  ASSERT_EQ(rings.size(), 3u);
  auto* ring = static_cast<MeshInstance3D*>(rings.at("obstacle_pass").get());
  EXPECT_FALSE(ring->visible());
  // Stretched along z only, the direction of the vehicle's length.
  expect_vec(ring->scale(), {1, 1, 1.35f}, "ring");
  auto* ring_mat = static_cast<StandardMaterial*>(ring->material_override.get());
  EXPECT_EQ(ring_mat->albedo, Color::from_rgb24(0x72dfad).with_alpha(0.56f));
  EXPECT_TRUE(ring_mat->is_transparent());
  // Searched under the ring, not the van: the glow is the ring's child and so does not appear in
  // the list of names above.
  auto* glow = dynamic_cast<OmniLight3D*>(ring->find_child("PowerupGlow"));
  ASSERT_NE(glow, nullptr);
  EXPECT_FLOAT_EQ(glow->range, 1.8f);
}

TEST(BoardVehicles, UnknownTypesUseTheVanAndMissingModelsTheProceduralCar) {
  EXPECT_EQ(BoardVehicles::vehicle_model_path("tractor"), KIT + "07_Veiculos/veh_heroi.glb");
  EXPECT_EQ(BoardVehicles::vehicle_model_path("taxi"),
            KIT + "07_Veiculos/Lote_02_Transito_P0/veh_taxi.glb");
  // The same unknown type on both boards takes the two fallbacks in turn: with models it gets the
  // van's file, without them the procedural body.
  Board with(true), without(false);
  Node3D* tractor = with.view->vehicles().build_vehicle(Color(), "Traffic_0", "tractor");
  EXPECT_EQ(tractor->find_child("CityVehicleModel")->child(0)->name(), "veh_heroi");
  const Color paint = Color::from_rgb24(0xA9C3D9);
  Node3D* fallback = without.view->vehicles().build_vehicle(paint, "Traffic_0", "tractor");
  // 0.6 by 0.88 are the van's measures from the table of procedural cars.
  expect_vec(box_size(fallback->find_child("Body")), {0.6f, 0.23f, 0.88f}, "default car");
  // The extras do not need a kit model: the procedural van carries both its roof badge and the
  // power-up rings.
  Node3D* player = without.view->vehicles().build_vehicle(paint, "PlayerVan", "van", true);
  EXPECT_NE(player->find_child("RoofDeliveryBadge"), nullptr);
  EXPECT_NE(player->find_child("Powerup_shield"), nullptr);
}

TEST(BoardPrimitives, PlanningGridLinesLieOnTheCellBorders) {
  Board b(false);
  Node3D* grid = b.view->primitives().build_grid_overlay(5, 5);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(b.view->state().planning_grid.get(), grid);
  EXPECT_FALSE(grid->visible());
  // Five cells have six borders, so 6 column lines and 6 row lines.
  EXPECT_EQ(grid->child_count(), 12u);
  auto* first = static_cast<MeshInstance3D*>(grid->find_child("GridColumn_0"));
  auto* last = static_cast<MeshInstance3D*>(grid->find_child("GridRow_5"));
  expect_vec(first->position(), {-5, 0.4225f, 0}, "column 0");
  expect_vec(last->position(), {0, 0.4225f, 5}, "row 5");
  expect_vec(box_size(first), {0.036f, 0.006f, 10}, "column size");
  EXPECT_FALSE(first->cast_shadow);
  EXPECT_TRUE(first->material_override->unshaded);
  EXPECT_EQ(first->material_override, last->material_override);
}

TEST(BoardPrimitives, SegmentsRunFromStartToFinish) {
  // A plain node outside any scene tree is enough, as these helpers only need a parent.
  Node root;
  auto m = StandardMaterial::make(Color());
  auto* east = BoardPrimitives::add_segment(&root, {0, 0.4f, 0}, {2, 0.4f, 0}, 0.09f, m, "Seg");
  expect_vec(east->position(), {1, 0.4f, 0}, "midpoint");
  // One shared flat box, scaled to the segment.
  expect_vec(box_size(east) * east->scale(), {0.09f, 0.035f, 2}, "size");
  // The box's length runs along its local z, and a quarter turn about y brings that onto +x.
  EXPECT_NEAR(east->rotation().y, glm::half_pi<float>(), 1e-5);
  // Its length lies along the line seen from above.
  glm::vec3 along = east->transform().basis[2];
  expect_vec(glm::normalize(along), {1, 0, 0}, "axis");
  auto* south = BoardPrimitives::add_segment(&root, {0, 0, 0}, {0, 0, 3}, 0.1f, m, "Seg");
  EXPECT_NEAR(south->rotation().y, 0.0f, 1e-6);
  // The same mesh serves lengths 2 and 3, because length and width are in the node's scale.
  EXPECT_EQ(south->mesh(), east->mesh());
  auto* cone = BoardPrimitives::mesh_cone(&root, {0, 1, 0}, 0.15f, 0.28f, m, "Cone");
  // The first number is a radius: 0.15 gives a box 0.3 wide.
  expect_vec(box_size(cone), {0.3f, 0.28f, 0.3f}, "cone");
}

TEST(BoardPrimitives, LanePlacement) {
  struct Case {
    GridCell direction;
    glm::vec3 offset;
  };
  // Cells are row then column, rows along z and columns along x. Each offset lies to the right of
  // travel: heading {-1, 0}, towards -z, moves the lane to x = +0.24.
  for (Case c : {Case{{-1, 0}, {0.24f, 0, 0}}, Case{{0, 1}, {0, 0, 0.24f}},
                 Case{{1, 0}, {-0.24f, 0, 0}}, Case{{0, -1}, {0, 0, -0.24f}}}) {
    expect_vec(BoardPrimitives::lane_offset(c.direction), c.offset, "lane");
  }
  Board b(false);
  // Rows and columns are all the level needs here, since they fix where the board starts.
  b.view->state().level = {{"rows", 5}, {"cols", 7}};
  // The first cell's centre is at x = -(7 - 1) = -6 and z = -(5 - 1) = -4. The pose counts board
  // units from there, not cells, so (2.0, 4.0) ends at x = -4, z = 0.
  expect_vec(b.view->primitives().road_pose_position({2.0, 4.0, 0, 1}),
             {-6 + 2.0f, 0.3775f, -4 + 4.0f}, "pose");

  const Json route = Json::parse("[[4, 2], [3, 2], [3, 3]]");
  struct Heading {
    GridCell heading;
    int cursor;
    GridCell want;
  };
  // The route goes from (4, 2) to (3, 2) to (3, 3). At rest, cursor 0 gives the step {-1, 0} and
  // cursor 1 gives {0, 1}; cursor 2 has no next cell and repeats the last step, and cursor 5 is
  // past the end and gives zero.
  const Heading headings[] = {
      {{0, 1}, 0, {0, 1}},                        // driving: the van's own heading
      {{0, 0}, 0, {-1, 0}},                       // at rest: the next step
      {{0, 0}, 1, {0, 1}},  {{0, 0}, 2, {0, 1}},  // on the last cell: the last step
      {{0, 0}, 5, {0, 0}},
  };
  for (const Heading& h : headings) {
    EXPECT_EQ(BoardPrimitives::player_lane_heading(h.heading, route, h.cursor), h.want) << h.cursor;
  }
  // A route of one cell has no step to take a heading from.
  EXPECT_EQ(BoardPrimitives::player_lane_heading({0, 0}, Json::parse("[[1, 1]]"), 0),
            (GridCell{0, 0}));
}

TEST(BoardPrimitives, BurstsShareAMeshPerColourAndFreeThemselves) {
  Board b(false);
  auto& prims = b.view->primitives();
  const Color fuel = Color::from_rgb24(0xFF8A1F), coins = Color::from_rgb24(0xFF5BA7);
  prims.spawn_pickup_burst({1, 0, 2}, fuel);
  // Same colour at another place: the mesh count must stay at 1.
  prims.spawn_pickup_burst({0, 0, 0}, fuel);
  EXPECT_EQ(prims.burst_mesh_count(), 1u);
  auto* holder = b.root->make_child<Node3D>("Holder");
  // The third argument is the parent; the calls above leave it out and land under the board root.
  prims.spawn_pickup_burst({0, 0, 0}, coins, holder);
  EXPECT_EQ(prims.burst_mesh_count(), 2u);
  auto* burst = dynamic_cast<CpuParticles3D*>(b.root->find_child("PickupBurst"));
  ASSERT_NE(burst, nullptr);
  // The burst starts 0.45 above the point it was given.
  expect_vec(burst->position(), {1, 0.45f, 2}, "burst");
  EXPECT_EQ(burst->amount, 26);
  EXPECT_EQ(burst->color, fuel.lightened(0.25f));
  // Taken by index, because the tree renames a sibling with the same name. Child 0 is the first
  // burst, child 1 the second and Holder comes after them.
  auto* second = dynamic_cast<CpuParticles3D*>(b.root->child(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(burst->mesh, second->mesh);
  EXPECT_NE(holder->find_child("PickupBurst"), nullptr);
  // 90 frames make 1.5 seconds, by which time the bursts must have removed themselves. The burst
  // and second pointers must not be used after this loop.
  for (int i = 0; i < 90; ++i) b.tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(b.root->find_child("PickupBurst"), nullptr);
  EXPECT_EQ(holder->child_count(), 0u);
}

}  // namespace
}  // namespace velmor
