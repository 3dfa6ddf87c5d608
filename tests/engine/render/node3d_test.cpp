/*
 * Checks the transform arithmetic under nodes, lights and cameras against values worked out by
 * hand. Euler angles make a basis, bases and origins compose down the tree into global transforms,
 * and cameras use those to turn pixels into rays and points back into pixels. Angles are degrees
 * in the node setters and radians in the basis and Transform3D functions. A node looks along its
 * own -z, and with the cameras here north, also -z, is up the screen.
 */
#include "engine/render/node3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {
namespace {

void expect_vec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Node3DEuler, YawThenPitchThenRollMatchesAxisRotations) {
  // Each case is pitch, yaw, roll. Pitch stays within 90 degrees either way, as beyond that other
  // angles describe the same basis and the way back could not return these.
  const glm::vec3 cases[] = {
      {0, 0, 0}, {-48, -28, 0}, {30, 120, -15}, {-89, 45, 10}, {10, -170, 80}};
  for (const auto& deg : cases) {
    glm::vec3 r = glm::radians(deg);
    // The rightmost factor acts first, so a vector is rolled, then pitched, then yawed; another
    // order gives another basis once two angles are nonzero.
    glm::mat4 expected = glm::rotate(glm::mat4(1), r.y, {0, 1, 0}) *
                         glm::rotate(glm::mat4(1), r.x, {1, 0, 0}) *
                         glm::rotate(glm::mat4(1), r.z, {0, 0, 1});
    glm::mat3 b = basis_from_euler_yxz(r);
    for (int c = 0; c < 3; ++c) expect_vec(b[c], glm::vec3(expected[c]), 1e-5f);
    // And back: the angles come out as they went in.
    expect_vec(glm::degrees(euler_yxz_from_basis(b)), deg, 1e-2f);
  }
}

TEST(Node3DEuler, LightAnglesGiveTheirShiningDirections) {
  struct Case {
    glm::vec3 euler_degrees;
    glm::vec3 direction;
  };
  // The direction is the turned -z axis. For pitch -48 and yaw -28, y is sin(-48) = -0.743, x is
  // sin(28) * cos(48) = 0.314 and z is -cos(28) * cos(48) = -0.591.
  const Case cases[] = {{{-48, -28, 0}, {0.314f, -0.743f, -0.591f}},
                        {{-25, 150, 0}, {-0.453f, -0.423f, 0.785f}},
                        {{-37, -50, 0}, {0.612f, -0.602f, -0.513f}},
                        {{-49, -37, 0}, {0.395f, -0.755f, -0.524f}}};
  for (const auto& c : cases) {
    DirectionalLight3D sun;
    sun.set_rotation_degrees(c.euler_degrees);
    expect_vec(sun.direction(), c.direction, 2e-3f);
  }
}

TEST(Node3DTransform, GlobalTransformsComposeThroughPlainNodes) {
  Node3D root("Root");
  root.set_position({10, 0, 0});
  root.set_rotation_degrees({0, 90, 0});  // local -z now points to world -x
  // The group is a plain Node with no transform, so the child must still find the root's through
  // it.
  auto* group = root.make_child<Node>("Group");
  auto* child = group->make_child<Node3D>("Child");
  child->set_position({0, 1, -2});
  // The root's turn takes (0, 1, -2) to (-2, 1, 0), and its position adds 10 to x.
  expect_vec(child->global_position(), {8, 1, 0});
  child->set_global_position({0, 0, 0});
  expect_vec(child->global_position(), {0, 0, 0});
  // World zero is (-10, 0, 0) from the root, and undoing the 90 degree yaw makes that (0, 0, -10).
  expect_vec(child->position(), {0, 0, -10});
  // Scale and rotation survive each other's setters.
  child->set_scale({2, 3, 4});
  child->set_rotation_degrees({0, 30, 0});
  expect_vec(child->scale(), {2, 3, 4});
  expect_vec(child->rotation_degrees(), {0, 30, 0}, 1e-3f);
  // With uneven scale and rotation together, the way back needs a true inverse; a transposed basis
  // would not undo it.
  expect_vec(child->to_local(child->to_global({1, 2, 3})), {1, 2, 3});
}

