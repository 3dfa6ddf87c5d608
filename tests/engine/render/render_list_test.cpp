// The GL-free half of the renderer: what a frame draws, checked without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <map>

#include "engine/render/camera3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_list_builder.h"
#include "engine/render/render_shaders.h"

namespace velmor {
namespace {

// A camera at the origin looking down -z with a 60 degree view, into a square target.
class RenderListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<Node>("World");
    camera = world->make_child<Camera3D>("Camera");
    camera->set_perspective(60.0f, 0.1f, 100.0f);
    request.target_size = {100, 100};
  }
  MeshInstance3D* place(const std::shared_ptr<Mesh>& mesh, glm::vec3 at, Node* parent = nullptr) {
    auto* mi = (parent ? parent : world.get())->make_child<MeshInstance3D>("Thing", mesh);
    mi->set_position(at);
    return mi;
  }
  RenderList build() {
    RenderList list;
    EXPECT_TRUE(builder.build(world.get(), request, list));
    return list;
  }

  std::unique_ptr<Node> world;
  Camera3D* camera = nullptr;
  RenderListRequest request;
  RenderListBuilder builder;
};

TEST_F(RenderListTest, VisibleCopiesOfAMeshAndMaterialShareOneBatchAndTheRestAreCulled) {
  auto red = StandardMaterial::make(Color(1, 0, 0));
  auto blue = StandardMaterial::make(Color(0, 0, 1));
  auto cube = primitives::make_mesh(primitives::box({1, 1, 1}), red);
  // A two-surface mesh (body and roof) is one batch per surface.
  auto house = primitives::make_mesh(primitives::box({1, 1, 1}), red);
  house->add_surface(primitives::box({1, 0.2f, 1}), blue);

  for (float x : {-2.0f, 0.0f, 2.0f}) place(cube, {x, 0, -10});
  place(cube, {0, 0, 10});    // behind the camera
  place(cube, {40, 0, -10});  // far to the side
  place(cube, {0, 0, -150});  // beyond the far plane
  place(cube, {0, 2, -10})->material_override = blue;
  place(house, {0, -2, -10});
  auto* hidden = world->make_child<Node3D>("Hidden");
  hidden->set_visible(false);
  place(cube, {0, 0, -10}, hidden);
  // MultiMesh copies join the same batches as the plain copies.
  auto* many = world->make_child<MultiMeshInstance3D>("Many");
  many->multimesh = std::make_shared<MultiMesh>();
  many->multimesh->mesh = cube;
  many->multimesh->transforms = {Transform3D().translated({0, 4, -10}),
                                 Transform3D().translated({0, 0, 50})};

  RenderList list = build();
  EXPECT_EQ(list.culled, 4);
  ASSERT_EQ(list.opaque.size(), 4u);
  std::map<std::pair<const Mesh*, const Material*>, size_t> counts;
  for (const RenderBatch& b : list.opaque) {
    EXPECT_TRUE(counts.emplace(std::pair{b.mesh, b.material}, b.instances.size()).second);
    for (const RenderInstance& inst : b.instances)
      EXPECT_TRUE(b.bounds.has_point(glm::vec3(inst.model[3])));
  }
  auto count = [&](const auto& mesh, const auto& material) {
    return counts[{mesh.get(), material.get()}];
  };
  EXPECT_EQ(count(cube, red), 4u);  // three plain copies and one multimesh copy
  EXPECT_EQ(count(cube, blue), 1u);
  EXPECT_EQ(count(house, red), 1u);
  EXPECT_EQ(count(house, blue), 1u);
  EXPECT_TRUE(list.overlay.empty());
  EXPECT_TRUE(list.transparent.empty());

  // Without a camera there is nothing to draw.
  world->remove_child(camera);
  RenderList none;
  EXPECT_FALSE(builder.build(world.get(), request, none));
}

