/*
 * Decodes WebP bytes with libwebp. Image::assign copies the pixels, so libwebp's own buffer is
 * freed right after, and a failed decode returns before `out` is touched.
 */
#include <webp/decode.h>

#include "engine/render/image.h"
#include "engine/render/webp_decoder.h"

namespace velmor::webp {

bool decode(const uint8_t* data, size_t size, Image& out, std::string* error) {
  int w = 0, h = 0;
  uint8_t* rgba = WebPDecodeRGBA(data, size, &w, &h);
  if (!rgba) {
    if (error) *error = "not a readable WebP image";
    return false;
  }
  out.assign(w, h, rgba);
  WebPFree(rgba);
  return true;
}

bool decoded_file(const std::filesystem::path& /*path*/, Image& /*out*/) { return false; }

}  // namespace velmor::webp
