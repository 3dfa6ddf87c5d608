/*
 * Checks mesh geometry, the bounds computed from it, and particles simulated on the CPU. Shape
 * functions return MeshArrays, which a Mesh validates before taking them as a surface; the mesh's
 * box is then the basis for a MultiMesh's bounds over its instances. The particle tests call
 * advance() by hand, so the number and length of the steps decide which particles are alive.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "engine/render/cpu_particles3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {
namespace {

TEST(PrimitiveMeshes, BoundsNormalsAndWindingAgree) {
  struct Case {
    const char* name;
    std::function<MeshArrays()> make;
    Aabb bounds;
  };
  // Bounds are given as a corner and a size. The capsule's 3 is its full height with the caps, so
  // y runs from -1.5 to 1.5. The torus takes its inner and outer radius: 1 and 2 leave a tube 1
  // thick, so y runs from -0.5 to 0.5.
  const Case cases[] = {
      {"box",
       [] {
         return primitives::box({2, 1, 4});
       },
       Aabb({-1, -0.5f, -2}, {2, 1, 4})},
      {"plane",
       [] {
         return primitives::plane({3, 2});
       },
       Aabb({-1.5f, 0, -1}, {3, 0, 2})},
      {"cylinder", [] { return primitives::cylinder(0.5f, 0.5f, 2, 16); },
       Aabb({-0.5f, -1, -0.5f}, {1, 2, 1})},
      {"cone", [] { return primitives::cylinder(0.0f, 1.0f, 1, 16); },
       Aabb({-1, -0.5f, -1}, {2, 1, 2})},
      {"sphere", [] { return primitives::sphere(1, 2, 16, 8); }, Aabb({-1, -1, -1}, {2, 2, 2})},
      {"capsule", [] { return primitives::capsule(0.5f, 3, 16, 4); },
       Aabb({-0.5f, -1.5f, -0.5f}, {1, 3, 1})},
      {"torus", [] { return primitives::torus(1, 2, 16, 8); }, Aabb({-2, -0.5f, -2}, {4, 1, 4})},
      {"prism",
       [] {
         return primitives::prism({2, 1, 1}, 0.5f);
       },
       Aabb({-1, -0.5f, -0.5f}, {2, 1, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = primitives::make_mesh(c.make());
    ASSERT_EQ(mesh->surface_count(), 1u);
    EXPECT_TRUE(mesh->aabb().is_equal_approx(c.bounds, 1e-3f));
    const MeshArrays& a = mesh->surface(0).arrays;
    ASSERT_EQ(a.normals.size(), a.positions.size());
    ASSERT_FALSE(a.indices.empty());
    glm::vec3 centre = c.bounds.center();
    for (size_t t = 0; t < a.indices.size(); t += 3) {
      glm::vec3 p0 = a.positions[a.indices[t]], p1 = a.positions[a.indices[t + 1]],
                p2 = a.positions[a.indices[t + 2]];
      glm::vec3 face = glm::cross(p1 - p0, p2 - p0);
      // A triangle with no area has a cross product near zero and so faces no way that could be
      // tested.
      if (glm::length(face) < 1e-7f) continue;
      // Counter-clockwise fronts face the normals; the convex shapes' normals face outwards.
      EXPECT_GE(glm::dot(face, a.normals[a.indices[t]] + a.normals[a.indices[t + 1]] +
                                   a.normals[a.indices[t + 2]]),
                0.0f);
      // The torus's inner wall rightly faces its centre, and a plane's triangles lie level with
      // theirs, so the outward test suits neither.
      if (std::string(c.name) != "torus" && std::string(c.name) != "plane") {
        EXPECT_GE(glm::dot(face, (p0 + p1 + p2) / 3.0f - centre), -1e-4f);
      }
    }
  }
}

TEST(MeshSurfaces, ArraysAreCheckedAndBoundsMerge) {
  Mesh mesh;
  std::string error;
  MeshArrays bad;
  bad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // One colour for three positions: an attribute that is present must match the positions in
  // number.
  bad.colors = {{1, 0, 0, 1}};
  EXPECT_FALSE(mesh.add_surface(bad, nullptr, "bad", &error));
  EXPECT_NE(error.find("length"), std::string::npos);
  bad.colors.clear();
  // Index 5 points past the three positions. Both refusals must leave the mesh without a surface.
  bad.indices = {0, 1, 5};
  EXPECT_FALSE(mesh.add_surface(bad, nullptr, "bad", &error));
  EXPECT_EQ(mesh.surface_count(), 0u);

  MeshArrays tri;
  // No normals are given. The edges (1, 0, 0) and (0, 0, -1) cross to (0, 1, 0), which is the
  // normal expected below.
  tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
  tri.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  uint64_t rev = mesh.revision();
  ASSERT_TRUE(mesh.add_surface(tri, StandardMaterial::make(Color(1, 1, 1)), "Roof", &error));
  EXPECT_GT(mesh.revision(), rev);
  MeshArrays box = primitives::box({1, 1, 1});
  primitives::translate(box, {0, 5, 0});
  ASSERT_TRUE(mesh.add_surface(box, nullptr, "Chimney"));
  EXPECT_EQ(mesh.find_surface("Chimney"), 1);
  EXPECT_EQ(mesh.find_surface("Door"), -1);
  // Normals were generated facing up for the counter-clockwise triangle seen from above.
  EXPECT_NEAR(mesh.surface(0).arrays.normals[0].y, 1.0f, 1e-5f);
  // The chimney is centred at y = 5 and reaches 5.5. The roof supplies y = 0, x = 1 and z = -1,
  // the chimney x = -0.5 and z = 0.5.
  EXPECT_TRUE(mesh.aabb().is_equal_approx(Aabb::from_min_max({-0.5f, 0, -1}, {1, 5.5f, 0.5f})));
}

TEST(MultiMeshBounds, MergeEveryDrawnInstance) {
  MultiMesh mm;
  mm.mesh = primitives::make_mesh(primitives::box({1, 1, 1}));
  mm.transforms = {Transform3D::from_translation({0, 0, 0}),
                   Transform3D::from_translation({10, 0, 0})};
  EXPECT_TRUE(
      mm.aabb().is_equal_approx(Aabb::from_min_max({-0.5f, -0.5f, -0.5f}, {10.5f, 0.5f, 0.5f})));
  // The second transform stays in the list, but an instance that is not drawn must not stretch the
  // bounds.
  mm.visible_count = 1;
  EXPECT_TRUE(mm.aabb().is_equal_approx(Aabb(glm::vec3(-0.5f), glm::vec3(1))));
}

TEST(CpuParticles, OneShotBurstLivesItsLifetimeAndFinishesOnce) {
  CpuParticles3D p;
  p.amount = 12;
  p.lifetime = 0.5f;
  p.one_shot = true;
  p.explosiveness = 1.0f;
  p.gravity = {0, 0, 0};
  // Equal limits, no spread and no gravity take the chance out of the motion, so positions can be
  // checked exactly.
  p.initial_velocity_min = p.initial_velocity_max = 2.0f;
  p.direction = {0, 1, 0};
  p.spread_degrees = 0.0f;
  p.set_position({1, 0, 0});
  int finished = 0;
  auto conn = p.finished.connect([&] { ++finished; });
  p.advance(0.1f);
  EXPECT_EQ(p.alive_count(), 12u);
  p.advance(0.1f);
  // 0.2 is 2 units per second over one step of 0.1, not two: the step that bears the particles
  // does not move them.
  for (const auto& q : p.particles()) EXPECT_NEAR(q.position.y, 0.2f, 1e-4f);
  std::vector<Transform3D> ts;
  std::vector<Color> cs;
  p.instances(ts, cs);
  EXPECT_EQ(ts.size(), 12u);
  // One more second runs well past the 0.5 lifetime, so steps taken after the end must not report
  // it again.
  for (int i = 0; i < 10; ++i) p.advance(0.1f);
  EXPECT_EQ(p.alive_count(), 0u);
  EXPECT_EQ(finished, 1);
  p.restart();
  p.advance(0.1f);
  EXPECT_EQ(p.alive_count(), 12u);
}

TEST(CpuParticles, BirthsFillTheEmissionSphereWithSizesInRange) {
  CpuParticles3D p;
  p.amount = 200;
  p.explosiveness = 1.0f;
  p.emission_sphere_radius = 0.24f;
  p.initial_velocity_min = p.initial_velocity_max = 0.0f;
  p.gravity = {0, 0, 0};
  p.scale_min = 0.055f;
  p.scale_max = 0.14f;
  p.set_position({2, 1, 0});
  // A step of no length still bears the whole burst, and the particles are seen where they were
  // born.
  p.advance(0.0f);
  ASSERT_EQ(p.alive_count(), 200u);
  float farthest = 0.0f, smallest = 1.0f, largest = 0.0f;
  for (const auto& q : p.particles()) {
    // Distances are taken from the node's position, since particle positions already include it.
    farthest = std::max(farthest, glm::length(q.position - glm::vec3(2, 1, 0)));
    smallest = std::min(smallest, q.scale);
    largest = std::max(largest, q.scale);
  }
  EXPECT_LE(farthest, 0.24f + 1e-5f);
  EXPECT_GT(farthest, 0.18f);  // not all at the centre
  EXPECT_GE(smallest, 0.055f);
  EXPECT_LE(largest, 0.14f);
  // The allowed sizes span 0.085, so 200 births that differ by less than 0.05 would mean the size
  // is hardly varied.
  EXPECT_GT(largest - smallest, 0.05f);
}

TEST(CpuParticles, SteadyEmitterSpreadsBirthsOverTheLifetime) {
  CpuParticles3D p;
  p.amount = 10;
  p.lifetime = 1.0f;
  p.advance(0.05f);
  size_t early = p.alive_count();
  // Ten births over one second come about 0.1 s apart, so 0.05 s allows the first and perhaps a
  // second.
  EXPECT_GE(early, 1u);
  EXPECT_LE(early, 2u);
  for (int i = 0; i < 10; ++i) p.advance(0.05f);
  // After 0.55 s in all, five or six births are due and none has reached its lifetime of 1; the
  // upper limit leaves room for one more.
  EXPECT_GE(p.alive_count(), 5u);
  EXPECT_LE(p.alive_count(), 7u);
}

}  // namespace
}  // namespace velmor
