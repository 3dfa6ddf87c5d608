// The board view's design-time sample: never shown by the game, built only by the design tool.
#include "presentation/board/editor_board_preview.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/render/resource_cache.h"

namespace velmor {
namespace {

using testing::BoardFixture;

// Built without an argument, the preview takes the game's side: it hides itself and creates no
// children. The node's name matters as well, since it must equal the constant the board view holds
// for it.
TEST(EditorBoardPreview, TheGameHidesItAtOnceAndBuildsNothing) {
  BoardFixture b;
  auto* preview = b.view->add_child(std::make_unique<EditorBoardPreview>());
  EXPECT_EQ(preview->name(), VelmorBoardView::EDITOR_PREVIEW_NODE);
  EXPECT_FALSE(preview->visible());
  EXPECT_EQ(preview->child_count(), 0u);
  // Showing a level keeps it hidden.
  b.view->show_level(Json{{"id", "m"}, {"rows", 3}, {"cols", 3}});
  EXPECT_FALSE(preview->visible());
}

TEST(EditorBoardPreview, TheDesignToolBuildsTheSampleBoardWithTheVanOnA) {
  // A bare file name is looked up among the roads, the empty plot in its own folder and the
  // junction in the one with sidewalks. A name that already has folders is taken as a path inside
  // the kit.
  EXPECT_EQ(EditorBoardPreview::model_path("road-empty.glb"),
            "assets/tandel_cidade/01_Estradas/Base_neutra/road-empty.glb");
  EXPECT_EQ(EditorBoardPreview::model_path("road-t-left.glb"),
            "assets/tandel_cidade/01_Estradas/Com_calcada/road-t-left.glb");
  EXPECT_EQ(EditorBoardPreview::model_path("03_Paisagem/Agua/tr_city_pond_a_1x1.glb"),
            "assets/tandel_cidade/03_Paisagem/Agua/tr_city_pond_a_1x1.glb");
  BoardFixture b;
  auto* preview = b.view->add_child(std::make_unique<EditorBoardPreview>(true));
  int expected = 0;
  // Counts the cells whose model is really present, so the test holds with or without the assets.
  // A model used in several cells counts once for each.
  for (const auto& row : EditorBoardPreview::BOARD)
    for (std::string_view cell : row)
      expected += ResourceCache::shared().exists(EditorBoardPreview::model_path(cell));
  expected += ResourceCache::shared().exists("assets/tandel_cidade/07_Veiculos/veh_heroi.glb");
  // A missing model leaves its cell empty; the rest is built.
  EXPECT_EQ(preview->_build_preview(), expected);
  EXPECT_TRUE(preview->visible());
  auto* a = dynamic_cast<Node3D*>(preview->find_child("PreviewEndpointA"));
  auto* bee = dynamic_cast<Node3D*>(preview->find_child("PreviewEndpointB"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(bee, nullptr);
  // The endpoints lie 2 units apart in x and 8 in z, one and four cells of two units.
  EXPECT_EQ(a->position(), glm::vec3(0, 0.39f, 4.0f));
  EXPECT_EQ(bee->position(), glm::vec3(2.0f, 0.39f, -4.0f));
  // The van exists only if its model does. It shares A's x and z and sits 0.0275 lower.
  if (auto* van = dynamic_cast<Node3D*>(preview->find_child("PreviewDeliveryCar"))) {
    EXPECT_EQ(van->position(), glm::vec3(0, 0.3625f, 4.0f));
  }
  // Built again from scratch, not added to.
  const size_t children = preview->child_count();
  preview->_build_preview();
  EXPECT_EQ(preview->child_count(), children);
}

}  // namespace
}  // namespace velmor
