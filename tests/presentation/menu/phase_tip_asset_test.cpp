/*
 * Checks how a 3D model becomes a small thumbnail for a tip. Framing measures the meshes and
 * yields a scale and an offset that centre them at the origin; a shared city material is then laid
 * over suitable surfaces. The last test runs the whole path on a real model file, so it needs the
 * game's assets to be readable from the working directory.
 */
#include "presentation/menu/phase_tip_asset.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/model_scene.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {
namespace {

std::unique_ptr<MeshInstance3D> box(const std::string& name, glm::vec3 size, glm::vec3 at) {
  auto node = std::make_unique<MeshInstance3D>(name, primitives::make_mesh(primitives::box(size)));
  node->set_position(at);
  return node;
}

// Compares by component with a tolerance, since scaled and summed floats rarely match exactly.
void expect_vec(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

TEST(TipAsset, FramingScalesTheLargestSideToTheFrameAndCentres) {
  Node3D model("Model");
  model.add_child(box("Body", {2.64f, 1.0f, 0.5f}, {5, 2, -3}));
  TipAsset::Framing f = TipAsset::framing(model);
  ASSERT_TRUE(f.found);
  // The longest side, 2.64, is scaled to 1.32, giving 0.5. The offset is the negated centre times
  // that factor: (5, 2, -3) becomes (-2.5, -1, 1.5).
  EXPECT_NEAR(f.factor, 0.5f, 1e-6);
  expect_vec(f.offset, {-2.5f, -1.0f, 1.5f});

  // Meshes offset by their parents' transforms are framed where they really stand.
  Node3D nested("Model");
  // The root's own position counts too: the hand is doubled to 2 units and centred at y = 10, so
  // the bounds start at y = 9.
  nested.set_position({0, 10, 0});
  auto* arm = nested.make_child<Node3D>("Arm");
  arm->set_position({4, 0, 0});
  arm->set_scale(glm::vec3(2));
  arm->add_child(box("Hand", {1, 1, 1}, {1, 0, 0}));    // spans x 5..7 after the arm
  nested.add_child(box("Base", {1, 1, 1}, {0, 0, 0}));  // spans x -0.5..0.5
  f = TipAsset::framing(nested);
  expect_vec(f.bounds.position, {-0.5f, 9.0f, -1.0f});
  expect_vec(f.bounds.size, {7.5f, 2.0f, 2.0f});
  EXPECT_NEAR(f.factor, 1.32f / 7.5f, 1e-6);
  expect_vec(f.offset, -f.bounds.center() * f.factor);

  // Nothing to frame: no scale, no move.
  Node3D empty("Empty");
  empty.make_child<Node3D>("Pivot");
  f = TipAsset::framing(empty);
  EXPECT_FALSE(f.found);
  // A factor of 1 keeps an empty model harmless to scale, with no division by a zero size.
  EXPECT_EQ(f.factor, 1.0f);
}

// The first two surfaces have the same red vertices and differ by material name alone, so the name
// is what keeps the override off the signal. The window is skipped despite its "City_" prefix, and
// the glass has no vertex colours.
TEST(TipAsset, TheCityMaterialCoversOnlyVertexColouredSurfacesButLampsAndWindows) {
  auto named = [](const std::string& name) {
    auto m = std::make_shared<ImportedMaterial>();
    m->resource_name = name;
    return m;
  };
  MeshArrays coloured = primitives::box({1, 1, 1});
  primitives::set_color(coloured, {1, 0, 0, 1});
  MeshArrays plain = primitives::box({1, 1, 1});
  auto mesh = std::make_shared<Mesh>();
  ASSERT_TRUE(mesh->add_surface(coloured, named("City_Body")));
  ASSERT_TRUE(mesh->add_surface(coloured, named("Signal_Red")));
  ASSERT_TRUE(mesh->add_surface(coloured, named("City_Window_Night")));
  ASSERT_TRUE(mesh->add_surface(plain, named("Glass")));
  Node3D model("Model");
  auto* node = model.make_child<MeshInstance3D>("Lamp", mesh);

  auto city = std::make_shared<StandardMaterial>();
  TipAsset::apply_city_material(model, city);
  // Surface indices follow the order of the add_surface calls above, so reordering those calls
  // changes what these lines check.
  EXPECT_EQ(node->surface_override_material(0), city);
  EXPECT_EQ(node->surface_override_material(1), nullptr);
  EXPECT_EQ(node->surface_override_material(2), nullptr);
  EXPECT_EQ(node->surface_override_material(3), nullptr);
}

TEST(TipAsset, OnlyA3DModelMakesAThumbnail) {
  EXPECT_EQ(TipAsset::create("", ""), nullptr);
  EXPECT_EQ(TipAsset::create("assets/tandel_cidade/no_such_piece.glb", ""), nullptr);
  EXPECT_EQ(TipAsset::create("translations/en.po", ""), nullptr);  // exists, not a scene
  EXPECT_EQ(TipAsset::create_model(nullptr), nullptr);

  auto view = TipAsset::create("assets/tandel_cidade/07_Veiculos/veh_heroi.glb",
                               "assets/tandel_cidade/04_Materiais/cidade_vertex_colors");
  ASSERT_NE(view, nullptr);
  // The thumbnail lets the pointer through and asks for no minimum room, so it neither blocks its
  // card nor stretches the layout.
  EXPECT_EQ(view->mouse_filter(), ui::MouseFilter::IGNORE);
  EXPECT_EQ(view->combined_minimum_size(), ui::Vec2(0.0f));
  ASSERT_NE(view->view(), nullptr);
  EXPECT_EQ(view->view()->size(), TipAsset::VIEW_SIZE);
  auto* pivot = dynamic_cast<Node3D*>(view->view()->world()->find_child("Pivot"));
  ASSERT_NE(pivot, nullptr);
  // Measured in world space below the pivot, so the model's scale and offset are both included in
  // the result.
  Aabb framed = pivot->global_aabb_of_branch();
  float largest = std::max({framed.size.x, framed.size.y, framed.size.z});
  EXPECT_NEAR(largest, TipAsset::FRAME_SIZE, 1e-3);
  expect_vec(framed.center(), {0, 0, 0});
  EXPECT_NE(TipAsset::city_material("assets/tandel_cidade/04_Materiais/cidade_vertex_colors"),
            nullptr);
}

}  // namespace
}  // namespace velmor
