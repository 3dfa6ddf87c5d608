/*
 * Checks when the board merges repeated road meshes into multimeshes for a touch device in a web
 * page, and that the merged picture stays complete. The fake page must be set before the level is
 * shown. The tests then compare two sides of the result: the instances held by the batches and the
 * road pieces hidden in their favour. Keys decide which pieces may share a batch.
 */
#include "presentation/board/web_visual_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board_test_support.h"
#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {
namespace {

using testing::BoardFixture;

using testing::FakePage;

std::vector<MultiMeshInstance3D*> batches(const Node* root) {
  std::vector<MultiMeshInstance3D*> out;
  for (size_t i = 0; i < root->child_count(); ++i) {
    if (auto* m = dynamic_cast<MultiMeshInstance3D*>(root->child(i))) out.push_back(m);
  }
  return out;
}

// Walks the whole subtree, since the pieces lie below the tile's model. Nodes without a mesh are
// passed over but their children are still visited.
void all_pieces(Node* node, std::vector<MeshInstance3D*>& out) {
  for (size_t i = 0; i < node->child_count(); ++i) {
    Node* child = node->child(i);
    if (auto* mi = dynamic_cast<MeshInstance3D*>(child); mi && mi->mesh()) out.push_back(mi);
    all_pieces(child, out);
  }
}

TEST(WebVisualProfile, OnlyAWebPageWithATouchViewportBatches) {
  struct Case {
    bool web, touch, batches;
  };
  for (const Case& c : {Case{false, false, false}, Case{false, true, false},
                        Case{true, false, false}, Case{true, true, true}}) {
    EXPECT_EQ(WebVisualProfile::should_batch_roads(FakePage(c.web, c.touch)), c.batches)
        << c.web << c.touch;
    BoardFixture b;
    b.view->set_web_page(std::make_shared<FakePage>(c.web, c.touch));
    b.view->show_level({{"rows", 5}, {"cols", 5}, {"walls", {{2, 2}}}});
    // Both checks compare emptiness with the flag, so they also demand that an unbatched board has
    // no batches and does have traffic.
    EXPECT_EQ(!batches(b.root()).empty(), c.batches) << c.web << c.touch;
    // No decorative cars where the roads are batched.
    EXPECT_EQ(b.view->streets().ambient_traffic().empty(), c.batches) << c.web << c.touch;
  }
  EXPECT_FALSE(WebVisualProfile::should_batch_roads(*WebPage::platform()));
}

TEST(WebVisualProfile, BatchingKeepsThePictureAndLeavesWornAndReplacedTilesAlone) {
  BoardFixture b;
  b.source->add(std::string(CityKit::PACK) + std::string(CityKit::ROAD_CROSSWALK));
  b.view->set_web_page(std::make_shared<FakePage>(true, true));
  // Three east-west streets (rows 0, 2 and 4) between walls; their straights repeat one mesh.
  // Chunks of 16 units: columns 0-1 and rows 0-1 lie in chunk -1, the others in chunk 0.
  Json walls = Json::array();
  for (int c = 0; c < 5; ++c) {
    walls.push_back({1, c});
    walls.push_back({3, c});
  }
  const Json level = {{"rows", 5},
                      {"cols", 5},
                      {"walls", walls},
                      {"road_finishes", {Json{{"at", {4, 3}}, {"kind", "worn"}}}},
                      {"road_features", {Json{{"at", {2, 2}}, {"kind", "crosswalk"}}}}};
  b.view->show_level(level);

  std::vector<MultiMeshInstance3D*> made = batches(b.root());
  ASSERT_FALSE(made.empty());
  size_t instances = 0;
  std::set<std::pair<int, int>> chunks;
  for (MultiMeshInstance3D* batch : made) {
    ASSERT_GE(batch->multimesh->transforms.size(), 2u) << "a single piece stays unbatched";
    instances += batch->multimesh->transforms.size();
    for (const Transform3D& t : batch->multimesh->transforms) {
      // floor is needed for the negative side: -4 / 16 is -0.25, which floors to -1, while a plain
      // cast would give 0 and merge the two chunks.
      chunks.insert({int(std::floor(t.origin.x / 16.0)), int(std::floor(t.origin.z / 16.0))});
    }
    EXPECT_NE(batch->material_override, nullptr);
  }
  // A 5 x 5 board spans -5 to 5: pieces fall into chunks -1 and 0 on each axis.
  for (const auto& [x, z] : chunks) {
    EXPECT_TRUE((x == -1 || x == 0) && (z == -1 || z == 0)) << x << "," << z;
  }
  EXPECT_GT(chunks.size(), 1u);

  // Every batched piece is a hidden piece of a shown road tile, and nothing else is hidden: the
  // batches draw what the pieces drew.
  size_t hidden = 0;
  std::vector<VelmorRoadTile*> tiles;
  for (size_t i = 0; i < b.root()->child_count(); ++i) {
    auto* tile = dynamic_cast<VelmorRoadTile*>(b.root()->child(i));
    // The tile under the crosswalk is hidden as a whole and has no batched pieces, so it is left
    // out of the count.
    if (!tile || !tile->visible()) continue;
    std::vector<MeshInstance3D*> all;
    all_pieces(tile, all);
    for (MeshInstance3D* piece : all) hidden += piece->visible() ? 0 : 1;
  }
  // Fewer hidden pieces would be drawn twice, more would leave holes in the road.
  EXPECT_EQ(hidden, instances);

  // The worn tile, the tile under the crosswalk and the one straight alone in its chunk keep
  // their own meshes.
  for (const char* name : {"Road_4_3", "Road_2_2", "Road_0_1"}) {
    auto* tile = dynamic_cast<VelmorRoadTile*>(b.root()->find_child(name));
    ASSERT_NE(tile, nullptr) << name;
    std::vector<MeshInstance3D*> all;
    all_pieces(tile, all);
    EXPECT_FALSE(all.empty()) << name;
    for (MeshInstance3D* piece : all) EXPECT_TRUE(piece->visible()) << name;
  }
  // The tile's own flag is off while its pieces keep theirs on, so showing the tile again brings
  // the road back complete.
  EXPECT_FALSE(dynamic_cast<Node3D*>(b.root()->find_child("Road_2_2"))->visible())
      << "under its crosswalk";
}

TEST(WebVisualProfile, BatchKeysTellChunksMeshesMaterialsAndShadowsApart) {
  // Only the addresses matter: the three integers stand for distinct resources and their equal
  // values must not make the keys equal.
  int mesh = 0, other_mesh = 0, material = 0;
  const std::string key = WebVisualProfile::batch_key(-1, 0, &mesh, &material, true);
  EXPECT_EQ(key, WebVisualProfile::batch_key(-1, 0, &mesh, &material, true));
  // Each key differs from the first in exactly one argument, so a part left out of the key makes
  // one of these comparisons fail.
  for (const std::string& different :
       {WebVisualProfile::batch_key(0, 0, &mesh, &material, true),
        WebVisualProfile::batch_key(-1, -1, &mesh, &material, true),
        WebVisualProfile::batch_key(-1, 0, &other_mesh, &material, true),
        WebVisualProfile::batch_key(-1, 0, &mesh, &other_mesh, true),
        WebVisualProfile::batch_key(-1, 0, &mesh, &material, false)}) {
    EXPECT_NE(key, different);
  }
}

}  // namespace
}  // namespace velmor