TEST(Node3DTransform, LookAtTurnsMinusZToTheTarget) {
  Node3D parent;
  parent.set_position({3, 0, 0});
  auto* cam = parent.make_child<Camera3D>("Camera");
  // Eye and target are world positions, so the parent's offset of 3 must be taken out of the
  // camera's local position.
  cam->look_at_from_position({0, 12.5f, 14.5f}, {0, 0, 0});
  glm::vec3 forward = -glm::normalize(cam->global_transform().basis[2]);
  expect_vec(forward, glm::normalize(glm::vec3(0, -12.5f, -14.5f)));
  expect_vec(cam->global_position(), {0, 12.5f, 14.5f});
  expect_vec(cam->global_transform().basis[0], {1, 0, 0});  // level horizon
}

TEST(Node3DTransform, InterpolationBlendsRotationAndOrigin) {
  Transform3D a;
  Transform3D b = Transform3D::from_euler({0, glm::radians(90.0f), 0}, {4, 0, 2});
  Transform3D mid = a.interpolate_with(b, 0.5f);
  expect_vec(mid.origin, {2, 0, 1});
  expect_vec(glm::degrees(mid.euler()), {0, 45, 0}, 1e-2f);
  EXPECT_TRUE(a.interpolate_with(b, 1.0f).is_equal_approx(b, 1e-4f));
  EXPECT_TRUE((b * b.affine_inverse()).is_equal_approx(Transform3D(), 1e-5f));
}

TEST(Node3DAabb, BoundsFollowRotationScaleAndTheBranch) {
  Aabb unit(glm::vec3(-1), glm::vec3(2));
  Aabb turned = unit.transformed(Transform3D::from_euler({0, glm::radians(45.0f), 0}, {5, 0, 0}));
  // A square of side 2 turned by 45 degrees reaches sqrt(2) = 1.414 from its centre, so the
  // refitted box grows in x and z but not in y.
  float half = std::sqrt(2.0f);
  EXPECT_TRUE(turned.is_equal_approx(Aabb({5 - half, -1, -half}, {2 * half, 2, 2 * half})));

  Node3D root;
  root.set_position({0, 1, 0});
  root.set_scale({2, 2, 2});
  auto mesh = primitives::make_mesh(primitives::box({1, 1, 1}));
  auto* a = root.make_child<MeshInstance3D>("A", mesh);
  a->set_position({-3, 0, 0});
  auto* b = root.make_child<MeshInstance3D>("B", mesh);
  b->set_position({3, 0, 0});
  auto* hidden = root.make_child<MeshInstance3D>("Hidden", mesh);
  hidden->set_position({0, 50, 0});
  hidden->hide();
  Aabb all = root.global_aabb_of_branch();
  // The root's scale of 2 puts the centres at x = -6 and 6, with boxes 2 wide, hence -7 to 7. The
  // hidden box would sit at y = 101 and must not count.
  EXPECT_TRUE(all.is_equal_approx(Aabb::from_min_max({-7, 0, -1}, {7, 2, 1})))
      << all.position.x << " " << all.size.x;
  // Merging two empty boxes must stay empty and not become a point at the origin.
  EXPECT_FALSE(Aabb().merged(Aabb()).valid);
}

TEST(Camera3DRays, OrthographicRaysMeetTheGroundUnderThePixel) {
  Camera3D cam;
  cam.set_orthogonal(16.0f, 0.05f, 100.0f);
  cam.look_at_from_position({0, 12.5f, 14.5f}, {0, 0, 0});
  glm::vec2 vp(1280, 800);
  auto ground = [&](glm::vec2 px) {
    glm::vec3 o = cam.project_ray_origin(px, vp), d = cam.project_ray_normal(px, vp);
    // Solves o.y + t * d.y = 0 for the distance to the ground; the ray must not run level.
    return o + d * (-o.y / d.y);
  };
  expect_vec(ground({640, 400}), {0, 0, 0});
  // 400 px is half the visible height (8 units): 100 px right is 2 units east.
  expect_vec(ground({740, 400}), {2, 0, 0});
  // Up the screen goes north (-z); the view is tilted, so the ground step is longer.
  glm::vec3 up = ground({640, 300});
  // The view drops 12.5 over a length of 19.14, so 2 units on the screen cover 2 * 19.14 / 12.5 =
  // 3.06 on the ground.
  EXPECT_LT(up.z, -2.0f);
  EXPECT_NEAR(up.x, 0.0f, 1e-3f);
  glm::vec2 back = cam.unproject_position({2, 0, 0}, vp);
  EXPECT_NEAR(back.x, 740.0f, 0.05f);
  EXPECT_NEAR(back.y, 400.0f, 0.05f);
}

