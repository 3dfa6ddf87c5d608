// The endless board as the screen drives it: blocks built at once after a reset and over frames
// in play, forgotten blocks, the render origin, the pieces of a block (turned road tiles,
// markers, pins, patrol cars), the view (camera, slot grid, plan) and tap picking.
#include "presentation/endless/endless_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "domain/endless/endless_run.h"
#include "domain/endless/endless_traffic.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label_3d.h"
#include "presentation/endless/endless_board_models.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {
namespace {

using F = EndlessFrames;
using Pieces = EndlessBoardPieces;

// A straight block: the middle lane from row 0 to row 7, its checkpoint at the end.
EndlessBlock straight_block(int64_t index) {
  EndlessBlock b;
  b.id = "straight_" + std::to_string(index);
  for (int row = 0; row < 8; ++row) b.roads[{2, row}] = (row > 0 ? 1 : 0) | (row < 7 ? 4 : 0);
  b.entry = {2, 0};
  b.exit = {2, 7};
  b.checkpoint = {2, 7};
  return b;
}

size_t road_tiles(const Node3D& group) {
  size_t n = 0;
  for (Node* child : group.children())
    if (dynamic_cast<VelmorRoadTile*>(child)) ++n;
  return n;
}

struct Board : ::testing::Test {
  SceneTree tree;
  EndlessBoard* board = tree.root()->add_child(std::make_unique<EndlessBoard>());

