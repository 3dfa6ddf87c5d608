/*
 * Checks how the wall and landmark records of a level turn into nodes on the board: which cells a
 * record covers, which model or procedural piece stands there, and at what height and scale.
 * Footprints and candidate numbers are asked of BoardWalls directly, without a board. The other
 * tests first add to the fixture's source the models that may be found, then show a level and look
 * up the resulting nodes by name. A model that was not added counts as missing, which is how the
 * fallbacks are reached.
 */
#include "presentation/board/board_walls.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "scenes/obstacles/wall_obstacle.h"

namespace velmor {
namespace {

using testing::BoardFixture;

const std::string KIT(CityKit::PACK);
const std::string BASE_TILE(board::BASE_TILE_SCENE);

std::string kit(std::string_view relative) { return KIT + std::string(relative); }
std::string special(std::string_view style) { return kit(CityKit::special_obstacle_model(style)); }
// The list is dereferenced and indexed without a check, so the style must have a candidate list
// and k must be below its count.
std::string candidate(std::string_view style, int k) {
  return kit(CityKit::obstacle_candidates(style)->models[size_t(k)]);
}

// Looks at direct children only. rfind with position 0 matches just at the start of a name, so
// "Obstacle_" does not count "WideObstacle_" nodes. A longer number would match too,
// "Obstacle_0_1" also finding "Obstacle_0_10", which the small boards here cannot produce.
int count_prefix(const Node* node, const std::string& prefix) {
  int n = 0;
  for (size_t i = 0; i < node->child_count(); ++i) {
    n += node->child(i)->name().rfind(prefix, 0) == 0 ? 1 : 0;
  }
  return n;
}

Json walls_level(Json walls, Json styles, int rows = 4, int cols = 4) {
  return {{"id", "walls1"},  // six characters: the candidate rule below counts them
          {"rows", rows},
          {"cols", cols},
          {"walls", std::move(walls)},
          {"wall_styles", std::move(styles)}};
}

TEST(BoardWalls, FootprintsAndTheLaterRecordWins) {
  // Five columns make column 4 the last one, which the second case needs: a pair anchored there
  // has no next column and moves back to columns 3 and 4.
  const Json level = walls_level(Json::array(), Json::array(), 4, 5);
  struct Case {
    const char* name;
    Json entry;
    bool multi;
    std::vector<GridCell> cells;
  };
  const std::vector<Case> cases = {
      {"farm_01 default: anchor and the next column",
       {{"at", {1, 2}}, {"style", "farm_01"}},
       true,
       {{1, 2}, {1, 3}}},
      {"farm_01 in the last column: that column and the one before",
       {{"at", {1, 4}}, {"style", "farm_01"}},
       true,
       {{1, 3}, {1, 4}}},
      {"a two-by-two footprint",
       {{"at", {0, 0}}, {"style", "building"}, {"footprint", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
       true,
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"a wide kit model by its folder",
       {{"at", {2, 0}}, {"style", "city:02_Edificios/Tiles_2x1/x.glb"}},
       true,
       {{2, 0}, {2, 1}}},
      {"a single cell style", {{"at", {2, 0}}, {"style", "building_01"}}, false, {{2, 0}, {2, 1}}},
  };
  // The two answers are independent. A single cell style still gets the default pair from
  // footprint, so is_multi_cell has to be asked before a footprint is taken to mean anything. Only
  // footprint needs the level, since only it depends on the board's width.
  for (const Case& c : cases) {
    EXPECT_EQ(BoardWalls::is_multi_cell(c.entry), c.multi) << c.name;
    EXPECT_EQ(BoardWalls::footprint(level, c.entry), c.cells) << c.name;
  }
  // Two records over one cell: the later one in the list holds it.
  const Json overlapping =
      walls_level(Json::array(),
                  {Json{{"at", {0, 0}}, {"style", "farm_01"}},
                   Json{{"at", {0, 1}}, {"style", "farm_02"}}, Json{{"at", {3, 3}}}},
                  4, 5);
  // The index maps a cell to its record's position in the list. Record 0 covers (0, 0) and (0, 1),
  // record 1 covers (0, 1) and (0, 2), so the shared cell ends up with 1. Record 2 has no style
  // and adds no cell.
  const BoardWalls::MultiCellIndex index = BoardWalls::index_multi_cell(overlapping);
  EXPECT_EQ(index, (BoardWalls::MultiCellIndex{{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 1}}));
}

TEST(BoardWalls, WideObstaclesOnTheBoard) {
  struct Case {
    const char* name;
    Json entry;
    // Counts footprint cells that lie on the board. In the last case (0, 4) is outside the four
    // columns, so one tile is left and the model, which needs its whole footprint, is not placed.
    int base_tiles;
    bool model;
  };
  const std::vector<Case> cases = {
      {"farm_01 over two cells", {{"at", {0, 0}}, {"style", "farm_01"}}, 2, true},
      {"farm_02 on its anchor alone",
       {{"at", {0, 0}}, {"style", "farm_02"}, {"footprint", {{0, 0}}}},
       1,
       false},
      {"building has no numbered model",
       {{"at", {0, 0}}, {"style", "building"}, {"footprint", {{0, 0}, {0, 1}}}},
       2,
       false},
      {"one cell left on the board",
       {{"at", {0, 3}}, {"style", "farm_01"}, {"footprint", {{0, 3}, {0, 4}}}},
       1,
       false},
  };
  for (const Case& c : cases) {
    // A new board for each case keeps the tiles and obstacles of one case out of the next one's
    // counts.
    BoardFixture b;
    b.source->add(BASE_TILE);
    b.source->add(special("farm_01"));
    b.source->add(special("farm_02"));
    // All three cells are walls in every case, but only those in the case's footprint are checked
    // below. The others become ordinary wall cells and must not add to the BaseTile_ or
    // WideObstacle_ counts.
    b.view->show_level(walls_level({{0, 0}, {0, 1}, {0, 3}}, {c.entry}));
    EXPECT_EQ(count_prefix(b.root(), "BaseTile_"), c.base_tiles) << c.name;
    EXPECT_EQ(count_prefix(b.root(), "WideObstacle_"), c.model ? 1 : 0) << c.name;
    // The footprint's cells build neither a road nor a single wall.
    for (GridCell cell : BoardWalls::footprint(b.state().level, c.entry)) {
      const std::string at = std::to_string(cell.row) + "_" + std::to_string(cell.col);
      EXPECT_EQ(b.root()->find_child("Road_" + at), nullptr) << c.name;
      EXPECT_EQ(count_prefix(b.root(), "Obstacle_" + at), 0) << c.name;
    }
  }
  // A kit model stands over the footprint's middle at the tile height, at its authored size.
  BoardFixture b;
  b.source->add(special("farm_01"));
  b.view->show_level(walls_level({{2, 1}, {2, 2}}, {Json{{"at", {2, 1}}, {"style", "farm_01"}}}));
  // The name carries the anchor cell and the style, not the middle where the model stands.
  auto* farm = dynamic_cast<Node3D*>(b.root()->find_child("WideObstacle_2_1_farm_01"));
  ASSERT_NE(farm, nullptr);
  // Cells are two units wide, so the middle of two neighbours lies on their shared edge, one unit
  // from either centre.
  const glm::vec3 middle = (b.state().world({2, 1}) + b.state().world({2, 2})) * 0.5f;
  EXPECT_EQ(farm->position(), middle + glm::vec3(0.0f, 0.2675f, 0.0f));
  EXPECT_EQ(farm->scale(), glm::vec3(1.0f));
}

TEST(BoardWalls, SingleWallCellsByStyle) {
  // Cell (1, 2) of a six-character id: candidate abs(17 + 62 + 6) mod the list's length.
  auto chosen = [](std::string_view style) {
    // The sum is 17 per row, 31 per column and the length of the id: 17 * 1 + 31 * 2 + 6 = 85. A
    // list of two would give candidate 1, a list of three also 1.
    return candidate(style, 85 % CityKit::obstacle_candidates(style)->count);
  };
  const std::string biome = "biome:vila/casa.glb";
  struct Case {
    const char* name;
    std::string style;  // "" for a wall cell without an entry
    std::string model;  // the one model the fake package holds ("" none)
    std::string node;   // the node expected on the cell
    bool procedural;    // the procedural wall piece
    float y;            // its height above the cell centre
  };
  const std::vector<Case> cases = {
      {"no entry: a building candidate", "", chosen("building"), "Obstacle_1_2_building", false,
       0.2675f},
      {"numbered style", "building_03", special("building_03"), "Obstacle_1_2_building_03", false,
       0.2675f},
      {"hedge without its model: the procedural hedge", "hedge", "", "Obstacle_1_2_hedge", true,
       0.0f},
      {"farm without its model: the procedural house", "farm", "", "Obstacle_1_2_farm", true, 0.0f},
      {"water", "water", chosen("water"), "Obstacle_1_2_water", false, 0.2675f},
      {"biome model", biome, BiomeProfiles::asset_path(biome), "Biome_1_2", false, 0.2675f},
      {"biome model missing: the procedural house", biome, "", "Obstacle_1_2_biome_vila_casa.glb",
       true, 0.0f},
      {"malformed biome style: a building candidate", "biome:", chosen("building"),
       "Obstacle_1_2_biome_", false, 0.2675f},
  };
  // The package holds at most the one model a case names. Picking another candidate would find
  // nothing and fall back to the procedural piece, so the cast check below also proves the index.
  for (const Case& c : cases) {
    BoardFixture b;
    if (!c.model.empty()) b.source->add(c.model);
    Json styles = Json::array();
    // Without an entry the cell is still listed as a wall, which is what leads to the building
    // default.
    if (!c.style.empty()) styles.push_back({{"at", {1, 2}}, {"style", c.style}});
    b.view->show_level(walls_level({{1, 2}}, styles));
    // Names are made from the style with ':' and '/' turned into '_' while the dot stays:
    // "biome:vila/casa.glb" becomes "biome_vila_casa.glb".
    auto* node = dynamic_cast<Node3D*>(b.root()->find_child(c.node));
    ASSERT_NE(node, nullptr) << c.name << "\n" << testing::describe_tree(b.root());
    EXPECT_EQ(dynamic_cast<VelmorWallObstacle*>(node) != nullptr, c.procedural) << c.name;
    // Measured from the cell centre, because a kit model stands on top of the tile height while
    // the procedural piece starts at the centre itself.
    EXPECT_NEAR(node->position().y - b.state().world({1, 2}).y, c.y, 1e-5) << c.name;
  }
  // Cell (0, 0) of a six-character id takes candidate 0, cell (0, 1) candidate 1.
  const Json level = walls_level({}, {});
  // The sums are 6 and 31 + 6 = 37, which modulo 2 give 0 and 1. Changing the id's length in
  // walls_level shifts both.
  EXPECT_EQ(BoardWalls::candidate_index(level, {0, 0}, 2), 0);
  EXPECT_EQ(BoardWalls::candidate_index(level, {0, 1}, 2), 1);
}

TEST(BoardWalls, RocksCratesAndKitPropsStandOnAGround) {
  BoardFixture b;
  b.source->add(BASE_TILE);
  b.source->add(candidate("rock", 0));
  b.source->add(candidate("crates", 0));
  b.source->add(kit(CityKit::GROUND_TILE));
  const auto* props = CityKit::obstacle_candidates("crates");
  // The same model as candidate("crates", 0), but named by its path. That changes its treatment:
  // it is built as an Obstacle_ node on a ground tile and not as a scaled ObstacleProp_.
  const std::string prop_style = "city:" + std::string(props->models[0]);
  b.view->show_level(walls_level(
      {{0, 0}, {0, 2}, {2, 0}},
      {Json{{"at", {0, 0}}, {"style", "rock"}}, Json{{"at", {0, 2}}, {"style", "crates"}},
       Json{{"at", {2, 0}}, {"style", prop_style}}}));
  for (auto [name, scale] : {std::pair{"ObstacleProp_0_0", 0.48f}, {"ObstacleProp_0_2", 0.42f}}) {
    auto* prop = dynamic_cast<Node3D*>(b.root()->find_child(name));
    ASSERT_NE(prop, nullptr) << name;
    EXPECT_FLOAT_EQ(prop->scale().x, scale);
    EXPECT_FLOAT_EQ(prop->position().y, 0.13f);
  }
  // One tile under the rock and one under the crates. The prop named by its path adds none.
  EXPECT_EQ(count_prefix(b.root(), "BaseTile_"), 2);
  // A ground tile is expected only for models from these two folders, so the block depends on
  // where the kit keeps its first crates model.
  if (prop_style.find("/Props/") != std::string::npos ||
      prop_style.find("/Obstaculos/") != std::string::npos) {
    auto* ground = dynamic_cast<Node3D*>(b.root()->find_child("Ground_2_0"));
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->position().y, 0.2675f);
    auto* prop =
        dynamic_cast<Node3D*>(b.root()->find_child("Obstacle_2_0_" + board::name_part(prop_style)));
    ASSERT_NE(prop, nullptr);
    // The prop stands 0.11 above the ground tile's own height: 0.2675 + 0.11 = 0.3775.
    EXPECT_FLOAT_EQ(prop->position().y, 0.3775f);
  }
}

TEST(BoardWalls, AModelFromOutsideTheKitFillsEightyEightPercentOfACell) {
  BoardFixture b;
  b.view->show_level(walls_level({}, {}));
  auto model = std::make_unique<Node3D>("Outside");
  auto* mesh = model->make_child<MeshInstance3D>(
      "Body", primitives::make_mesh(primitives::box({4.0f, 1.0f, 1.0f})));
  mesh->set_position({3.0f, 0.0f, 0.0f});  // its own transform counts, not only its box
  b.view->walls().fit_obstacle_to_cell(*model);
  // The cell is 2 units wide and the longer side is 4, so the factor is 1.76 / 4 = 0.44. Depth
  // gets the same factor although it is only 1, which keeps the proportions.
  EXPECT_FLOAT_EQ(model->scale().x, 2.0f * 0.88f / 4.0f);
  EXPECT_FLOAT_EQ(model->scale().z, 2.0f * 0.88f / 4.0f);
  // Nothing to measure: left alone.
  auto flat = std::make_unique<Node3D>("Flat");
  // One side close to zero is enough to skip the fit, even though the depth of 1 could be
  // measured.
  flat->make_child<MeshInstance3D>("Sheet",
                                   primitives::make_mesh(primitives::box({0.005f, 1.0f, 1.0f})));
  b.view->walls().fit_obstacle_to_cell(*flat);
  EXPECT_EQ(flat->scale(), glm::vec3(1.0f));
}

TEST(BoardWalls, LandmarksTakeTheirModelOrTheirShape) {
  struct Case {
    const char* kind;
    bool model_present;
    std::vector<std::string> nodes;
  };
  const std::vector<Case> cases = {
      {"tree", true, {"Decor_tree"}},
      {"tree", false, {"SignPole", "SignBoard"}},
      {"well", true, {"Decor_well"}},
      {"lighthouse", true, {"Lighthouse", "Beacon"}},
      {"gazebo", true, {"GazeboPost", "GazeboRoof"}},
      {"bakery", true, {"StallCounter", "Awning"}},
      {"castle", true, {"SignPole", "SignBoard"}},
  };
  for (const Case& c : cases) {
    BoardFixture b;
    if (c.model_present) {
      // The whole list is added, so the case holds whichever tree the board picks.
      for (std::string_view tree : CityKit::DECOR_TREES) b.source->add(kit(tree));
      // A kind may have no row, or a row with an empty model. Nothing is added for it then, and
      // its case expects the built shape although model_present is true.
      if (const auto* row = CityKit::landmark_model(c.kind); row && !row->model.empty()) {
        b.source->add(kit(row->model));
      }
    }
    b.view->show_level({{"landmarks", {Json{{"at", {1, 1}}, {"asset", c.kind}}}}});
    for (const std::string& name : c.nodes) {
      auto* node = dynamic_cast<Node3D*>(b.root()->find_child(name));
      ASSERT_NE(node, nullptr) << c.kind << " " << name;
      // Models and built shapes follow different placement rules, told apart here by the node's
      // name.
      if (name.rfind("Decor_", 0) == 0) {
        EXPECT_FLOAT_EQ(node->position().y, 0.12f) << c.kind;
      } else {
        // The shape stands toward the cell's south-east corner.
        EXPECT_GT(node->position().x, b.state().world({1, 1}).x) << c.kind;
        EXPECT_GT(node->position().z, b.state().world({1, 1}).z) << c.kind;
      }
    }
  }
}

}  // namespace
}  // namespace velmor
