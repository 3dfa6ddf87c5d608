#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/ui/texture.h"

namespace velmor::ui {

// Packaged images loaded once per path and shared by every control that shows them. A packaged
// ".svg" path gives the PNG rasterised next to it at build time. A path that fails is remembered
// as failed (and warned about once) so a screen rebuilt every frame does not retry the disk.
class TextureCache {
 public:
  TextureCache();

  // Null when the image cannot be read; `error` says why.
  TextureRef load(const std::string& path, std::string* error = nullptr);
  // Folders a relative path is looked up in, in order; the working directory by default.
  void set_search_roots(std::vector<std::string> roots);
  const std::vector<std::string>& search_roots() const { return _roots; }
  void clear();
  size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    TextureRef texture;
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