  void SetUp() override { board->view().set_viewport_size({1000.0f, 600.0f}); }
  void pose(double row = 0.0, double delta = 1.0 / 60.0) {
    board->update_pose({2.0, row}, {0, 0}, delta);
  }
  // The screen point where a world point of the picking plane is seen.
  glm::vec2 seen(const EndlessPoint& at) const {
    glm::dvec3 p = F::world_point(at, board->render_origin(), board->horizontal());
    p.y = F::GRID_Y;
    return board->camera()->unproject_position(glm::vec3(p), board->view().viewport_size());
  }
};

TEST_F(Board, AfterAResetTheFirstSyncBuildsEveryBlockAtOnce) {
  EndlessRun run;
  run.start(642817);
  ASSERT_GE(run.blocks.size(), 2u);
  board->reset(true);
  board->sync_blocks(run.blocks, run.leading_block);
  EXPECT_EQ(board->pending_jobs(), 0u);
  for (const auto& [index, block] : run.blocks) {
    Node3D* group = board->group(index);
    ASSERT_NE(group, nullptr) << index;
    EXPECT_EQ(group->name(), "Bairro_" + std::to_string(index));
    EXPECT_EQ(road_tiles(*group), block.roads.size()) << index;
    EXPECT_NE(group->find_child(Pieces::PIN_NODE), nullptr) << index;
  }
}

TEST_F(Board, ABlockAddedInPlayIsBuiltOverFourFramesLowestRowFirst) {
  std::map<int64_t, EndlessBlock> blocks{{0, straight_block(0)}};
  board->reset(false);
  board->sync_blocks(blocks, 0);
  pose();  // the snap ends with this pose
  blocks[1] = straight_block(1);
  board->sync_blocks(blocks, 0);
  Node3D* group = board->group(1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(road_tiles(*group), 0u);
  EXPECT_DOUBLE_EQ(board->last_drawn_row(), 7.0);
  for (int frame = 1; frame <= 4; ++frame) {
    pose();
    EXPECT_EQ(road_tiles(*group), static_cast<size_t>(2 * frame)) << frame;
    // Rows go in order: the tile of row 2 frame - 1 is the newest.
    EXPECT_NE(group->find_child("Road_2_" + std::to_string(2 * frame - 1)), nullptr);
    if (frame < 4) {
      EXPECT_DOUBLE_EQ(board->last_drawn_row(), 8.0 + 2 * frame - 1);
      EXPECT_EQ(group->find_child(Pieces::PIN_NODE), nullptr);
    }
  }
  EXPECT_EQ(board->pending_jobs(), 0u);
  EXPECT_NE(group->find_child(Pieces::PIN_NODE), nullptr);
  EXPECT_DOUBLE_EQ(board->last_drawn_row(), 15.0);
}

TEST_F(Board, ADroppedBlockLosesItsPendingRowsAndGetsNoPinOrPatrol) {
  std::map<int64_t, EndlessBlock> blocks{{0, straight_block(0)}};
  board->reset(false);
  board->sync_blocks(blocks, 0);
  pose();
  EndlessBlock patrolled = straight_block(1);
  patrolled.patrol = {true, {2, 3}, {2, 4}, 0.0};
  blocks[1] = patrolled;
  board->sync_blocks(blocks, 0);
  pose();
  NodeRef<Node3D> group = board->group(1);
  blocks.erase(1);
  board->sync_blocks(blocks, 0);
  EXPECT_EQ(board->pending_jobs(), 0u);
  EXPECT_EQ(board->group(1), nullptr);
  EXPECT_EQ(board->patrol_car(1), nullptr);
  tree.process_frame(1.0 / 60.0);  // freed at the end of the frame
  EXPECT_FALSE(group);
}

TEST_F(Board, TheOriginFollowsTheLeadingBlockAndTheViewKeepsItsRows) {
  std::map<int64_t, EndlessBlock> blocks{
      {0, straight_block(0)}, {1, straight_block(1)}, {2, straight_block(2)}};
  board->reset(true);
  board->sync_blocks(blocks, 1);
  pose(6.0);
  EXPECT_EQ(board->render_origin(), 0);
  const glm::dvec3 look = board->view().look_point();
  const double row_before = look.x / F::TILE + board->render_origin();
  board->sync_blocks(blocks, 2);
  EXPECT_EQ(board->render_origin(), 8);
  const double row_after = board->view().look_point().x / F::TILE + board->render_origin();
  EXPECT_NEAR(row_after, row_before, 1e-9);
  // The groups moved with the origin: block 1 now starts at x = 0.
  EXPECT_NEAR(board->group(1)->position().x, 0.0f, 1e-6f);
}

TEST_F(Board, RoadTilesTurnTheRunsMasksAndMarkersSitOnTheirCells) {
  EndlessBlock block = straight_block(0);
  block.roads[{2, 3}] = 1 | 2 | 4;  // a branch toward lane + 1 (run bit 2, tile bit 8)
  block.roads[{3, 3}] = 8 | 2;      // across the lanes
  block.roads[{4, 3}] = 8 | 1;      // back and lane - 1: run mask 9 -> tile mask 6
  block.features[{3, 3}] = "barricade";
  block.features[{2, 1}] = "barricade";
  block.features[{2, 2}] = "fuel";
  block.features[{2, 4}] = "mystery";
  board->reset(false);
  board->sync_blocks({{4, block}}, 4);
  Node3D* group = board->group(4);
  ASSERT_NE(group, nullptr);
  auto tile = [&](int lane, int row) {
    return dynamic_cast<VelmorRoadTile*>(
        group->find_child("Road_" + std::to_string(lane) + "_" + std::to_string(row)));
  };
  EXPECT_EQ(tile(2, 0)->connections_mask(), 1);  // run mask 4 (forward) reads north
  EXPECT_EQ(tile(2, 3)->connections_mask(), 4 | 8 | 1);
  EXPECT_EQ(tile(4, 3)->connections_mask(), 6);
  EXPECT_TRUE(tile(2, 0)->city_appearance());

  Node3D* across = board->marker_at({3, 8 * 4 + 3});
  Node3D* along = board->marker_at({2, 8 * 4 + 1});
  ASSERT_NE(across, nullptr);
  ASSERT_NE(along, nullptr);
  // Named after the kind (a second one in the block gets a number after it).
  EXPECT_EQ(across->name().rfind("Barricade", 0), 0u);
  auto* across_model = dynamic_cast<Node3D*>(across->find_child(Pieces::MODEL_NODE));
  auto* along_model = dynamic_cast<Node3D*>(along->find_child(Pieces::MODEL_NODE));
  ASSERT_NE(across_model, nullptr);
  ASSERT_NE(along_model, nullptr);
  EXPECT_NEAR(across_model->rotation_degrees().y, 90.0f, 1e-4f);  // tile mask 10
  EXPECT_NEAR(along_model->rotation_degrees().y, 0.0f, 1e-4f);    // tile mask 5
  EXPECT_NEAR(across->position().y, Pieces::MARKER_Y, 1e-6);
  EXPECT_EQ(board->marker_at({2, 8 * 4 + 2})->name(), "Fuel");
  EXPECT_EQ(Pieces::marker_name("time"), "Time");
  EXPECT_EQ(board->marker_at({2, 8 * 4 + 4}), nullptr);  // an unknown kind draws nothing

  auto* pin = dynamic_cast<ui::Label3D*>(group->find_child(Pieces::PIN_NODE));
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->text(), "B5");
  EXPECT_NEAR(pin->position().y, Pieces::PIN_Y, 1e-6);

  board->set_spent_features({{2, 8 * 4 + 2}});
  EXPECT_FALSE(board->marker_at({2, 8 * 4 + 2})->visible());
  EXPECT_TRUE(across->visible());
  board->set_spent_features({});
  EXPECT_TRUE(board->marker_at({2, 8 * 4 + 2})->visible());
}

TEST_F(Board, PatrolCarsDriveTheirLegAndBlinkWhileMoving) {
  EndlessBlock block = straight_block(0);
  block.patrol = {true, {2, 3}, {2, 4}, 0.0};
  board->reset(false);
  board->sync_blocks({{0, block}}, 0);
  Node3D* car = board->patrol_car(0);
  ASSERT_NE(car, nullptr);
  // Half way through the trip back, from b toward a.
  const double elapsed = 1.5 * EndlessTraffic::HALF_LAP;
  ASSERT_NEAR(EndlessTraffic::phase(block.patrol, elapsed), 1.5, 1e-12);
  board->update_traffic(elapsed);
  const EndlessPoint at = EndlessTraffic::position_at(block.patrol, elapsed);
  const glm::dvec3 local = F::group_point(at);
  EXPECT_NEAR(car->position().x, local.x, 1e-5);
  EXPECT_NEAR(car->position().z, local.z, 1e-5);
  EXPECT_NEAR(car->position().y, Pieces::VEHICLE_Y, 1e-6);
  // Facing row - 1: in the group's frame that is +z, the model's own facing.
  EXPECT_NEAR(car->rotation_degrees().y, 0.0f, 1e-4f);
  board->update_traffic(0.3 * EndlessTraffic::HALF_LAP);  // on the way to b, facing -z
  EXPECT_NEAR(std::abs(car->rotation_degrees().y), 180.0f, 1e-3f);

  auto* beacon = dynamic_cast<Node3D*>(car->find_child(Pieces::BEACON_NODE));
  ASSERT_NE(beacon, nullptr);
  EXPECT_TRUE(EndlessTraffic::is_parked(block.patrol, 0.1));
  board->update_traffic(0.1);
  EXPECT_FALSE(beacon->visible());  // waiting at the curb: dark
  EXPECT_TRUE(Pieces::beacon_lit(1.3, false));
  EXPECT_FALSE(Pieces::beacon_lit(1.3 + 0.5, false));  // 1.8 mod 0.65 = 0.5: off
}

TEST_F(Board, OrientationSwitchesTurnTheVanAndReplaceTheGroups) {
  board->reset(false);
  EXPECT_NEAR(board->view().van_facing(), 180.0, 1e-9);
  board->sync_blocks({{0, straight_block(0)}, {1, straight_block(1)}}, 0);
  pose();
  EXPECT_FALSE(board->set_horizontal(false));
  EXPECT_FALSE(board->view().snap());
  EXPECT_TRUE(board->set_horizontal(true));
  EXPECT_TRUE(board->view().snap());
  EXPECT_NEAR(board->view().van_facing(), 90.0, 1e-9);
  EXPECT_NEAR(board->group(1)->rotation_degrees().y, -90.0f, 1e-4f);
  EXPECT_NEAR(board->group(1)->position().x, 16.0f, 1e-5f);
  EXPECT_EQ(road_tiles(*board->group(1)), 8u);  // contents are not rebuilt
  board->reset(false);
  EXPECT_NEAR(board->view().van_facing(), 180.0, 1e-9);
}

TEST_F(Board, TheCameraStartsOnRowThreeAndAHalfAndHoldsTheVanInView) {
  board->reset(true);
  board->sync_blocks({{0, straight_block(0)}, {1, straight_block(1)}}, 0);
  pose(0.0);
  const glm::dvec3 start = F::world_point({2.0, 3.5}, 0, true);
  EXPECT_NEAR(board->view().look_point().x, start.x, 1e-9);
  EXPECT_NEAR(board->view().look_point().z, start.z, 1e-9);
  Camera3D* camera = board->camera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->projection(), Camera3D::Projection::ORTHOGONAL);
  EXPECT_NEAR(camera->size(), F::camera_size(1000.0 / 600.0, true), 1e-5);
  const glm::vec3 expected = glm::vec3(start) + F::CAMERA_OFFSET;
  EXPECT_NEAR(glm::distance(camera->global_position(), expected), 0.0f, 1e-4f);
  // With the van near the last built row, the look point stays on the van.
  for (int i = 0; i < 600; ++i) pose(15.0);
  const glm::dvec3 van = F::world_point({2.0, 15.0}, 0, true);
  EXPECT_NEAR(board->view().look_point().x, van.x, 1e-3);
}

