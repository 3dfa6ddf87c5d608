#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace velmor {

// An 8-bit RGBA picture in memory, rows top to bottom. Decodes PNG, JPEG and WebP; a path ending
// in ".svg" loads the PNG rasterised next to it at build time (same name, ".png").
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color(0, 0, 0, 0));

  static bool load_file(const std::filesystem::path& path, Image& out, std::string* error);
  static bool decode(const uint8_t* data, size_t size, Image& out, std::string* error);
  // Writes a PNG; false (with a reason) on failure.
  bool save_png(const std::filesystem::path& path, std::string* error) const;
  std::vector<uint8_t> encode_png() const;

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }
  uint8_t* data() { return _pixels.data(); }
  const uint8_t* data() const { return _pixels.data(); }
  size_t byte_size() const { return _pixels.size(); }

  // Replaces the picture with `width` x `height` RGBA pixels copied from `rgba`.
  void assign(int width, int height, const uint8_t* rgba);

  Color pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  void fill(Color c);
  // Copies `src` with its top-left corner at (x, y), clipped; no blending.
  void blit(const Image& src, int x, int y);
  // Box-filtered resize.
  Image resized(int width, int height) const;
  void flip_vertical();
  // Multiplies colour by alpha (for premultiplied blending).
  void premultiply_alpha();

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace velmor
