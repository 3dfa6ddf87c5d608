#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/model_data.h"
#include "engine/render/model_scene.h"

namespace velmor {

// Packaged resources by packaged path ("assets/tandel_cidade/road.glb", "res://data/levels.json";
// see engine/core/package_root), found in the process's package roots unless the cache was given
// its own. Loaded models are kept until clear(). Main thread only.
class ResourceCache {
 public:
  // Over the process's package roots, as they are at each look-up.
  ResourceCache() = default;
  // Over these folders only, in order (tests, tools reading a folder of their own).
  explicit ResourceCache(std::vector<std::filesystem::path> roots);
  explicit ResourceCache(std::filesystem::path root)
      : ResourceCache(std::vector<std::filesystem::path>{std::move(root)}) {}

  // The cache over the process's package roots.
  static ResourceCache& shared();

  // The folders looked in, in order.
  std::vector<std::filesystem::path> roots() const;
  // Looks in these folders from now on (empty: the process's roots) and forgets what was loaded.
  void set_roots(std::vector<std::filesystem::path> roots);

  // The file a packaged path names, or nothing for an unsafe path or when no root holds it.
  std::optional<std::filesystem::path> resolve(std::string_view packaged_path) const;
  // Whether a packaged file exists at the path (loaded or not).
  bool exists(std::string_view packaged_path) const;

  // The loaded model, from the cache or read now; null (with a reason) when it cannot be read.
  // A failed load is not remembered: a later call tries again.
  std::shared_ptr<ModelData> load_model(std::string_view packaged_path,
                                        std::string* error = nullptr);
  // The model when it is already loaded, else null; never reads a file.
  std::shared_ptr<ModelData> cached_model(std::string_view packaged_path) const;
  // Stores a model loaded elsewhere (the background loader).
  void store_model(std::string_view packaged_path, std::shared_ptr<ModelData> model);
  size_t model_count() const { return _models.size(); }

  // The model as shared scene resources, ready to instantiate; built once per loaded model.
  std::shared_ptr<ModelScene> load_scene(std::string_view packaged_path,
                                         std::string* error = nullptr);
  void clear() {
    _models.clear();
    _scenes.clear();
  }

 private:
  bool _own_roots = false;
  std::vector<std::filesystem::path> _roots;
  std::map<std::string, std::shared_ptr<ModelData>, std::less<>> _models;
  std::map<std::string, std::shared_ptr<ModelScene>, std::less<>> _scenes;
};

}  // namespace velmor