TEST_F(RenderListTest, TransparentBatchesDrawByPriorityThenFarthestFirstAndOverlaysAfterTheSky) {
  auto glass = StandardMaterial::make(Color(1, 1, 1, 0.5f));
  glass->transparency = Transparency::ALPHA;
  auto smoke = StandardMaterial::make(Color(1, 1, 1, 0.5f));
  smoke->transparency = Transparency::ALPHA;
  auto late = StandardMaterial::make(Color(1, 1, 1, 0.5f));
  late->transparency = Transparency::ALPHA;
  late->render_priority = 1;
  auto marker = StandardMaterial::make(Color(1, 1, 0));
  marker->no_depth_test = true;
  auto pane = primitives::make_mesh(primitives::box({1, 1, 0.1f}));

  place(pane, {0, 0, -5})->material_override = glass;
  place(pane, {1, 0, -20})->material_override = glass;
  place(pane, {-1, 0, -12})->material_override = glass;
  place(pane, {0, 1, -15})->material_override = smoke;
  place(pane, {0, -1, -30})->material_override = late;  // farthest, but a later priority
  place(pane, {0, 2, -8})->material_override = marker;

  RenderList list = build();
  ASSERT_EQ(list.transparent.size(), 3u);
  EXPECT_EQ(list.transparent[0].material, glass.get());  // farthest instance at depth 20
  EXPECT_EQ(list.transparent[1].material, smoke.get());
  EXPECT_EQ(list.transparent[2].material, late.get());
  EXPECT_FLOAT_EQ(list.transparent[0].sort_depth, 20.0f);
  std::vector<float> depths;
  for (const RenderInstance& inst : list.transparent[0].instances)
    depths.push_back(inst.model[3].z);
  EXPECT_EQ(depths, (std::vector<float>{-20, -12, -5}));
  ASSERT_EQ(list.overlay.size(), 1u);
  EXPECT_EQ(list.overlay[0].material, marker.get());
  EXPECT_TRUE(list.opaque.empty());
}

TEST_F(RenderListTest, EachInstanceGetsTheNearestLightsThatReachItAndTheFrameKeepsThoseInView) {
  auto cube = primitives::make_mesh(primitives::box({1, 1, 1}));
  // Ten lamps in a row above a cube at (0, 0, -10), 1 m apart from x = 0 on, each reaching 20 m.
  for (int i = 0; i < 10; ++i) {
    auto* lamp = world->make_child<OmniLight3D>("Lamp");
    lamp->set_position({float(i), 1, -10});
    lamp->range = 20.0f;
  }
  auto* dark = world->make_child<OmniLight3D>("Dark");  // gives no light
  dark->set_position({0, 0, -9});
  dark->energy = 0.0f;
  auto* behind = world->make_child<OmniLight3D>("Behind");  // cannot reach the view
  behind->set_position({0, 0, 20});
  behind->range = 3.0f;
  auto* spot = world->make_child<SpotLight3D>("Spot");
  spot->set_position({0, 0, -30});
  spot->spot_angle_degrees = 30.0f;
  place(cube, {0, 0, -10});
  place(cube, {20, 0, -40});  // out of every lamp's reach

  RenderList list = build();
  // Frame lights, nearest the camera first: lamps 0..9, then the spot.
  ASSERT_EQ(list.lights.size(), 11u);
  EXPECT_EQ(list.lights[0].position, glm::vec3(0, 1, -10));
  EXPECT_EQ(list.lights[9].position, glm::vec3(9, 1, -10));
  EXPECT_FLOAT_EQ(list.lights[10].spot.w, std::cos(glm::radians(30.0f)));
  EXPECT_EQ(list.lights[0].spot.w, -2.0f);

  ASSERT_EQ(list.opaque.size(), 1u);
  const auto& instances = list.opaque[0].instances;
  ASSERT_EQ(instances.size(), 2u);
  // The near cube: the eight lamps nearest its centre, nearest first; lamps 8 and 9 are left out.
  // The far cube is out of every light's reach.
  EXPECT_EQ(instances[0].lights0, glm::vec4(0, 1, 2, 3));
  EXPECT_EQ(instances[0].lights1, glm::vec4(4, 5, 6, 7));
  EXPECT_EQ(instances[1].lights0, glm::vec4(-1));
  EXPECT_EQ(instances[1].lights1, glm::vec4(-1));
}

