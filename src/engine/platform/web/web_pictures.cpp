// WebP pictures in the web build: no libwebp here, so the page decodes every packaged WebP file
// with the browser's own decoder when the data package arrives (web/velmor_page.js keeps the
// pixels by file path) and the game takes them from there.
#include <emscripten.h>

#include <cstdlib>

#include "engine/render/image.h"
#include "engine/render/webp_decoder.h"

namespace velmor::webp {

namespace {

// Width and height in `size`, the RGBA pixels returned (malloc'd), or null when the page holds
// no picture for that file.
EM_JS(uint8_t*, velmor_page_picture, (const char* path, int* size), {
  var pictures = Module.velmorPictures || {};
  var picture = pictures[UTF8ToString(path)];
  if (!picture) return 0;
  var ptr = _malloc(picture.pixels.length);
  if (!ptr) return 0;
  HEAPU8.set(picture.pixels, ptr);
  HEAP32[size >> 2] = picture.width;
  HEAP32[(size >> 2) + 1] = picture.height;
  return ptr;
});

}  // namespace

bool decode(const uint8_t*, size_t, Image&, std::string* error) {
  if (error) *error = "WebP pictures are decoded by the page: load them by file";
  return false;
}

bool decoded_file(const std::filesystem::path& path, Image& out) {
  if (path.extension() != ".webp") return false;
  int size[2] = {0, 0};
  uint8_t* pixels = velmor_page_picture(path.lexically_normal().string().c_str(), size);
  if (!pixels) return false;
  out.assign(size[0], size[1], pixels);
  std::free(pixels);
  return true;
}

}  // namespace velmor::webp
