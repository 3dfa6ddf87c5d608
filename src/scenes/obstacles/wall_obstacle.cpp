/*
 * Builds one of five obstacle models from primitive meshes, added as children of the obstacle
 * itself. Everything goes through configure: it discards the old parts, refills the _materials
 * palette and runs the builder for the style, with any unknown style giving the house. An obstacle
 * that enters the tree without children configures itself as a house. The house takes its wall and
 * roof colours from its position, so it has to be placed before it is configured.
 */
#include "scenes/obstacles/wall_obstacle.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/primitive_meshes.h"
#include "scenes/mesh_assembly.h"

namespace velmor {

using assembly::add_part;
using assembly::hex;
using assembly::plain_material;
namespace prim = primitives;

namespace {

constexpr const char* WALL_COLORS[4] = {"#ead9b5", "#d9cdb1", "#e5c79d", "#c9d5c3"};
constexpr const char* ROOF_COLORS[4] = {"#b85f4a", "#8f5748", "#c47b4c", "#687f72"};

// One triangle in its own z = 0 plane facing +z (front) or -z (back), for the house's gables.
MeshArrays gable(bool front) {
  MeshArrays a;
  glm::vec3 n(0, 0, front ? 1.0f : -1.0f);
  glm::vec3 p0(-0.44f, 0.64f, 0.0f), p1(0.44f, 0.64f, 0.0f), p2(0.0f, 0.99f, 0.0f);
  if (front) {
    a.positions = {p0, p1, p2};
  } else {
    // Swapping the base corners reverses the winding, so the triangle's front agrees with its -z
    // normal.
    a.positions = {p1, p0, p2};
  }
  a.normals = {n, n, n};
  a.uvs = {{0, 1}, {1, 1}, {0.5f, 0}};
  return a;
}

}  // namespace

int VelmorWallObstacle::house_variant(float x, float z) {
  // int() cuts toward zero, as the board's other position hashes do.
  int h = static_cast<int>(x * 13.0f) + static_cast<int>(z * 7.0f);
  // The abs comes first because % keeps the sign, and a negative index would miss the colour
  // tables. For x = 2.5 and z = -3 the sum is 32 - 21 = 11, giving variant 3.
  return std::abs(h) % 4;
}

// An obstacle configured beforehand has children and keeps its style.
void VelmorWallObstacle::enter_tree() {
  if (child_count() == 0) configure("building");
}

void VelmorWallObstacle::configure(const std::string& style) {
  // The old parts are freed later, not inside this loop, so the new ones are added while they
  // still exist.
  for (Node* child : children()) child->queue_free();
  _materials.clear();
  const std::pair<const char*, const char*> palette[] = {
      {"wood", "#b87542"},       {"wood_light", "#e2a45d"}, {"rock", "#858b91"},
      {"rock_light", "#aeb6b8"}, {"hedge", "#28794c"},      {"hedge_light", "#58ad68"},
      {"water", "#27a9c4"},      {"foam", "#a4f0e8"}};
  // Filled before any builder runs: they look names up with [], which would yield a null material
  // for a missing one.
  for (const auto& [name, color] : palette) _materials[name] = plain_material(hex(color), 0.88f);
  if (style == "crates") {
    build_crates();
  } else if (style == "rock") {
    build_rocks();
  } else if (style == "hedge") {
    build_hedge();
  } else if (style == "water") {
    build_water();
  } else {
    build_house();
  }
}

void VelmorWallObstacle::build_crates() {
  // The lower crates reach up to 0.3 + 0.18 = 0.48 and the top one starts at 0.67 - 0.18 = 0.49,
  // so they do not cut into each other.
  const glm::vec3 centres[3] = {{-0.22f, 0.3f, 0.0f}, {0.22f, 0.3f, 0.0f}, {0.0f, 0.67f, 0.0f}};
  int i = 0;
  for (const glm::vec3& c : centres) {
    add_part(this, "Crate" + std::to_string(i), prim::box({0.42f, 0.36f, 0.42f}),
             _materials["wood"], {c});
    // The crate's faces lie at 0.21, so slats centred at 0.215 stand out a little at front and
    // back.
    for (float dz : {0.215f, -0.215f}) {
      add_part(this, "CrateSlat" + std::to_string(i), prim::box({0.28f, 0.035f, 0.015f}),
               _materials["wood_light"], {c + glm::vec3(0, 0, dz)});
    }
    ++i;
  }
}

void VelmorWallObstacle::build_rocks() {
  for (int i = 0; i < 4; ++i) {
    // Two columns by two rows: i = 3 has odd 1 and row 1 and sits at (0.15, 0.42, 0).
    float odd = float(i % 2), row = float(i / 2);
    assembly::Placement p;
    p.at = {-0.27f + 0.42f * odd, 0.24f + 0.18f * row, -0.12f + 0.12f * odd};
    p.scale = {0.55f, 0.48f, 0.5f};
    p.rotation = {0.15f * odd, 0.6f * i, 0.11f * i};
    add_part(this, "Rock" + std::to_string(i), prim::sphere(0.5f, 1.0f, 7, 4),
             _materials[i % 2 ? "rock_light" : "rock"], p);
  }
}

void VelmorWallObstacle::build_hedge() {
  for (int i = 0; i < 3; ++i) {
    assembly::Placement p;
    p.at = {-0.28f + 0.28f * i, 0.34f + 0.08f * float(i % 2), 0.0f};
    p.scale = {0.56f, 0.58f, 0.56f};
    add_part(this, "Hedge" + std::to_string(i), prim::sphere(0.5f, 1.0f, 8, 4),
             _materials[i == 1 ? "hedge_light" : "hedge"], p);
  }
}

void VelmorWallObstacle::build_water() {
  add_part(this, "WaterBasin", prim::box({1.15f, 0.12f, 1.15f}), _materials["water"],
           {{0.0f, 0.13f, 0.0f}});
  // The basin's top is at 0.19 and the foam's underside at 0.191, just clear of it.
  for (int i = 0; i < 3; ++i) {
    add_part(this, "Foam" + std::to_string(i), prim::box({0.18f, 0.018f, 0.035f}),
             _materials["foam"], {{-0.32f + 0.3f * i, 0.2f, -0.12f}});
  }
}

void VelmorWallObstacle::build_house() {
  // Read once, here: moving the house later does not change its colours.
  glm::vec3 at = position();
  int variant = house_variant(at.x, at.z);
  auto body = plain_material(hex(WALL_COLORS[variant]), 0.88f);
  // The gables sharing this material are single triangles, so both sides must be drawn.
  body->cull_mode = CullMode::DISABLED;
  auto roof = plain_material(hex(ROOF_COLORS[variant]), 0.88f);
  auto trim = plain_material(hex("#f0e4c9"), 0.88f);
  add_part(this, "HouseBody", prim::box({0.88f, 0.68f, 0.82f}), body, {{0.0f, 0.34f, 0.0f}});
  for (float z : {0.405f, -0.405f}) {
    auto* g =
        add_part(this, z > 0 ? "GableFront" : "GableBack", gable(z > 0), body, {{0.0f, 0.0f, z}});
    g->cast_shadow = true;
  }
  // The sign s mirrors offset and tilt, so each panel slopes down outwards and the two meet
  // slightly past the middle, near height 0.98.
  for (float s : {-1.0f, 1.0f}) {
    add_part(this, "RoofPanel", prim::box({0.66f, 0.1f, 0.98f}), roof,
             {{0.25f * s, 0.8f, 0.0f}, {0.0f, 0.0f, -0.57f * s}});
    add_part(this, "Eave", prim::box({0.055f, 0.12f, 0.99f}), trim,
             {{0.54f * s, 0.62f, 0.0f}, {0.0f, 0.0f, -0.57f * s}});
  }
  add_part(this, "Door", prim::box({0.2f, 0.43f, 0.035f}), _materials["wood"],
           {{0.0f, 0.22f, 0.424f}});
  for (float x : {-0.25f, 0.25f}) {
    add_part(this, "WindowPane", prim::box({0.17f, 0.18f, 0.035f}), _materials["water"],
             {{x, 0.44f, 0.424f}});
    // The bars reach 0.4595, in front of the pane's face at 0.4415, so the cross stays visible.
    add_part(this, "WindowBar", prim::box({0.19f, 0.025f, 0.025f}), trim, {{x, 0.44f, 0.447f}});
    add_part(this, "WindowBar", prim::box({0.025f, 0.2f, 0.025f}), trim, {{x, 0.44f, 0.447f}});
  }
  add_part(this, "Step", prim::box({0.28f, 0.07f, 0.16f}), trim, {{0.0f, 0.035f, 0.49f}});
  add_part(this, "Planter", prim::sphere(0.5f, 1.0f), plain_material(hex("#4a8b5b"), 0.88f),
           {{-0.56f, 0.19f, 0.27f}, {}, {0.18f, 0.22f, 0.18f}});
}

}  // namespace velmor
