/*
 * Checks how loaded model data becomes a scene that can be instantiated many times. A scene is
 * built from shared ModelData, either directly or through the resource cache, and instantiate then
 * makes a fresh node branch per call while meshes and materials stay shared. The first test
 * compares nodes, colours and bounds with the source data. The second checks that different
 * spellings of one path lead to the same scene object.
 */
#include "engine/render/model_scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gltf_loader.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/resource_cache.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// A root "Crate" with a child "Lamp" (no normals in the file), two materials.
ModelData crate_with_lamp() {
  // The bulb has no normals, and the colours include values between 0 and 1 and an alpha below 1,
  // so generated normals and colour conversion both have something to show.
  ModelData m;
  ModelMaterial wood;
  wood.name = "Kit_Wood";
  wood.base_color = {0.5f, 0.25f, 0.0f, 1.0f};
  ModelMaterial lamp;
  lamp.name = "Signal_Red";
  lamp.emission = {1.0f, 0.0f, 0.0f};
  lamp.double_sided = true;
  lamp.transparent = true;
  m.materials = {wood, lamp};
  ModelSurface box;
  box.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}};
  // The values of 0.5 reveal the colour conversion, since 0 and 1 come out unchanged. The alpha of
  // 0.25 reveals whether alpha is converted by mistake.
  box.colors = {{0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 0.25f}};
  box.indices = {0, 1, 2, 0, 2, 3};
  box.material = 0;
  ModelSurface bulb;
  bulb.positions = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
  bulb.indices = {0, 1, 2};
  bulb.material = 1;
  m.meshes = {{"CrateMesh", {box}}, {"LampMesh", {bulb}}};
  m.nodes = {{"Crate", glm::translate(glm::mat4(1.0f), glm::vec3(4, 0, 0)), 0, -1, {1}},
             {"Lamp", glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)), 1, 0, {}}};
  m.roots = {0};
  return m;
}

TEST(ModelScene, InstancesShareMeshesAndKeepNamesTransformsAndMaterials) {
  // The test keeps its own reference to the data so it can compare the finished branch with
  // merged_bounds at the end.
  auto data = std::make_shared<ModelData>(crate_with_lamp());
  std::string error;
  auto scene = ModelScene::from_model(data, &error);
  ASSERT_TRUE(scene) << error;

  auto a = scene->instantiate("CityCrate");
  auto b = scene->instantiate();
  EXPECT_EQ(a->name(), "CityCrate");
  EXPECT_EQ(b->name(), "Model");
  // The instance root is an extra node above the model's own roots, so paths start at "Crate"
  // whatever the instance is called. A wrong path or node type gives a null that the assertion
  // catches.
  auto* crate = dynamic_cast<MeshInstance3D*>(a->get_node("Crate"));
  auto* lamp = dynamic_cast<MeshInstance3D*>(a->get_node("Crate/Lamp"));
  ASSERT_TRUE(crate && lamp);
  EXPECT_EQ(crate->position(), glm::vec3(4, 0, 0));
  // Positions add up along the parents: (4, 0, 0) from the crate plus (0, 2, 0) from the lamp.
  EXPECT_EQ(lamp->global_transform().origin, glm::vec3(4, 2, 0));
  EXPECT_EQ(crate->mesh()->name, "CrateMesh");
  // Copies draw the same mesh and material objects, so the renderer can instance them.
  auto* crate_b = dynamic_cast<MeshInstance3D*>(b->get_node("Crate"));
  ASSERT_TRUE(crate_b);
  // This compares pointers, not contents: an equal copy of the mesh would fail.
  EXPECT_EQ(crate_b->mesh(), crate->mesh());

  auto wood = std::dynamic_pointer_cast<ImportedMaterial>(crate->mesh()->surface_material(0));
  auto red = std::dynamic_pointer_cast<ImportedMaterial>(lamp->mesh()->surface_material(0));
  ASSERT_TRUE(wood && red);
  EXPECT_EQ(wood->resource_name, "Kit_Wood");
  EXPECT_TRUE(wood->vertex_color);
  EXPECT_EQ(red->resource_name, "Signal_Red");
  EXPECT_FALSE(red->vertex_color);
  EXPECT_TRUE(red->is_transparent());
  EXPECT_EQ(red->cull_mode, CullMode::DISABLED);
  // Linear file colours become the renderer's display-encoded colours.
  EXPECT_NEAR(wood->albedo.r, std::pow(0.5f, 1.0f / 2.2f), 1e-5f);
  EXPECT_FLOAT_EQ(red->emission.r, 1.0f);

  const MeshArrays& box = crate->mesh()->surface(0).arrays;
  ASSERT_EQ(box.colors.size(), 4u);
  EXPECT_NEAR(box.colors[0].r, std::pow(0.5f, 1.0f / 2.2f), 1e-5f);
  // Alpha is not a colour and passes through as it is. The 1/2.2 power would have turned 0.25 into
  // about 0.53.
  EXPECT_FLOAT_EQ(box.colors[3].a, 0.25f);
  EXPECT_EQ(lamp->mesh()->surface(0).arrays.normals.size(), 3u);  // made when the file had none

  // The branch's bounds match the model's merged bounds.
  ModelBounds merged = data->merged_bounds();
  // The crate covers (3, 0, -1) to (5, 2, 1) and the bulb reaches y = 2.5, so both boxes should
  // run from (3, 0, -1) to (5, 2.5, 1).
  Aabb branch = a->global_aabb_of_branch();
  EXPECT_TRUE(branch.is_equal_approx(Aabb::from_min_max(merged.min, merged.max)))
      << branch.position.x << "," << branch.position.y << " " << branch.size.x;
}

TEST(ModelScene, TheCacheBuildsOneScenePerModelFile) {
  TempDir dir;
  ASSERT_TRUE(save_glb(crate_with_lamp(), dir / "assets/kit/crate.glb"));
  ResourceCache cache(dir.path());
  auto first = cache.load_scene("res://assets/kit/crate.glb");
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.load_scene("assets/kit/crate.glb"), first);
  // Loading a scene also fills the model cache, and the scene refers to that same model and not to
  // a second copy.
  EXPECT_EQ(first->model(), cache.cached_model("assets/kit/crate.glb"));
  EXPECT_FALSE(cache.load_scene("assets/kit/none.glb"));
  auto node = first->instantiate("Crate_1_2");
  EXPECT_TRUE(node->has_node("Crate/Lamp"));
}

}  // namespace
}  // namespace velmor
