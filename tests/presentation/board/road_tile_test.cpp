/*
 * Checks how a road tile turns its connection mask and finish into a model, a material and a wear
 * overlay. One table holds the expected files for all sixteen masks; it drives the pure path
 * functions and also fills the fake model package for the scene tests. There a tile is configured,
 * enters the tree and builds its model at that moment, and a later configure call replaces what
 * was built.
 */
#include "scenes/tiles/road_tile.h"

#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance3d.h"
#include "scenes/kit_materials.h"

namespace velmor {
namespace {

const std::string ROADS = "assets/tandel_cidade/01_Estradas/";

// The mask adds 1 for up, 2 for right, 4 for down and 8 for left. Mask 10 is 2 + 8, the horizontal
// road, and 13 is 1 + 4 + 8, the junction without a right arm.
struct MaskRow {
  int mask;
  const char* model;          // under 01_Estradas/
  const char* without_walks;  // "" when the sidewalk model stays
  const char* wear;           // under 01_Estradas/Complementos_P0/
  // Clockwise turns from the overlay's unturned direction. The dead end points up, so right, down
  // and left need 1, 2 and 3 turns; the corner joins up and right, so mask 6, right and down,
  // needs 1.
  int quarter_turns;
};

// Every mask: its model, the model without sidewalks, and the wear overlay with its turns.
const MaskRow MASKS[] = {
    {0, "Base_neutra/road-empty.glb", "", "road-wear-empty-b.glb", 0},
    {1, "Complementos_P0/road-end-up.glb", "", "road-wear-end-b.glb", 0},
    {2, "Complementos_P0/road-end-right.glb", "", "road-wear-end-b.glb", 1},
    {3, "Com_calcada/road-curve-righttoup.glb", "Sem_calcada/road-curve-righttoup-sem-calcada.glb",
     "road-wear-corner-b.glb", 0},
    {4, "Complementos_P0/road-end-down.glb", "", "road-wear-end-b.glb", 2},
    {5, "Com_calcada/road-vertical.glb", "Sem_calcada/road-vertical-sem-calcada.glb",
     "road-wear-straight-b.glb", 0},
    {6, "Com_calcada/road-curve-downtoright.glb",
     "Sem_calcada/road-curve-downtoright-sem-calcada.glb", "road-wear-corner-b.glb", 1},
    {7, "Com_calcada/road-t-right.glb", "Sem_calcada/road-t-right-sem-calcada.glb",
     "road-wear-tee-b.glb", 1},
    {8, "Complementos_P0/road-end-left.glb", "", "road-wear-end-b.glb", 3},
    {9, "Com_calcada/road-curve-lefttoup.glb", "Sem_calcada/road-curve-lefttoup-sem-calcada.glb",
     "road-wear-corner-b.glb", 3},
    {10, "Com_calcada/road-horizontal.glb", "Sem_calcada/road-horizontal-sem-calcada.glb",
     "road-wear-straight-b.glb", 1},
    {11, "Com_calcada/road-t-up.glb", "Sem_calcada/road-t-up-sem-calcada.glb",
     "road-wear-tee-b.glb", 0},
    {12, "Com_calcada/road-curve-downtoleft.glb",
     "Sem_calcada/road-curve-downtoleft-sem-calcada.glb", "road-wear-corner-b.glb", 2},
    {13, "Com_calcada/road-t-left.glb", "Sem_calcada/road-t-left-sem-calcada.glb",
     "road-wear-tee-b.glb", 3},
    {14, "Com_calcada/road-t-down.glb", "Sem_calcada/road-t-down-sem-calcada.glb",
     "road-wear-tee-b.glb", 2},
    {15, "Com_calcada/road-cross.glb", "Sem_calcada/road-cross-sem-calcada.glb",
     "road-wear-cross-b.glb", 0},
};

// Overlays shared by several masks appear more than once: the dead end one is listed four times.
std::vector<std::string> every_road_model() {
  std::vector<std::string> paths;
  for (const MaskRow& m : MASKS) {
    paths.push_back(ROADS + m.model);
    // Tests the first character, so an empty string adds no path. Without it the bare folder would
    // be listed as a model.
    if (*m.without_walks) paths.push_back(ROADS + m.without_walks);
    paths.push_back(ROADS + "Complementos_P0/" + m.wear);
  }
  return paths;
}

TEST(RoadTile, EveryMaskHasItsModelFinishesAndOverlay) {
  // The path function asks this callback whether a file exists, so both outcomes can be tested
  // without any package.
  auto anything = [](const std::string&) { return true; };
  auto nothing = [](const std::string&) { return false; };
  for (const MaskRow& m : MASKS) {
    EXPECT_EQ(VelmorRoadTile::model_path(m.mask, "", anything), ROADS + m.model) << m.mask;
    EXPECT_EQ(VelmorRoadTile::model_path(m.mask, "worn", anything), ROADS + m.model) << m.mask;
    // Without sidewalks only where a model exists; dead ends and the empty plot keep theirs.
    std::string bare = *m.without_walks ? ROADS + m.without_walks : ROADS + m.model;
    EXPECT_EQ(VelmorRoadTile::model_path(m.mask, "without_sidewalk", anything), bare) << m.mask;
    // With nothing available the sidewalk model is still returned, so the fallback path itself is
    // no proof that the file exists.
    EXPECT_EQ(VelmorRoadTile::model_path(m.mask, "without_sidewalk", nothing), ROADS + m.model)
        << m.mask;
    EXPECT_EQ(VelmorRoadTile::has_without_sidewalk(m.mask), *m.without_walks != 0) << m.mask;
    VelmorRoadTile::WearChoice wear = VelmorRoadTile::wear_overlay(m.mask);
    EXPECT_EQ(wear.path, ROADS + "Complementos_P0/" + m.wear) << m.mask;
    EXPECT_EQ(wear.quarter_turns, m.quarter_turns) << m.mask;
  }
  // Only the low four bits count.
  EXPECT_EQ(VelmorRoadTile::model_path(21, "", anything), ROADS + "Com_calcada/road-vertical.glb");
}

// The package is declared before the tree, so it is in place before a tile can enter and is
// destroyed only after the tree and its tiles are gone.
class RoadTileScene : public ::testing::Test {
 protected:
  testing::ModelPackage package{every_road_model()};
  SceneTree tree;

