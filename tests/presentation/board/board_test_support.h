#pragma once
// Small in-memory models, a package of them on disk, and a model source whose background loads
// the test finishes by hand.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/model_data.h"
#include "engine/render/model_scene.h"
#include "engine/render/resource_cache.h"
#include "presentation/board/board_model_source.h"
#include "scenes/kit_materials.h"
#include "support/test_support.h"

namespace velmor::testing {

// One quad mesh node; with `vertex_colors` its surface carries a colour array; the surface uses
// a material named `material_name`.
inline ModelData quad_model(const std::string& node_name, bool vertex_colors = true,
                            const std::string& material_name = "Kit") {
  ModelData m;
  ModelSurface s;
  s.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  s.indices = {0, 2, 1, 0, 3, 2};
  if (vertex_colors) s.colors.assign(4, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  s.material = 0;
  ModelMaterial mat;
  mat.name = material_name;
  m.materials.push_back(mat);
  m.meshes.push_back({node_name + "Mesh", {s}});
  ModelNode n;
  n.name = node_name;
  n.mesh = 0;
  m.nodes.push_back(n);
  m.roots = {0};
  return m;
}

inline std::shared_ptr<ModelScene> quad_scene(const std::string& node_name,
                                              bool vertex_colors = true,
                                              const std::string& material_name = "Kit") {
  return ModelScene::from_model(
      std::make_shared<ModelData>(quad_model(node_name, vertex_colors, material_name)));
}

// A package folder holding a quad model at each packaged path (its node named after the file),
// made the process's package while it lives (with the source tree behind it for the shaders).
class ModelPackage {
 public:
  explicit ModelPackage(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) add(p);
    _previous = package_roots();
    set_package_roots({_dir.path(), source_dir()});
    ResourceCache::shared().clear();
    KitMaterials::reset();
  }
  ~ModelPackage() {
    set_package_roots(_previous);
    ResourceCache::shared().clear();
    KitMaterials::reset();
  }
  void add(const std::string& packaged_path) {
    std::filesystem::path file = _dir.path() / packaged_path;
    std::filesystem::create_directories(file.parent_path());
    std::string stem = file.stem().string();
    save_glb(quad_model(stem), file);
  }
  const std::filesystem::path& path() const { return _dir.path(); }

 private:
  TempDir _dir;
  std::vector<std::filesystem::path> _previous;
};

// Models by path; background requests stay in progress until finish() is called.
class FakeModelSource : public BoardModelSource {
 public:
  std::map<std::string, std::shared_ptr<ModelScene>> files;   // what exists
  std::map<std::string, std::shared_ptr<ModelScene>> engine;  // already loaded in the engine
  std::set<std::string> refuse;                               // the loader says no
  std::set<std::string> loading;                              // requested, not finished
  std::set<std::string> finished;                             // requested and done
  std::map<std::string, int> loads;                           // synchronous loads per path
  std::vector<std::string> requests;                          // in order
  bool plain = false;                                         // load synchronously

  void add(const std::string& path, bool vertex_colors = true,
           const std::string& material_name = "Kit") {
    files[path] =
        quad_scene(std::filesystem::path(path).stem().string(), vertex_colors, material_name);
  }
  void finish(const std::string& path) {
    loading.erase(path);
    finished.insert(path);
  }

  bool exists(const std::string& path) override { return files.count(path) > 0; }
  std::shared_ptr<ModelScene> cached(const std::string& path) override {
    auto it = engine.find(path);
    return it == engine.end() ? nullptr : it->second;
  }
  std::shared_ptr<ModelScene> load(const std::string& path) override {
    ++loads[path];
    auto it = files.find(path);
    return it == files.end() ? nullptr : it->second;
  }
  bool synchronous() const override { return plain; }
  bool request(const std::string& path) override {
    if (refuse.count(path)) return false;
    requests.push_back(path);
    loading.insert(path);
    return true;
  }
  bool in_progress(const std::string& path) override { return loading.count(path) > 0; }
  std::shared_ptr<ModelScene> take(const std::string& path) override {
    finished.erase(path);
    auto it = files.find(path);
    return it == files.end() ? nullptr : it->second;
  }
};

}  // namespace velmor::testing
