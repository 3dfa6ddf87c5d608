/*
 * Turns packaged paths into shared glTF models and the scenes built from them, caching both under
 * the normalized path. A scene request goes through the model cache, which resolves the file
 * against the cache's own roots or the package-wide ones and loads it on a miss. Failed loads are
 * not cached, so a later request tries again.
 */
#include "engine/render/resource_cache.h"

#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"

namespace velmor {

// An empty list given here still counts as the cache's own roots; in set_roots it switches back to
// package_roots().
ResourceCache::ResourceCache(std::vector<std::filesystem::path> roots)
    : _own_roots(true), _roots(std::move(roots)) {}

ResourceCache& ResourceCache::shared() {
  static ResourceCache cache;
  return cache;
}

std::vector<std::filesystem::path> ResourceCache::roots() const {
  return _own_roots ? _roots : package_roots();
}

void ResourceCache::set_roots(std::vector<std::filesystem::path> roots) {
  // Must be read before the move below empties `roots`.
  _own_roots = !roots.empty();
  _roots = std::move(roots);
  // Entries are keyed by path alone, and under new roots the same path may name another file.
  clear();
}

std::optional<std::filesystem::path> ResourceCache::resolve(std::string_view packaged_path) const {
  return _own_roots ? find_packaged_file(packaged_path, _roots) : find_packaged_file(packaged_path);
}

bool ResourceCache::exists(std::string_view packaged_path) const {
  return resolve(packaged_path).has_value();
}

std::shared_ptr<ModelData> ResourceCache::load_model(std::string_view packaged_path,
                                                     std::string* error) {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) {
    if (error) *error = "not a packaged path: " + std::string(packaged_path);
    return nullptr;
  }
  // Looked up before resolving, so a model put in by store_model is served without a file.
  if (auto it = _models.find(*key); it != _models.end()) return it->second;
  auto file = resolve(*key);
  if (!file) {
    if (error) *error = "no packaged file at " + *key;
    return nullptr;
  }
  auto model = load_gltf_file(*file, error);
  if (model) _models[*key] = model;
  return model;
}

std::shared_ptr<ModelData> ResourceCache::cached_model(std::string_view packaged_path) const {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) return nullptr;
  auto it = _models.find(*key);
  return it == _models.end() ? nullptr : it->second;
}

void ResourceCache::store_model(std::string_view packaged_path, std::shared_ptr<ModelData> model) {
  auto key = normalize_packaged_path(packaged_path);
  if (!key || !model) return;
  auto it = _models.find(*key);
  // Drops the scene built from the replaced model; storing the same pointer again keeps it. The
  // comparison needs the old entry, so it precedes the assignment.
  if (it != _models.end() && it->second != model) _scenes.erase(*key);
  _models[*key] = std::move(model);
}

std::shared_ptr<ModelScene> ResourceCache::load_scene(std::string_view packaged_path,
                                                      std::string* error) {
  auto key = normalize_packaged_path(packaged_path);
  // A path that doesn't normalize falls through to load_model, which fills in `error`.
  if (key) {
    if (auto it = _scenes.find(*key); it != _scenes.end()) return it->second;
  }
  auto model = load_model(packaged_path, error);
  if (!model) return nullptr;
  auto scene = ModelScene::from_model(model, error);
  if (scene) _scenes[*key] = scene;
  return scene;
}

}  // namespace velmor
