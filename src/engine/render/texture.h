#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/gl_device.h"
#include "engine/render/image.h"

namespace velmor {

// A texture resource: the picture lives in memory and the GL texture is made the first time a
// renderer asks for it, so scenes and controls can hold textures without a GL context.
class Texture2D {
 public:
  explicit Texture2D(Image image, TextureOptions options = {}, std::string path = "");
  static std::shared_ptr<Texture2D> from_image(Image image, TextureOptions options = {});

  const Image& image() const { return _image; }
  glm::ivec2 size() const { return {_image.width(), _image.height()}; }
  int width() const { return _image.width(); }
  int height() const { return _image.height(); }
  const std::string& path() const { return _path; }
  const TextureOptions& options() const { return _options; }

  // Replaces the picture; the GL copy is refreshed on next use.
  void set_image(Image image);
  // Moves on with every new picture, so what was drawn with the old one can tell.
  uint64_t version() const { return _version; }
  // The GL texture, created or refreshed now. Needs a current GL context.
  GlTexture* gl_texture();
  // Forgets the GL copy (after a context loss).
  void release_gl() { _gl.reset(); }

 private:
  Image _image;
  TextureOptions _options;
  std::string _path;
  std::unique_ptr<GlTexture> _gl;
  bool _dirty = true;
  uint64_t _version = 1;
};

}  // namespace velmor
