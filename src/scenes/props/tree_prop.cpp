/*
 * Builds a tree out of primitive meshes, with the variant number choosing the colours while the
 * geometry stays the same. build() stores the variant, marks the old parts for freeing, then adds
 * trunk, branches, canopy clumps and sprigs straight under the node. Entering the scene tree
 * builds the stored variant unless children already exist, so build() may be called before that.
 */
#include "scenes/props/tree_prop.h"

#include "engine/render/primitive_meshes.h"
#include "scenes/mesh_assembly.h"

namespace velmor {

using assembly::add_part;
using assembly::hex;
using assembly::plain_material;
namespace prim = primitives;

namespace {

constexpr float ROUGHNESS = 0.93f;

// The % operator keeps the sign of a, so -1 % 3 is -1; adding n and taking the remainder again
// gives 2, which keeps a negative variant inside the arrays.
int floor_mod(int a, int n) { return ((a % n) + n) % n; }

}  // namespace

Color VelmorTreeProp::trunk_color(int variant) {
  return hex(variant % 2 == 0 ? "#76503a" : "#674736");
}

std::array<Color, 4> VelmorTreeProp::leaf_palette(int variant) {
  static const char* palettes[3][4] = {{"#32734d", "#3d8555", "#4b925b", "#639d61"},
                                       {"#356f52", "#47875e", "#589568", "#77a86f"},
                                       {"#397650", "#56875a", "#6b9657", "#86a95c"}};
  const auto& p = palettes[floor_mod(variant, 3)];
  return {hex(p[0]), hex(p[1]), hex(p[2]), hex(p[3])};
}

void VelmorTreeProp::enter_tree() {
  if (child_count() == 0) build(_variant);
}

void VelmorTreeProp::build(int tree_variant) {
  _variant = tree_variant;
  for (Node* child : children()) child->queue_free();
  const Color trunk = trunk_color(tree_variant);
  const auto leaves = leaf_palette(tree_variant);
  add_part(this, "Trunk", prim::cylinder(0.105f, 0.18f, 0.96f, 7), plain_material(trunk, ROUGHNESS),
           {{0.0f, 0.48f, 0.0f}});
  for (int b = 0; b < 3; ++b) {
    add_part(this, "Branch" + std::to_string(b), prim::cylinder(0.055f, 0.085f, 0.48f, 6),
             plain_material(trunk, ROUGHNESS),
             {{-0.18f + 0.18f * b, 0.78f + 0.1f * b, 0.0f}, {0.0f, 0.0f, b == 1 ? 0.62f : -0.62f}});
  }
  const glm::vec3 clumps[7] = {{-0.22f, 1.05f, 0.02f},  {0.19f, 1.08f, 0.05f},
                               {-0.12f, 1.31f, -0.08f}, {0.15f, 1.39f, -0.03f},
                               {0.0f, 1.62f, 0.0f},     {-0.38f, 1.35f, 0.1f},
                               {0.34f, 1.48f, 0.12f}};
  for (int k = 0; k < 7; ++k) {
    float radius = k < 4 ? 0.43f : 0.37f;
    assembly::Placement p;
    p.at = clumps[k];
    p.scale = {1.0f + 0.09f * float(k % 3), 0.94f + 0.12f * float(k % 2), 0.94f};
    p.rotation = {0.0f, 0.71f * k, 0.0f};
    // The variant also shifts which green each clump gets: for variant 1, clump 0 takes leaves[1]
    // and clump 3 wraps to leaves[0].
    add_part(this, "Canopy" + std::to_string(k), prim::sphere(radius, radius * 2.0f, 8, 5),
             plain_material(leaves[floor_mod(k + tree_variant, 4)], ROUGHNESS), p);
  }
  for (int k = 0; k < 3; ++k) {
    assembly::Placement p;
    // Sprigs sit off the centres of clumps 1 to 3; their greens are entries 2, 3 and 0 whatever
    // the variant.
    p.at = clumps[k + 1] + glm::vec3(0.18f, 0.17f, -0.1f);
    p.scale = {1.0f, 0.72f, 1.35f};
    add_part(this, "Sprig" + std::to_string(k), prim::sphere(0.12f, 0.17f, 6, 3),
             plain_material(leaves[(k + 2) % 4], ROUGHNESS), p);
  }
}

}  // namespace velmor
