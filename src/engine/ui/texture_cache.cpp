#include "engine/ui/texture_cache.h"

#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/image.h"

namespace velmor::ui {

TextureCache::TextureCache() : _roots{"."} {}

void TextureCache::set_search_roots(std::vector<std::string> roots) {
  _roots = std::move(roots);
  if (_roots.empty()) _roots.push_back(".");
}

void TextureCache::clear() { _entries.clear(); }

TextureRef TextureCache::load(const std::string& path, std::string* error) {
  auto it = _entries.find(path);
  if (it == _entries.end()) {
    Entry entry;
    std::filesystem::path file(path);
    std::vector<std::filesystem::path> tries;
    if (file.is_absolute()) {
      tries.push_back(file);
    } else {
      for (const auto& root : _roots) tries.push_back(std::filesystem::path(root) / file);
    }
    for (const auto& candidate : tries) {
      std::filesystem::path on_disk = candidate;
      if (on_disk.extension() == ".svg") on_disk.replace_extension(".png");
      std::error_code ec;
      if (!std::filesystem::exists(on_disk, ec) && &candidate != &tries.back()) continue;
      Image image;
      std::string why;
      if (!Image::load_file(candidate, image, &why)) {
        entry.error = why;
        break;
      }
      auto texture = std::make_shared<Texture>(image.width(), image.height());
      std::memcpy(texture->pixels.data(), image.data(), texture->pixels.size());
      texture->source = path;
      entry.texture = std::move(texture);
      entry.error.clear();
      break;
    }
    if (!entry.texture && entry.error.empty()) entry.error = "no image at " + path;
    it = _entries.emplace(path, std::move(entry)).first;
  }
  if (!it->second.texture && error) *error = it->second.error;
  return it->second.texture;
}

TextureCache& texture_cache() {
  static TextureCache cache;
  return cache;
}

TextureRef load_texture(const std::string& path) {
  TextureCache& cache = texture_cache();
  size_t before = cache.size();
  std::string error;
  TextureRef texture = cache.load(path, &error);
  // Warn on the first failure only; later calls hit the remembered entry.
  if (!texture && cache.size() != before) log::warning("texture: " + error);
  return texture;
}

}  // namespace velmor::ui
