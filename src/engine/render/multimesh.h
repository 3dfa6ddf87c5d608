#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/node3d.h"

namespace velmor {

// Many copies of one mesh, each with its own transform (and colour, multiplied into the vertex
// colour), drawn in one call per surface.
struct MultiMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<Transform3D> transforms;
  // Empty, or one per transform.
  std::vector<Color> colors;
  // Instances drawn: all when negative.
  int visible_count = -1;

  size_t drawn_count() const {
    return visible_count < 0 ? transforms.size()
                             : std::min(transforms.size(), static_cast<size_t>(visible_count));
  }
  Aabb aabb() const;
};

class MultiMeshInstance3D : public Node3D {
 public:
  explicit MultiMeshInstance3D(std::string name = "MultiMeshInstance3D")
      : Node3D(std::move(name)) {}
  std::shared_ptr<MultiMesh> multimesh;
  std::shared_ptr<Material> material_override;
  bool cast_shadow = true;
  Aabb local_aabb() const override { return multimesh ? multimesh->aabb() : Aabb(); }
};

}  // namespace velmor
