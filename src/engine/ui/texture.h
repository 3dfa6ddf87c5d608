#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmor {
class GlTexture;
}

namespace velmor::ui {

// A CPU-side RGBA8 image. Controls and the canvas hold these; the GL renderer uploads them
// lazily (and again when `version` moves on) and keeps the GPU side itself, so layout and
// draw-list code runs without a GPU.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom, straight alpha
  std::string source;           // packaged path it came from, for messages
  uint64_t version = 1;         // bump after changing pixels
  bool filter = true;           // linear sampling
  // A picture the GPU draws itself (a live 3D view, premultiplied): the canvas renderer binds
  // it as it is and uploads nothing, `pixels` staying empty. Its owner sets it anew before each
  // frame's canvas is drawn; a copy does not take it.
  GlTexture* gpu = nullptr;

  // Tells textures apart for the GPU cache even when one is freed and another takes its
  // address; a copy is a new texture.
  uint64_t serial = next_serial();

  Texture() = default;
  Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  Texture(const Texture& o)
      : width(o.width), height(o.height), pixels(o.pixels), source(o.source), filter(o.filter) {}
  Texture& operator=(const Texture& o) {
    if (this != &o) {
      width = o.width;
      height = o.height;
      pixels = o.pixels;
      source = o.source;
      filter = o.filter;
      ++version;
    }
    return *this;
  }
  bool valid() const { return width > 0 && height > 0; }
  uint8_t* pixel(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* pixel(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }

 private:
  static uint64_t next_serial() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
  }
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace velmor::ui