TEST_F(RenderListTest, SunCascadesSplitTheShadowRangeAndHoldTheCastersTheyCover) {
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-60, 0, 0});
  auto* fill = world->make_child<DirectionalLight3D>("Fill");  // no shadow, comes first
  fill->shadow_enabled = false;
  world->move_child(fill, 0);
  sun->shadow_enabled = true;
  sun->shadow_max_distance = 40.0f;
  auto cube = primitives::make_mesh(primitives::box({1, 1, 1}));
  auto glass = StandardMaterial::make(Color(1, 1, 1, 0.5f));
  glass->transparency = Transparency::ALPHA;
  MeshInstance3D* near_box = place(cube, {0, 0, -2});
  MeshInstance3D* far_box = place(cube, {0, 0, -35});
  place(cube, {0, 0, -1.5f})->cast_shadow = false;
  place(cube, {0, 0, -2.5f})->material_override = glass;  // transparent: casts no shadow

  auto holds = [](const ShadowCascade& c, const MeshInstance3D* node) {
    for (const RenderBatch& b : c.casters)
      for (const RenderInstance& inst : b.instances)
        if (glm::vec3(inst.model[3]) == node->position()) return true;
    return false;
  };
  struct Case {
    int splits_asked, splits;
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 4}}) {
    SCOPED_TRACE(c.splits_asked);
    sun->shadow_splits = c.splits_asked;
    request.shadow_cascade_resolution = 1024;
    RenderList list = build();
    EXPECT_EQ(list.shadow_light, 1);
    ASSERT_EQ(list.cascades.size(), size_t(c.splits));
    float previous = 0.0f;
    for (const ShadowCascade& cascade : list.cascades) {
      EXPECT_GT(cascade.split, previous);
      previous = cascade.split;
      EXPECT_GT(cascade.texel, 0.0f);
      size_t casters = 0;
      for (const RenderBatch& b : cascade.casters) {
        EXPECT_EQ(b.material, nullptr);
        casters += b.instances.size();
      }
      EXPECT_LE(casters, 2u);  // only the two shadow-casting boxes ever cast
      // The lookup matrix takes world points into 0..1 shadow-map coordinates.
      glm::vec4 p = cascade.lookup * glm::vec4(0, 0, -cascade.split * 0.5f, 1);
      EXPECT_GE(p.x / p.w, 0.0f);
      EXPECT_LE(p.x / p.w, 1.0f);
    }
    EXPECT_FLOAT_EQ(list.cascades.back().split, 40.0f);
    // The first slice covers the near box only; the last slice reaches the far box.
    EXPECT_TRUE(holds(list.cascades.front(), near_box));
    EXPECT_TRUE(holds(list.cascades.back(), far_box));
    if (c.splits == 4) {
      EXPECT_FALSE(holds(list.cascades.front(), far_box));
    }
    // Finer slices near the camera: the first cascade's texels are the smallest.
    EXPECT_LE(list.cascades.front().texel, list.cascades.back().texel);
  }

  sun->shadow_enabled = false;
  RenderList list = build();
  EXPECT_EQ(list.shadow_light, -1);
  EXPECT_TRUE(list.cascades.empty());
  EXPECT_EQ(list.directional.size(), 2u);
}

TEST_F(RenderListTest, StillBranchesCastApartAndTheirKeyChangesOnlyWithThem) {
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-60, 0, 0});
  sun->shadow_enabled = true;
  sun->shadow_splits = 2;
  sun->shadow_max_distance = 30.0f;
  auto cube = primitives::make_mesh(primitives::box({1, 1, 1}));
  auto block = primitives::make_mesh(primitives::box({1, 1, 1}));
  auto* still = world->make_child<Node3D>("Still");
  still->set_motion_hint(MotionHint::STATIC);
  MeshInstance3D* house = place(block, {0, 0, -4}, still);
  MeshInstance3D* car = place(cube, {1, 0, -4}, still);
  car->set_motion_hint(MotionHint::MOVING);          // a moving node inside a still branch
  MeshInstance3D* loose = place(cube, {-1, 0, -4});  // no hint: moving

  auto count = [](const std::vector<RenderBatch>& batches) {
    size_t n = 0;
    for (const RenderBatch& b : batches) n += b.instances.size();
    return n;
  };
  auto keys = [](const RenderList& list) {
    std::vector<uint64_t> k;
    for (const ShadowCascade& c : list.cascades) k.push_back(c.still_key);
    return k;
  };
  RenderList first = build();
  ASSERT_FALSE(first.cascades.empty());
  EXPECT_EQ(count(first.cascades[0].still_casters), 1u);
  EXPECT_EQ(count(first.cascades[0].casters), 2u);
  // Moving casters move freely without touching the still key.
  car->set_position({1, 0, -5});
  loose->set_position({-1, 0, -3});
  EXPECT_EQ(keys(build()), keys(first));
  // A still caster that moves, changes shape or goes, or a new view, changes it.
  house->set_position({0, 0, -4.5f});
  std::vector<uint64_t> moved = keys(build());
  EXPECT_NE(moved, keys(first));
  block->add_surface(primitives::box({0.5f, 2, 0.5f}));  // the house gets a chimney
  std::vector<uint64_t> edited = keys(build());
  EXPECT_NE(edited, moved);
  house->set_visible(false);
  EXPECT_NE(keys(build()), edited);
  house->set_visible(true);
  camera->set_position({0, 0, 1});
  EXPECT_NE(keys(build()), edited);
}

}  // namespace
}  // namespace velmor
