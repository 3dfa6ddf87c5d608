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

class FakePage : public WebPage {
 public:
  FakePage(bool web, bool touch) : _web(web), _touch(touch) {}
  bool web_build() const override { return _web; }
  bool has_global(std::string_view name) const override {
    return _touch && name == TOUCH_VIEWPORT_GLOBAL;
  }

 private:
  bool _web, _touch;
};

std::vector<MultiMeshInstance3D*> batches(const Node* root) {
  std::vector<MultiMeshInstance3D*> out;
  for (size_t i = 0; i < root->child_count(); ++i) {
    if (auto* m = dynamic_cast<MultiMeshInstance3D*>(root->child(i))) out.push_back(m);
  }
  return out;
}

void visible_pieces(Node* node, std::vector<MeshInstance3D*>& out) {
  for (size_t i = 0; i < node->child_count(); ++i) {
    Node* child = node->child(i);
    if (auto* mi = dynamic_cast<MeshInstance3D*>(child); mi && mi->is_visible_in_tree()) {
      out.push_back(mi);
    }
    visible_pieces(child, out);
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
  // The same board unbatched: what the batches must draw, piece for piece.
  BoardFixture plain;
  plain.source->add(std::string(CityKit::PACK) + std::string(CityKit::ROAD_CROSSWALK));
  plain.view->show_level(level);
  b.view->show_level(level);

  std::vector<MultiMeshInstance3D*> made = batches(b.root());
  ASSERT_FALSE(made.empty());
  size_t instances = 0;
  std::set<std::pair<int, int>> chunks;
  for (MultiMeshInstance3D* batch : made) {
    ASSERT_GE(batch->multimesh->transforms.size(), 2u) << "a single piece stays unbatched";
    instances += batch->multimesh->transforms.size();
    for (const Transform3D& t : batch->multimesh->transforms) {
      chunks.insert({int(std::floor(t.origin.x / 16.0)), int(std::floor(t.origin.z / 16.0))});
    }
    EXPECT_NE(batch->material_override, nullptr);
  }
  // A 5 x 5 board spans -5 to 5: pieces fall into chunks -1 and 0 on each axis.
  for (const auto& [x, z] : chunks) {
    EXPECT_TRUE((x == -1 || x == 0) && (z == -1 || z == 0)) << x << "," << z;
  }
  EXPECT_GT(chunks.size(), 1u);

  // Every visible piece of the plain board is either still visible or drawn by a batch.
  std::vector<MeshInstance3D*> before, after;
  visible_pieces(plain.root(), before);
  visible_pieces(b.root(), after);
  EXPECT_EQ(before.size(), after.size() + instances);

  // The worn tile, the tile under the crosswalk and the one straight alone in its chunk keep
  // their own meshes.
  for (const char* name : {"Road_4_3", "Road_2_2", "Road_0_1"}) {
    auto* tile = dynamic_cast<VelmorRoadTile*>(b.root()->find_child(name));
    auto* twin = dynamic_cast<VelmorRoadTile*>(plain.root()->find_child(name));
    ASSERT_TRUE(tile && twin) << name;
    std::vector<MeshInstance3D*> own, twin_own;
    visible_pieces(tile, own);
    visible_pieces(twin, twin_own);
    EXPECT_EQ(own.size(), twin_own.size()) << name;
    EXPECT_EQ(tile->visible(), twin->visible()) << name;
  }
}

TEST(WebVisualProfile, BatchKeysTellChunksMeshesMaterialsAndShadowsApart) {
  int mesh = 0, other_mesh = 0, material = 0;
  const std::string key = WebVisualProfile::batch_key(-1, 0, &mesh, &material, true);
  EXPECT_EQ(key, WebVisualProfile::batch_key(-1, 0, &mesh, &material, true));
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
