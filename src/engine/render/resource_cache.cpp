#include "engine/render/resource_cache.h"

#include <system_error>

#include "engine/render/gltf_loader.h"

namespace velmor {

namespace {

constexpr std::string_view PACKAGE_PREFIX = "res://";

std::optional<std::filesystem::path> search_up(std::filesystem::path dir) {
  std::error_code ec;
  for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
    if (std::filesystem::is_directory(dir / "assets", ec)) return dir;
    std::filesystem::path up = dir.parent_path();
    if (up == dir) break;
    dir = up;
  }
  return std::nullopt;
}

}  // namespace

ResourceCache::ResourceCache(std::filesystem::path root) : _root(std::move(root)) {}

ResourceCache& ResourceCache::shared() {
  static ResourceCache cache(default_root());
  return cache;
}

std::filesystem::path ResourceCache::default_root() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (auto found = search_up(cwd)) return *found;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (auto found = search_up(exe.parent_path())) return *found;
  }
  return cwd;
}

void ResourceCache::set_root(std::filesystem::path root) {
  _root = std::move(root);
  clear();
}

std::optional<std::string> ResourceCache::normalize(std::string_view packaged_path) {
  std::string_view p = packaged_path;
  if (p.substr(0, PACKAGE_PREFIX.size()) == PACKAGE_PREFIX) p.remove_prefix(PACKAGE_PREFIX.size());
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  // Packaged paths stay inside the resource folder.
  std::filesystem::path rel(p);
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  return std::string(p);
}

std::optional<std::filesystem::path> ResourceCache::resolve(std::string_view packaged_path) const {
  auto rel = normalize(packaged_path);
  if (!rel) return std::nullopt;
  return _root / *rel;
}

bool ResourceCache::exists(std::string_view packaged_path) const {
  auto file = resolve(packaged_path);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

std::shared_ptr<ModelData> ResourceCache::load_model(std::string_view packaged_path,
                                                     std::string* error) {
  auto key = normalize(packaged_path);
  if (!key) {
    if (error) *error = "not a packaged path: " + std::string(packaged_path);
    return nullptr;
  }
  if (auto it = _models.find(*key); it != _models.end()) return it->second;
  if (!exists(*key)) {
    if (error) *error = "no packaged file at " + *key;
    return nullptr;
  }
  auto model = load_gltf_file(_root / *key, error);
  if (model) _models[*key] = model;
  return model;
}

std::shared_ptr<ModelData> ResourceCache::cached_model(std::string_view packaged_path) const {
  auto key = normalize(packaged_path);
  if (!key) return nullptr;
  auto it = _models.find(*key);
  return it == _models.end() ? nullptr : it->second;
}

void ResourceCache::store_model(std::string_view packaged_path, std::shared_ptr<ModelData> model) {
  auto key = normalize(packaged_path);
  if (!key || !model) return;
  auto it = _models.find(*key);
  if (it != _models.end() && it->second != model) _scenes.erase(*key);
  _models[*key] = std::move(model);
}

std::shared_ptr<ModelScene> ResourceCache::load_scene(std::string_view packaged_path,
                                                      std::string* error) {
  auto key = normalize(packaged_path);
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
