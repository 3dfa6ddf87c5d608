#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/model_data.h"
#include "engine/render/model_scene.h"

namespace velmor {

// Packaged resources by path. A packaged path is relative to the game's resource folder
// ("assets/tandel_cidade/road.glb", "materials/city_water", "data/levels.json"); a "res://" prefix
// is accepted and means the same. Loaded models are kept until clear(). Main thread only.
class ResourceCache {
 public:
  explicit ResourceCache(std::filesystem::path root);

  // The cache over the default resource folder (see default_root).
  static ResourceCache& shared();
  // The nearest folder holding "assets", looking up from the working folder and then from the
  // executable's folder; the working folder when none is found.
  static std::filesystem::path default_root();

  const std::filesystem::path& root() const { return _root; }
  void set_root(std::filesystem::path root);

  // The file a packaged path names, or nothing for an empty, absolute or escaping ("..") path.
  std::optional<std::filesystem::path> resolve(std::string_view packaged_path) const;
  // The path without a "res://" prefix, or nothing when it is unsafe (as above).
  static std::optional<std::string> normalize(std::string_view packaged_path);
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
  std::filesystem::path _root;
  std::map<std::string, std::shared_ptr<ModelData>, std::less<>> _models;
  std::map<std::string, std::shared_ptr<ModelScene>, std::less<>> _scenes;
};

}  // namespace velmor
