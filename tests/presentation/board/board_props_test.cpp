// The procedural wall, pickup and tree models.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance3d.h"
#include "scenes/obstacles/wall_obstacle.h"
#include "scenes/pickups/pickup_token.h"
#include "scenes/props/tree_prop.h"

namespace velmor {
namespace {

// The text has to be a valid colour, since the optional is read without a check.
Color hex(const char* t) { return *Color::from_hex(t); }

// Names of the live (not queued) children, in order.
std::vector<std::string> parts(const Node* node) {
  // Reconfiguring only queues the old parts for deletion, so until the frame ends they are still
  // children and have to be passed over here.
  std::vector<std::string> out;
  for (Node* c : node->children()) {
    if (!c->is_queued_for_deletion()) out.push_back(c->name());
  }
  return out;
}

// A missing part, a node that is no mesh or another kind of material all give -1 in every channel,
// which equals none of the expected colours, so the comparison fails without a crash.
Color albedo(const Node* part) {
  auto* mi = dynamic_cast<const MeshInstance3D*>(part);
  auto* m = mi ? dynamic_cast<const StandardMaterial*>(mi->material_override.get()) : nullptr;
  return m ? m->albedo : Color(-1, -1, -1, -1);
}

TEST(WallPiece, StylesPickTheirShape) {
  struct Case {
    const char* style;
    const char* first_part;
    size_t count;
  };
  // Only four styles have a shape of their own. Everything else, numbered and prefixed names
  // included, ends up as the same house of 16 parts.
  const Case cases[] = {
      {"crates", "Crate0", 9},
      {"rock", "Rock0", 4},
      {"hedge", "Hedge0", 3},
      {"water", "WaterBasin", 4},
      {"building", "HouseBody", 16},
      {"farm", "HouseBody", 16},
      {"building_03", "HouseBody", 16},
      {"city:x.glb", "HouseBody", 16},
      {"biome:vila/casa.glb", "HouseBody", 16},
  };
  for (const Case& c : cases) {
    VelmorWallObstacle piece;
    piece.configure(c.style);
    auto names = parts(&piece);
    ASSERT_FALSE(names.empty()) << c.style;
    EXPECT_EQ(names.front(), c.first_part) << c.style;
    EXPECT_EQ(names.size(), c.count) << c.style;
  }
}

// The variant comes from the position alone, so a house looks the same each time it is rebuilt on
// its cell.
TEST(WallPiece, HouseVariantFollowsTheCellCentre) {
  struct Case {
    glm::vec3 at;
    int variant;
  };
  // The whole-number rows agree with (x + 3z) mod 4: x = -1, z = 3 gives 8 and so 0, and x = -2, z
  // = -4 gives -14 and so 2. Half cells do not follow that sum, yet 0.5 and -0.5 give the same
  // variant. Negative places must stay within 0 to 3, as the result picks from four colours.
  const Case cases[] = {{{-4, 0, -4}, 0}, {{-2, 0, -4}, 2}, {{0, 0, 0}, 0},    {{1, 0, 0}, 1},
                        {{0, 0, 1}, 3},   {{-1, 0, 3}, 0},  {{0.5f, 0, 0}, 2}, {{-0.5f, 0, 0}, 2}};
  const char* walls[] = {"#ead9b5", "#d9cdb1", "#e5c79d", "#c9d5c3"};
  const char* roofs[] = {"#b85f4a", "#8f5748", "#c47b4c", "#687f72"};
  for (const Case& c : cases) {
    EXPECT_EQ(VelmorWallObstacle::house_variant(c.at.x, c.at.z), c.variant) << c.at.x << c.at.z;
    VelmorWallObstacle piece;
    // The position must be set before configuring, because the colours are chosen while the house
    // is built; at the origin every case would come out as variant 0.
    piece.set_position(c.at);
    piece.configure("building");
    EXPECT_EQ(albedo(piece.find_child("HouseBody")), hex(walls[c.variant]));
    EXPECT_EQ(albedo(piece.find_child("RoofPanel")), hex(roofs[c.variant]));
  }
}

TEST(WallPiece, EntersTheTreeAsAHouseAndReconfiguresInPlace) {
  SceneTree tree;
  // Nothing configures the piece here: entering the tree is enough to build the default house.
  auto* piece = tree.root()->make_child<VelmorWallObstacle>();
  EXPECT_EQ(parts(piece).front(), "HouseBody");
  piece->configure("hedge");
  EXPECT_EQ(parts(piece), (std::vector<std::string>{"Hedge0", "Hedge1", "Hedge2"}));
  tree.process_frame(0.016);  // the old house is gone at the end of the frame
  // child_count includes queued nodes, so this holds only after the frame above; parts() could
  // already skip the old house before it.
  EXPECT_EQ(piece->child_count(), 3u);
  EXPECT_EQ(albedo(piece->find_child("Hedge1")), hex("#58ad68"));
  EXPECT_EQ(piece->materials().size(), 8u);
}

TEST(PickupToken, KindsTakeTheirShapeAndColour) {
  struct Case {
    const char* kind;
    const char* first_part;
    const char* color;
  };
  // Several kinds share a shape and differ by colour alone, such as oil and score_penalty; shield
  // and obstacle_pass share both.
  const Case cases[] = {
      {"fuel", "Can", "#48b97c"},
      {"coins", "Coin0", "#f3bd48"},
      {"multiplier", "Coin0", "#e7a936"},
      {"clock", "ClockFace", "#4caed0"},
      {"time_penalty", "ClockFace", "#dc7449"},
      {"shield", "Gem", "#8589e6"},
      {"obstacle_pass", "Gem", "#8589e6"},
      {"trap", "WarningSign", "#f3bd48"},
      {"collectible", "WarningSign", "#f3bd48"},
      {"extra_run", "WarningSign", "#f3bd48"},
      {"score_penalty", "WarningSign", "#d75350"},
      {"oil", "WarningSign", "#7b57a5"},
  };
  for (const Case& c : cases) {
    VelmorPickupToken token;
    token.configure(c.kind, 5);
    EXPECT_EQ(parts(&token), (std::vector<std::string>{"Pedestal", "FloatingObject"})) << c.kind;
    // Pedestal and floating object are separate nodes, so that only the latter moves; 0.54 is its
    // resting height.
    Node3D* spin = token.spin();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->position().y, 0.54f);
    EXPECT_EQ(spin->child(0)->name(), c.first_part) << c.kind;
    EXPECT_EQ(albedo(spin->child(0)), hex(c.color)) << c.kind;
  }
  VelmorPickupToken coins, multiplier, clock, late;
  coins.configure("coins");
  multiplier.configure("multiplier");
  clock.configure("clock");
  late.configure("time_penalty");
  EXPECT_EQ(coins.spin()->child_count(), 4u);  // two coins and their insets
  EXPECT_EQ(multiplier.spin()->child_count(), 6u);
  // The second coin is a lighter shade of the first, not a colour of its own.
  EXPECT_EQ(albedo(multiplier.spin()->find_child("Coin1")), hex("#e7a936").lightened(0.16f));
  EXPECT_EQ(clock.spin()->child_count(), 3u);
  EXPECT_EQ(late.spin()->child_count(), 4u);  // with its stem
}

TEST(PickupToken, FloatsAndTurnsEveryFrame) {
  SceneTree tree;
  auto* token = tree.root()->make_child<VelmorPickupToken>();
  ASSERT_NE(token->spin(), nullptr);  // coins by default
  EXPECT_EQ(token->spin()->child(0)->name(), "Coin0");
  tree.process_frame(0.5);
  // Half a second gives 0.275 radians, which is a turn of 0.55 radians per second.
  EXPECT_NEAR(token->spin()->rotation().y, 0.275f, 1e-5);
  // The height swings around 0.54, so the check allows a band around it instead of one exact
  // value.
  EXPECT_NEAR(token->spin()->position().y, 0.54f, 0.0551f);
}

TEST(TreeProp, VariantsPickTrunkAndLeafPalettes) {
  struct Case {
    int variant;
    const char* trunk;
    int palette;
  };
  const char* palettes[3][4] = {{"#32734d", "#3d8555", "#4b925b", "#639d61"},
                                {"#356f52", "#47875e", "#589568", "#77a86f"},
                                {"#397650", "#56875a", "#6b9657", "#86a95c"}};
  // Trunk and leaves repeat at different rates: the trunk follows odd and even, the palette
  // follows variant mod 3. Variant 3 therefore has the trunk of 1 with the leaves of 0, and all
  // six pairs differ.
  for (Case c : {Case{0, "#76503a", 0}, Case{1, "#674736", 1}, Case{2, "#76503a", 2},
                 Case{3, "#674736", 0}, Case{4, "#76503a", 1}, Case{5, "#674736", 2}}) {
    VelmorTreeProp tree;
    tree.build(c.variant);
    // The number is kept as given; 5 stays 5 even though it uses palette 2.
    EXPECT_EQ(tree.variant(), c.variant);
    EXPECT_EQ(albedo(tree.find_child("Trunk")), hex(c.trunk)) << c.variant;
    EXPECT_EQ(albedo(tree.find_child("Branch2")), hex(c.trunk));
    // The variant also shifts the shade of each clump: for variant 5, clump 6 takes (6 + 5) % 4 =
    // 3, the last shade of palette 2.
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(albedo(tree.find_child("Canopy" + std::to_string(k))),
                hex(palettes[c.palette][(k + c.variant) % 4]))
          << c.variant << " clump " << k;
    }
    // Sprigs ignore that shift and take shades 2, 3 and 0 of their palette in every variant.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(albedo(tree.find_child("Sprig" + std::to_string(k))),
                hex(palettes[c.palette][(k + 2) % 4]));
    }
  }
  SceneTree scene;
  // Built by entering the tree, without a call to build().
  auto* placed = scene.root()->make_child<VelmorTreeProp>();
  EXPECT_EQ(placed->child_count(), 14u);  // trunk, three branches, seven clumps, three sprigs
}

}  // namespace
}  // namespace velmor
