/*
 * Loads packaged images and remembers the outcome per path. An entry is in one of three states: a
 * texture held for good, a weak link to a large picture, or an error text. load() tells them apart
 * by which members are set, so a new entry must keep to one of these forms.
 */
#include "engine/ui/texture_cache.h"

#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/package_root.h"
#include "engine/render/image.h"

namespace velmor::ui {

TextureCache::TextureCache() = default;

// Entries already loaded or failed stay as they are; clear() makes them be looked up in the new
// roots.
void TextureCache::set_search_roots(std::vector<std::string> roots) { _roots = std::move(roots); }

void TextureCache::clear() { _entries.clear(); }

// An absolute path is returned without checking that it exists; reading it then reports the
// failure.
std::optional<std::filesystem::path> TextureCache::find(const std::string& path) const {
  std::filesystem::path file(path);
  if (file.is_absolute()) return file;
  auto packaged = normalize_packaged_path(path);
  if (!packaged) return std::nullopt;
  // Icons are drawn from the PNG the build made of the SVG.
  if (std::filesystem::path(*packaged).extension() == ".svg")
    packaged->replace(packaged->size() - 4, 4, ".png");
  if (_roots.empty()) return find_packaged_file(*packaged);
  return find_packaged_file(*packaged, {_roots.begin(), _roots.end()});
}

TextureRef TextureCache::load(const std::string& path, std::string* error) {
  auto it = _entries.find(path);
  // Neither a texture nor an error marks a large picture.
  if (it != _entries.end() && !it->second.texture && it->second.error.empty()) {
    // A large picture is shared while something shows it, and read again after that.
    if (TextureRef shown = it->second.large.lock()) return shown;
    _entries.erase(it);
    it = _entries.end();
  }
  if (it == _entries.end()) {
    Entry entry;
    if (auto file = find(path)) {
      Image image;
      if (Image::load_file(*file, image, &entry.error)) {
        auto texture = std::make_shared<Texture>(image.width(), image.height());
        // Copies width * height * 4 bytes, so the image must hold four bytes per pixel.
        std::memcpy(texture->pixels.data(), image.data(), texture->pixels.size());
        texture->source = path;
        entry.error.clear();
        // A 512x512 picture is exactly 1048576 bytes and is kept; one more column makes it large.
        if (texture->pixels.size() > KEPT_BYTES) {
          entry.large = texture;
          it = _entries.emplace(path, std::move(entry)).first;
          // Returned from here because the entry holds no strong reference for the code below to
          // return.
          return texture;
        }
        entry.texture = std::move(texture);
      }
    }
    // The error must not stay empty, or the failure would look like a large picture's entry.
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
  // A path failing for the first time adds an entry, while a remembered failure leaves the count
  // unchanged.
  size_t before = cache.size();
  std::string error;
  TextureRef texture = cache.load(path, &error);
  // Warn on the first failure only; later calls hit the remembered entry.
  if (!texture && cache.size() != before) log::warning("texture: " + error);
  return texture;
}

}  // namespace velmor::ui
