#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/texture.h"

namespace velmor::ui {

// Packaged images loaded once per path and shared by every control that shows them. A packaged
// path is found in the package roots (engine/core/package_root); a ".svg" path gives the PNG the
// build rasterised at the same packaged path. An absolute path is read as it stands. A path that
// fails is remembered as failed (and warned about once) so a screen rebuilt every frame does not
// retry the disk. Pictures larger than KEPT_BYTES (the poster, the painted backdrops) are kept
// only while something shows them, so that they do not stay in memory for the rest of the game.
class TextureCache {
 public:
  static constexpr size_t KEPT_BYTES = size_t(1) << 20;

  TextureCache();

  // Null when the image cannot be read; `error` says why.
  TextureRef load(const std::string& path, std::string* error = nullptr);
  // Folders a packaged path is looked up in, in order; empty (the default): the package roots.
  void set_search_roots(std::vector<std::string> roots);
  const std::vector<std::string>& search_roots() const { return _roots; }
  void clear();
  size_t size() const { return _entries.size(); }

 private:
  // The file an image path names, or nothing when none is found or the path is unsafe.
  std::optional<std::filesystem::path> find(const std::string& path) const;

  struct Entry {
    TextureRef texture;
    std::weak_ptr<Texture> large;  // a large picture, while something holds it
    std::string error;
  };
  std::map<std::string, Entry> _entries;
  std::vector<std::string> _roots;
};

// The process-wide cache.
TextureCache& texture_cache();
// Shorthand for texture_cache().load(path): null (with a logged warning) on failure.
TextureRef load_texture(const std::string& path);

}  // namespace velmor::ui