TEST_F(Board, PlanningShowsThePlanAtOnceAndFadesTheGridQuickly) {
  board->reset(false);
  board->sync_blocks({{0, straight_block(0)}}, 0);
  board->set_plan({{2, 0}, {2, 1}, {2, 2}});
  pose();
  EXPECT_EQ(board->view().plan_squares(), 3u);
  EXPECT_TRUE(board->view().plan_visible());
  const Mesh* mesh = dynamic_cast<MeshInstance3D*>(board->find_child("PlanMesh"))->mesh().get();
  board->set_plan({{2, 0}, {2, 1}, {2, 2}});  // the same list: the mesh stays
  EXPECT_EQ(dynamic_cast<MeshInstance3D*>(board->find_child("PlanMesh"))->mesh().get(), mesh);

  board->set_planning(false);
  pose(0.0, 0.05);
  EXPECT_FALSE(board->view().plan_visible());
  EXPECT_TRUE(board->view().grid_visible());
  EXPECT_NEAR(board->view().planning_weight(), 1.0 - 9.0 * 0.05, 1e-9);
  pose(0.0, 1.0 / 9.0 - 0.05 + 1e-9);
  EXPECT_EQ(board->view().planning_weight(), 0.0);
  EXPECT_FALSE(board->view().grid_visible());
  board->set_planning(true);
  pose(0.0, 0.0);
  EXPECT_TRUE(board->view().plan_visible());
  // The end of the plan carries the larger square.
  board->set_plan({{2, 0}});
  EXPECT_EQ(board->view().plan_squares(), 1u);
}

