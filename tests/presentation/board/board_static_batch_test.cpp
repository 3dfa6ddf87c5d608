/*
 * Checks how the still meshes of a board are merged: pieces with the same material and shadow
 * setting go into one batch node under the board, and the originals are hidden in place. The count
 * that merge returns is of pieces taken in, not of batches made. Two tests call merge on boards
 * built by hand, while the last lets show_level do the work and searches for batch nodes
 * afterwards.
 */
#include "presentation/board/board_static_batch.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {
namespace {

namespace prim = primitives;

// Batches are known by name: rfind at position 0 tests for a prefix, so a batch may carry a
// suffix. Only direct children are searched, in child order, which the first test relies on. The
// static_cast holds only while nothing but mesh instances bear that prefix.
std::vector<MeshInstance3D*> batches(const Node& board) {
  std::vector<MeshInstance3D*> out;
  for (size_t i = 0; i < board.child_count(); ++i) {
    if (board.child(i)->name().rfind(BoardStaticBatch::BATCH_NODE, 0) == 0) {
      out.push_back(static_cast<MeshInstance3D*>(board.child(i)));
    }
  }
  return out;
}

// The material goes on the instance as an override and not into the mesh. The second test depends
// on that difference.
MeshInstance3D* piece(Node* parent, const std::string& name, std::shared_ptr<Material> material,
                      glm::vec3 at) {
  auto* p = parent->make_child<MeshInstance3D>(name, prim::make_mesh(prim::box({1, 1, 1})));
  p->material_override = std::move(material);
  p->set_position(at);
  return p;
}

TEST(BoardStaticBatch, StillPiecesOfOneMaterialMergeAndWhatMayChangeStaysApart) {
  Node3D board("Board");
  auto stone = StandardMaterial::make(Color::from_rgb24(0x998877));
  auto glass = StandardMaterial::make(Color(0.5f, 0.7f, 0.9f, 0.4f));
  glass->transparency = Transparency::ALPHA;
  auto lone = StandardMaterial::make(Color::from_rgb24(0x112233));

  auto* house = board.make_child<Node3D>("House");
  // The offset matters: this house's wall stands at (4, 1, 2) on the board, so merging has to
  // apply the parent's transform as well as the piece's own.
  house->set_position({4.0f, 0.0f, 2.0f});
  MeshInstance3D* a = piece(house, "Wall", stone, {0.0f, 1.0f, 0.0f});
  MeshInstance3D* b = piece(&board, "Wall", stone, {-3.0f, 0.0f, 0.0f});
  MeshInstance3D* shadowless = piece(&board, "Kerb", stone, {1.0f, 0.0f, 0.0f});
  shadowless->cast_shadow = false;
  MeshInstance3D* shadowless2 = piece(&board, "Kerb", stone, {2.0f, 0.0f, 0.0f});
  shadowless2->cast_shadow = false;
  // Left as they are:
  MeshInstance3D* window = piece(&board, "Window", glass, {0.0f, 0.0f, 0.0f});
  MeshInstance3D* window2 = piece(&board, "Window", glass, {1.0f, 0.0f, 0.0f});
  MeshInstance3D* single = piece(&board, "Statue", lone, {0.0f, 0.0f, 0.0f});
  auto* car = board.make_child<Node3D>("Car");
  // The hint sits on the car and not on its body, so it has to count for the pieces below the node
  // too.
  car->set_motion_hint(MotionHint::MOVING);
  MeshInstance3D* moving = piece(car, "Body", stone, {0.0f, 0.0f, 0.0f});
  auto* guide = board.make_child<Node3D>("Guide");
  MeshInstance3D* shown_later = piece(guide, "Dash", stone, {0.0f, 0.0f, 0.0f});
  MeshInstance3D* hidden = piece(&board, "Spare", stone, {0.0f, 0.0f, 0.0f});
  hidden->hide();
  MeshInstance3D* parent_piece = piece(&board, "Post", stone, {0.0f, 0.0f, 0.0f});
  piece(parent_piece, "Lamp", StandardMaterial::make(Color(1, 1, 0.8f, 1)), {0.0f, 1.0f, 0.0f});

  // Two walls that cast shadows and two kerbs that do not. Spare is of the same stone but hidden,
  // and merging it would bring it into view.
  EXPECT_EQ(BoardStaticBatch::merge(board, {guide}), 4);
  const std::vector<MeshInstance3D*> made = batches(board);
  ASSERT_EQ(made.size(), 2u) << "stone with shadows, stone without";
  EXPECT_TRUE(made[0]->cast_shadow);
  EXPECT_FALSE(made[1]->cast_shadow);
  for (MeshInstance3D* m : made) EXPECT_EQ(m->mesh()->surface_material(0), stone);
  for (MeshInstance3D* p : {a, b, shadowless, shadowless2}) EXPECT_FALSE(p->visible()) << p->name();
  for (MeshInstance3D* p : {window, window2, single, moving, shown_later, parent_piece}) {
    EXPECT_TRUE(p->visible()) << p->name();
  }
  // The merged geometry lies where the pieces stood, in the board's frame.
  const Aabb box = made[0]->mesh()->aabb();
  // The wall in the house spans x 3.5 to 4.5, y 0.5 to 1.5 and z 1.5 to 2.5, and the other wall
  // starts at x -3.5. The bounds below are those of both together.
  EXPECT_NEAR(box.position.x, -3.5f, 1e-5);
  EXPECT_NEAR(box.position.x + box.size.x, 4.5f, 1e-5);
  EXPECT_NEAR(box.position.y + box.size.y, 1.5f, 1e-5);
  EXPECT_NEAR(box.position.z + box.size.z, 2.5f, 1e-5);
  EXPECT_EQ(made[0]->mesh()->surface(0).arrays.positions.size(),
            2 * a->mesh()->surface(0).arrays.positions.size());
}

TEST(BoardStaticBatch, ModelMaterialsMergeByLookAndSetMaterialsByIdentity) {
  Node3D board("Board");
  // Two model files, each with its own copy of one plain material, on the mesh itself.
  auto file_a = StandardMaterial::make(Color::from_rgb24(0xAA5533));
  auto file_b = std::static_pointer_cast<StandardMaterial>(file_a->duplicate());
  for (auto [m, x] : {std::pair{file_a, 0.0f}, {file_b, 3.0f}}) {
    // The material is part of the mesh here and there is no override, so an equal look is enough
    // to merge the two copies.
    auto* p = board.make_child<MeshInstance3D>("Roof", prim::make_mesh(prim::box({1, 1, 1}), m));
    p->set_position({x, 0, 0});
  }
  // Two lenses the game set and recolours apart: equal now, not the same material.
  auto lens_a = std::static_pointer_cast<StandardMaterial>(file_a->duplicate());
  auto lens_b = std::static_pointer_cast<StandardMaterial>(file_a->duplicate());
  piece(&board, "Lens", lens_a, {0, 2, 0});
  piece(&board, "Lens", lens_b, {1, 2, 0});
  // Only the roofs merge. The lenses look the same, but an override is matched by object, so each
  // lens is alone in its group.
  EXPECT_EQ(BoardStaticBatch::merge(board, {}), 2);
  ASSERT_EQ(batches(board).size(), 1u);
}

TEST(BoardStaticBatch, ABuiltBoardDrawsItsStillPartsMergedAndKeepsTheGuidesApart) {
  testing::BoardFixture b;
  const std::string house =
      "assets/tandel_cidade/" + std::string(CityKit::obstacle_candidates("building")->models[0]);
  b.source->add(house);
  b.view->show_level({{"id", "ab"},
                      {"walls", {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {4, 4}}},
                      {"route", {{4, 0}, {3, 0}, {3, 1}}},
                      {"traffic", {{{1, 0}, {1, 4}}}}});
  EXPECT_FALSE(batches(*b.root()).empty());
  // A piece taken into a batch is hidden, so visible children show that the guides stayed out. The
  // circuits below are checked the same way.
  for (const auto& guide : b.state().route_nodes) {
    for (size_t i = 0; i < guide.get()->child_count(); ++i) {
      EXPECT_TRUE(static_cast<Node3D*>(guide.get()->child(i))->visible());
    }
  }
  EXPECT_TRUE(b.state().planning_grid.get() != nullptr);
  for (const auto& circuit : b.view->traffic().circuits()) {
    for (size_t i = 0; i < circuit.get()->child_count(); ++i) {
      EXPECT_TRUE(static_cast<Node3D*>(circuit.get()->child(i))->visible());
    }
  }
  // The web build batches its roads its own way and merges nothing else.
  testing::BoardFixture web;
  // The page has to be set before show_level, because the batching happens while the level is
  // built.
  web.view->set_web_page(std::make_shared<testing::FakePage>(true, true));
  web.view->show_level({{"walls", {{0, 0}, {0, 2}}}});
  EXPECT_TRUE(batches(*web.root()).empty());
}

}  // namespace
}  // namespace velmor
