#include "presentation/board/board_occluders.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/board/board_state.h"

namespace velmor {
namespace {

// A board root with a building, a tree and a road piece, the van and a camera.
struct Scene {
  SceneTree tree;
  BoardState state;
  Node3D* root = nullptr;
  MeshInstance3D* building = nullptr;
  MeshInstance3D* tree_piece = nullptr;
  MeshInstance3D* road = nullptr;
  Camera3D* camera = nullptr;
  Scene() {
    root = tree.root()->make_child<Node3D>("Board");
    auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) {
      auto* m =
          root->make_child<MeshInstance3D>(name, primitives::make_mesh(primitives::box(size)));
      m->set_position(at);
      return m;
    };
    building = box("Obstacle_1_1_building", {2.0f, 1.0f, 0.0f}, {1.6f, 2.0f, 1.6f});
    tree_piece = box("CornerTree_0_3", {6.0f, 0.6f, 3.0f}, {0.5f, 0.8f, 0.5f});
    road = box("Road_1_2", {2.0f, 0.2f, 0.0f}, {2.0f, 0.1f, 2.0f});
    auto* van = root->make_child<Node3D>("PlayerVan");
    van->set_position({4.5f, 0.38f, 0.0f});
    camera = tree.root()->make_child<Camera3D>("Camera");
    state.board_root = root;
    state.player = van;
    state.camera = camera;
  }
  void chase_from(glm::vec3 eye) {
    camera->set_perspective(52.0f, 0.05f, 400.0f);
    camera->look_at_from_position(eye, state.player.get()->position(), {0.0f, 1.0f, 0.0f});
    state.drive_camera_blend = 1.0;
  }
};

TEST(BoardOccluders, TheChaseViewCutsAwayWhatStandsBeforeTheVan) {
  Scene s;
  BoardOccluders occluders(s.state);
  // Behind the van, low: the building stands in the way; the tree and the road do not.
  s.chase_from({-1.0f, 1.2f, 0.0f});
  occluders.update();
  EXPECT_FALSE(s.building->visible());
  EXPECT_TRUE(s.tree_piece->visible());
  EXPECT_TRUE(s.road->visible());
  EXPECT_EQ(occluders.cut_away(), std::vector<Node3D*>{s.building});
  // From high above the way is clear: the building is back.
  s.chase_from({4.4f, 9.0f, 0.5f});
  occluders.update();
  EXPECT_TRUE(s.building->visible());
  EXPECT_TRUE(occluders.cut_away().empty());
  // The overview (a parallel view) and the replay view cut nothing away.
  s.chase_from({-1.0f, 1.2f, 0.0f});
  occluders.update();
  ASSERT_FALSE(s.building->visible());
  s.camera->set_orthogonal(16.0f, 0.05f, 400.0f);
  occluders.update();
  EXPECT_TRUE(s.building->visible());
  s.chase_from({-1.0f, 1.2f, 0.0f});
  s.state.collision_replay_active = true;
  occluders.update();
  EXPECT_TRUE(s.building->visible());
}

TEST(BoardOccluders, OnlySceneryStepsAside) {
  for (const char* name : {"Obstacle_2_3_building", "WideObstacle_1_1_farm_01", "ObstacleProp_0_0",
                           "Biome_4_4", "Decor_tree", "CornerTree_2_5"})
    EXPECT_TRUE(BoardOccluders::is_scenery(name)) << name;
  for (const char* name : {"Road_1_2", "PlayerVan", "MarkerA", "Pickup_0_coins", "BaseTile_1_1",
                           "CityDioramaFloor", "Traffic_0"})
    EXPECT_FALSE(BoardOccluders::is_scenery(name)) << name;
}

}  // namespace
}  // namespace velmor
