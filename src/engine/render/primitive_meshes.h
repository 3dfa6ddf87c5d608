#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/render/mesh.h"

namespace velmor::primitives {

// Procedural shapes centred on the origin with y up, normals out, counter-clockwise fronts.
MeshArrays box(const glm::vec3& size);
// Flat square in the x-z plane facing +y.
MeshArrays plane(const glm::vec2& size);
// Axis y; a top or bottom radius of 0 makes a cone.
MeshArrays cylinder(float top_radius, float bottom_radius, float height, int radial_segments = 16,
                    bool caps = true);
MeshArrays sphere(float radius, float height, int radial_segments = 24, int rings = 12);
// `height` is the whole length, caps included (at least 2 x radius).
MeshArrays capsule(float radius, float height, int radial_segments = 16, int rings = 8);
// Ring lying in the x-z plane.
MeshArrays torus(float inner_radius, float outer_radius, int rings = 32, int ring_segments = 12);
// Triangular prism: the cross-section in x-y is a triangle whose apex sits at `left_to_right`
// (0..1) of the width; extruded along z.
MeshArrays prism(const glm::vec3& size, float left_to_right = 0.5f);

// A one-surface mesh.
std::shared_ptr<Mesh> make_mesh(MeshArrays arrays, std::shared_ptr<Material> material = nullptr,
                                std::string name = "");

// Paints every vertex one colour (for vertex-coloured kits built from primitives).
void set_color(MeshArrays& arrays, const glm::vec4& color);
// Moves, then keeps the shape's normals right (rotation only; no scale).
void translate(MeshArrays& arrays, const glm::vec3& offset);

}  // namespace velmor::primitives
