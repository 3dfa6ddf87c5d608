#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model_data.h"
#include "engine/render/node3d.h"

namespace velmor {

// A material read from a model file; keeps the file's material name so passes over a model can
// tell surfaces apart ("Signal_" lamps keep their own look).
class ImportedMaterial : public StandardMaterial {
 public:
  std::string resource_name;
  std::shared_ptr<Material> duplicate() const override {
    return std::make_shared<ImportedMaterial>(*this);
  }
};

// A loaded model turned into scene resources: one Mesh per model mesh and one material per model
// material, shared by every instance (so identical pieces draw instanced). Holds no GPU objects.
class ModelScene {
 public:
  // Null with a reason when a mesh cannot be built (mismatched arrays).
  static std::shared_ptr<ModelScene> from_model(std::shared_ptr<const ModelData> model,
                                                std::string* error = nullptr);

  // A new node tree, not in any scene tree: a Node3D named `root_name` holding the file's
  // top-level nodes, each a MeshInstance3D when it has a mesh, a Node3D otherwise, with the
  // file's names and transforms.
  std::unique_ptr<Node3D> instantiate(const std::string& root_name = "Model") const;

  const std::shared_ptr<const ModelData>& model() const { return _model; }
  const std::vector<std::shared_ptr<Mesh>>& meshes() const { return _meshes; }
  const std::vector<std::shared_ptr<ImportedMaterial>>& materials() const { return _materials; }

 private:
  std::unique_ptr<Node3D> make_node(int index) const;

  std::shared_ptr<const ModelData> _model;
  std::vector<std::shared_ptr<Mesh>> _meshes;
  std::vector<std::shared_ptr<ImportedMaterial>> _materials;
};

// The file's linear colour as the renderer's (display-encoded) colour.
Color model_color_to_display(const glm::vec4& linear);

}  // namespace velmor