  VelmorRoadTile* add(int mask, bool city = false, std::string finish = "",
                      std::shared_ptr<Material> style = nullptr) {
    auto tile = std::make_unique<VelmorRoadTile>();
    // Configured before it enters the tree, because entering is what builds the model. The tree
    // then owns the tile and the returned pointer only borrows it.
    tile->configure(mask, city, std::move(finish), std::move(style));
    return tree.root()->add_child(std::move(tile));
  }
  static std::string model_file(VelmorRoadTile* tile) {
    // The quad of every test model is named after its file.
    return tile->road_model() && tile->road_model()->child_count() > 0
               ? tile->road_model()->child(0)->name()
               : "";
  }
  // Needs a tile whose model was built and has a child, as neither is checked. A null result means
  // that the first child is no mesh or keeps its own materials.
  static std::shared_ptr<Material> surface_material(VelmorRoadTile* tile) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(tile->road_model()->child(0));
    return mesh ? mesh->material_override : nullptr;
  }
};

TEST_F(RoadTileScene, BuildsTheMaskModelAtTheSurfaceHeightWhenItEntersTheTree) {
  VelmorRoadTile* tile = add(21);
  EXPECT_EQ(tile->connections_mask(), 5);
  ASSERT_NE(tile->road_model(), nullptr);
  EXPECT_EQ(tile->road_model()->name(), "CityRoadModel");
  EXPECT_EQ(model_file(tile), "road-vertical");
  EXPECT_FLOAT_EQ(tile->road_model()->position().y, 0.2675f);
  // An unconfigured tile shows the crossing.
  auto* plain = tree.root()->add_child(std::make_unique<VelmorRoadTile>("Plain"));
  // The default mask therefore behaves as 15, with all four sides connected.
  EXPECT_EQ(model_file(plain), "road-cross");
  EXPECT_EQ(surface_material(plain), KitMaterials::city_vertex_colors());
}

TEST_F(RoadTileScene, OneMaterialCoversTheModelByPrecedence) {
  auto style = StandardMaterial::make(Color(1, 0, 0));
  // The city flag is set here too, so this shows the given style beating the street material and
  // not just the plain default. The comparison is by pointer: the tile must use the very same
  // material object.
  EXPECT_EQ(surface_material(add(10, true, "", style)), style);  // the style wins
  EXPECT_EQ(surface_material(add(10, true)), KitMaterials::city_street());
  EXPECT_EQ(surface_material(add(10, false)), KitMaterials::city_vertex_colors());
}

TEST_F(RoadTileScene, WornTilesGetTheTurnedOverlayAndReconfiguringDropsIt) {
  struct Case {
    int mask;
    const char* overlay;
    int quarter_turns;
  };
  for (Case c : {Case{10, "road-wear-straight-b", 1}, Case{13, "road-wear-tee-b", 3},
                 Case{0, "road-wear-empty-b", 0}}) {
    VelmorRoadTile* tile = add(c.mask, false, "worn");
    // The overlay hangs under the road model and not under the tile, so it goes away together with
    // the model when the tile is configured again.
    auto* wear = dynamic_cast<Node3D*>(tile->road_model()->find_child("RoadWear"));
    ASSERT_NE(wear, nullptr) << c.mask;
    EXPECT_EQ(wear->child(0)->name(), c.overlay);
    // Relative to the road model. The small gap keeps the two surfaces from lying in one plane,
    // where they would flicker.
    EXPECT_FLOAT_EQ(wear->position().y, 0.002f);
    // Negative angles about the y axis turn clockwise seen from above. Three turns are -270
    // degrees, and the angle is expected as that value and not wrapped to 90.
    EXPECT_NEAR(wear->rotation().y, glm::radians(-90.0f * c.quarter_turns), 1e-5) << c.mask;
    // The overlay keeps its own material.
    EXPECT_EQ(dynamic_cast<MeshInstance3D*>(wear->child(0))->material_override, nullptr);
  }
  VelmorRoadTile* tile = add(10, false, "worn");
  tile->configure(3, false, "without_sidewalk");
  // Exactly one child right after the call shows that the old model is already gone when configure
  // returns, not merely hidden or queued for removal.
  EXPECT_EQ(tile->child_count(), 1u);
  EXPECT_EQ(model_file(tile), "road-curve-righttoup-sem-calcada");
  EXPECT_EQ(tile->road_model()->find_child("RoadWear"), nullptr);
  // Dead ends have no bare model: the sidewalk one stays.
  tile->configure(1, false, "without_sidewalk");
  EXPECT_EQ(model_file(tile), "road-end-up");
}

TEST_F(RoadTileScene, AMissingModelLeavesTheTileEmptyAndSaysSo) {
  // Takes the place of the fixture's full package for the rest of this test, so the model for mask
  // 7 cannot be found.
  testing::ModelPackage empty({});
  std::vector<std::string> lines;
  auto previous = log::set_sink([&](log::Level, const std::string& l) { lines.push_back(l); });
  VelmorRoadTile* tile = add(7);
  // The sink writes into a local vector, so the earlier one is put back before the first assertion
  // that could leave the test.
  log::set_sink(previous);
  EXPECT_EQ(tile->road_model(), nullptr);
  EXPECT_EQ(tile->child_count(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Nenhum tile de estrada para a máscara 7.");
}

}  // namespace
}  // namespace velmor