TEST_F(Board, TapsPickTheRoadCellUnderThePointOrMiss) {
  board->reset(true);
  board->sync_blocks({{0, straight_block(0)}, {1, straight_block(1)}}, 0);
  // Before the first pose after a reset everything misses.
  EXPECT_EQ(board->cell_at({500.0f, 300.0f}), F::MISS);
  pose(2.0);
  EXPECT_EQ(board->cell_at(seen({2.0, 3.0})), (EndlessCell{2, 3}));
  EXPECT_EQ(board->cell_at(seen({0.0, 5.0})), (EndlessCell{0, 5}));
  // Just inside a cell's edge it is still that cell; just past it, the next.
  EXPECT_EQ(board->cell_at(seen({2.0, 3.45})), (EndlessCell{2, 3}));
  EXPECT_EQ(board->cell_at(seen({2.0, 3.55})), (EndlessCell{2, 4}));
  EXPECT_EQ(board->cell_at(seen({3.45, 3.0})), (EndlessCell{3, 3}));
  // The shoulders beyond lanes 0 and 4, rows before 0, points off the view.
  EXPECT_EQ(board->cell_at(seen({-1.0, 3.0})), F::MISS);
  EXPECT_EQ(board->cell_at(seen({5.0, 3.0})), F::MISS);
  EXPECT_EQ(board->cell_at(seen({2.0, -1.0})), F::MISS);
  EXPECT_EQ(board->cell_at({-5.0f, 300.0f}), F::MISS);
  EXPECT_EQ(board->cell_at({500.0f, 601.0f}), F::MISS);
  // A row of a block the run has dropped.
  board->sync_blocks({{1, straight_block(1)}}, 1);
  EXPECT_EQ(board->cell_at(seen({2.0, 3.0})), F::MISS);
  EXPECT_EQ(board->cell_at(seen({2.0, 9.0})), (EndlessCell{2, 9}));
  // Right after an orientation switch, before the next pose.
  board->set_horizontal(false);
  EXPECT_EQ(board->cell_at({500.0f, 300.0f}), F::MISS);
}

TEST_F(Board, TheParcelIsThreeBoxesInItsOwnColours) {
  std::unique_ptr<Node3D> parcel = Pieces::parcel_model();
  ASSERT_EQ(parcel->child_count(), 3u);
  auto* box = dynamic_cast<MeshInstance3D*>(parcel->child(0));
  ASSERT_NE(box, nullptr);
  auto material = std::dynamic_pointer_cast<StandardMaterial>(box->mesh()->surface_material(0));
  ASSERT_NE(material, nullptr);
  EXPECT_NEAR(material->roughness, 0.95f, 1e-6f);
  EXPECT_EQ(material->albedo, Color::from_rgb24(0xD89C54));
  const Aabb bounds = box->mesh()->aabb();
  EXPECT_NEAR(bounds.size.y, 0.34f, 1e-5f);
  EXPECT_NEAR(bounds.position.y + bounds.size.y / 2, 0.21f, 1e-5f);
}

}  // namespace
}  // namespace velmor
