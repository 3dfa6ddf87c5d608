/*
 * Holds an image as tightly packed 8-bit RGBA rows and provides decoding, PNG output and simple
 * pixel edits. load_file reads the bytes and passes them to decode, which picks the WebP decoder
 * or stb by the leading bytes; save_png writes what encode_png returns. The methods share one
 * rule: _pixels has _width * _height * 4 bytes, so whatever changes the size must replace the
 * pixels too.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/webp_decoder.h"

namespace velmor {

namespace {
uint8_t to_byte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
// Callback for stb's PNG writer; context is the vector that encode_png passes in.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Negative sizes become zero. The pixel count uses the clamped members, so both must be declared
// before _pixels in the class.
Image::Image(int width, int height, Color fill_color)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * _height * 4) {
  fill(fill_color);
}

bool Image::decode(const uint8_t* data, size_t size, Image& out, std::string* error) {
  // A WebP file has RIFF at byte 0 and WEBP at byte 8, so 12 bytes must be present before
  // comparing.
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
    return webp::decode(data, size, out, error);
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return RGBA whatever the file holds; channels receives the file's own
  // count and is not used.
  uint8_t* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) {
    if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
    return false;
  }
  out._width = w;
  out._height = h;
  // stb owns its buffer, so the pixels are copied before it is freed. If stb fails, out is left
  // untouched.
  out._pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
  stbi_image_free(rgba);
  return true;
}

bool Image::load_file(const std::filesystem::path& path, Image& out, std::string* error) {
  std::filesystem::path actual = path;
  // A request for icon.svg reads icon.png beside it instead.
  if (actual.extension() == ".svg") actual.replace_extension(".png");
  // A true result ends the load here, without opening the file.
  if (webp::decoded_file(actual, out)) return true;
  std::ifstream in(actual, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + actual.string();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::string why;
  if (!decode(bytes.data(), bytes.size(), out, &why)) {
    if (error) *error = actual.string() + ": " + why;
    return false;
  }
  return true;
}

std::vector<uint8_t> Image::encode_png() const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  stbi_write_png_to_func(append_bytes, &out, _width, _height, 4, _pixels.data(), _width * 4);
  return out;
}

bool Image::save_png(const std::filesystem::path& path, std::string* error) const {
  if (empty()) {
    if (error) *error = "empty image";
    return false;
  }
  auto bytes = encode_png();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    if (error) *error = "write failed: " + path.string();
    return false;
  }
  return true;
}

// rgba must point to width * height * 4 readable bytes outside this image's own storage, which is
// being replaced.
void Image::assign(int width, int height, const uint8_t* rgba) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _pixels.assign(rgba, rgba + static_cast<size_t>(_width) * _height * 4);
}

// Reading outside the image gives transparent black. Inside, pixel (3, 2) of a 10-wide image
// starts at byte (2 * 10 + 3) * 4 = 92.
Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0, 0, 0, 0);
  const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

void Image::fill(Color c) {
  uint8_t v[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], v, 4);
}

// Copies pixels over the target, alpha included, with no blending. Parts outside are skipped, so x
// and y may be negative.
void Image::blit(const Image& src, int x, int y) {
  for (int sy = 0; sy < src._height; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= _height) continue;
    for (int sx = 0; sx < src._width; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= _width) continue;
      std::memcpy(&_pixels[(static_cast<size_t>(dy) * _width + dx) * 4],
                  &src._pixels[(static_cast<size_t>(sy) * src._width + sx) * 4], 4);
    }
  }
}

// Averages the block of source pixels behind each target pixel. Going from width 5 to 2, the
// columns cover 0-1 and 2-4.
Image Image::resized(int width, int height) const {
  Image out(width, height);
  if (empty() || out.empty()) return out;
  for (int y = 0; y < height; ++y) {
    // When enlarging, a block could be empty; the max keeps at least one pixel in it, so n is
    // never zero below.
    int y0 = y * _height / height, y1 = std::max(y0 + 1, (y + 1) * _height / height);
    for (int x = 0; x < width; ++x) {
      int x0 = x * _width / width, x1 = std::max(x0 + 1, (x + 1) * _width / width);
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned n = 0;
      for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
          const uint8_t* p = &_pixels[(static_cast<size_t>(yy) * _width + xx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
          ++n;
        }
      }
      uint8_t* d = &out._pixels[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

void Image::flip_vertical() {
  size_t row = static_cast<size_t>(_width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in; with an odd height the middle row stays where it is.
  for (int y = 0; y < _height / 2; ++y) {
    uint8_t* a = &_pixels[y * row];
    uint8_t* b = &_pixels[(_height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

// Scales colour by alpha and keeps alpha itself. A second call would darken translucent pixels
// again. Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
void Image::premultiply_alpha() {
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    unsigned a = _pixels[i + 3];
    for (int c = 0; c < 3; ++c)
      _pixels[i + c] = static_cast<uint8_t>((_pixels[i + c] * a + 127) / 255);
  }
}

}  // namespace velmor