TEST(Camera3DRays, PerspectiveRaysFanOutFromTheEye) {
  Camera3D cam;
  cam.set_perspective(90.0f, 0.1f, 100.0f);
  // Looking straight down, an up of +y would lie along the view and fix no horizon, so north is
  // given instead.
  cam.look_at_from_position({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
  glm::vec2 vp(800, 800);
  struct Case {
    glm::vec2 px;
    glm::vec3 ground;
  };
  // At 90 degrees and 10 units up, half the screen covers 10 units, or 40 px per unit: 200 px
  // right and down is (5, 0, 5).
  const Case cases[] = {{{400, 400}, {0, 0, 0}},
                        {{800, 400}, {10, 0, 0}},
                        {{400, 0}, {0, 0, -10}},
                        {{600, 600}, {5, 0, 5}}};
  for (const auto& c : cases) {
    glm::vec3 o = cam.project_ray_origin(c.px, vp), d = cam.project_ray_normal(c.px, vp);
    expect_vec(o, {0, 10, 0});
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    expect_vec(o + d * (-o.y / d.y), c.ground);
  }
  expect_vec(cam.project_position({800, 400}, 10.0f, vp), {10, 0, 0});
  EXPECT_TRUE(cam.is_position_behind({0, 20, 0}));
  EXPECT_FALSE(cam.is_position_behind({0, 0, 0}));
}

TEST(Camera3DRays, OffsetsMoveTheDrawnPointNotTheNode) {
  // Looking straight down from 10 up, north at the top of the screen.
  Camera3D cam;
  cam.set_orthogonal(8.0f, 0.05f, 100.0f);
  cam.look_at_from_position({0, 10, 0}, {0, 0, 0}, {0, 0, -1});
  const glm::vec2 vp(800, 800);
  const glm::vec2 centre(400, 400);
  cam.set_offsets(-3.0f, 1.0f);
  expect_vec(cam.position(), {0, 10, 0});
  expect_vec(cam.eye_transform().origin, {-3, 10, -1});
  // The screen centre now shows the point the offsets moved to; what was at the centre moved
  // right and down on the screen by the same world distance (100 px per unit).
  glm::vec3 o = cam.project_ray_origin(centre, vp), d = cam.project_ray_normal(centre, vp);
  expect_vec(o + d * (-o.y / d.y), {-3, 0, -1});
  // World zero is now 3 units right of the centre and 1 below it: 400 + 300 = 700 and 400 + 100 =
  // 500.
  glm::vec2 origin_on_screen = cam.unproject_position({0, 0, 0}, vp);
  EXPECT_NEAR(origin_on_screen.x, 700.0f, 0.05f);
  EXPECT_NEAR(origin_on_screen.y, 500.0f, 0.05f);
  cam.set_offsets(0.0f, 0.0f);
  origin_on_screen = cam.unproject_position({0, 0, 0}, vp);
  EXPECT_NEAR(origin_on_screen.x, 400.0f, 0.05f);
}

TEST(Camera3DCurrent, OnlyOneCameraOfABranchIsCurrent) {
  Node root;
  auto* a = root.make_child<Camera3D>("A");
  // B hangs one level deeper than A, so making it current must reach beyond its siblings to switch
  // A off.
  auto* b = root.make_child<Node3D>("Arm")->make_child<Camera3D>("B");
  a->make_current();
  b->make_current();
  EXPECT_FALSE(a->is_current());
  EXPECT_TRUE(b->is_current());
}

}  // namespace
}  // namespace velmor
