/*
 * Keeps a picture in memory and brings its GL copy up to date only when gl_texture() is called.
 */
#include "engine/render/texture.h"

namespace velmor {

Texture2D::Texture2D(Image image, TextureOptions options, std::string path)
    : _image(std::move(image)), _options(options), _path(std::move(path)) {}

std::shared_ptr<Texture2D> Texture2D::from_image(Image image, TextureOptions options) {
  return std::make_shared<Texture2D>(std::move(image), options);
}

void Texture2D::set_image(Image image) {
  _image = std::move(image);
  _dirty = true;
  ++_version;
}

GlTexture* Texture2D::gl_texture() {
  if (_image.empty()) return nullptr;
  if (_gl && !_dirty) return _gl.get();
  // A picture of the same size is uploaded into the existing texture, so pointers to it stay good;
  // another size replaces the object.
  if (_gl && _gl->width() == _image.width() && _gl->height() == _image.height()) {
    _gl->update(0, 0, _image.width(), _image.height(), _image.data());
  } else {
    _gl = GlTexture::from_image(_image, _options);
  }
  _dirty = false;
  return _gl.get();
}

}  // namespace velmor
