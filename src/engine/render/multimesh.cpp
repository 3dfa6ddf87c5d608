/*
 * Merges the mesh's box under each drawn copy's transform; without a mesh, returns the default
 * box.
 */
#include "engine/render/multimesh.h"

namespace velmor {

Aabb MultiMesh::aabb() const {
  Aabb out;
  if (!mesh) return out;
  Aabb local = mesh->aabb();
  size_t n = drawn_count();
  for (size_t i = 0; i < n; ++i) out = out.merged(local.transformed(transforms[i]));
  return out;
}

}  // namespace velmor
