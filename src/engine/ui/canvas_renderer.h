#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/canvas.h"

namespace velmor {
class GlDevice;
class GlShader;
class GlMeshBuffer;
class GlTexture;
}  // namespace velmor

namespace velmor::ui {

// Draws a Canvas draw list with the GL device: one vertex upload per frame and one draw call
// per command, with the command's clip rectangle as the scissor. Textures are uploaded on first
// use (premultiplied, so filtered edges do not darken) and again when their version moves on;
// textures not drawn for a while are dropped.
class CanvasRenderer {
 public:
  CanvasRenderer();
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Canvas units map to pixels of the bound target as pixel = point * scale + offset.
  // False with a reason when the shader cannot be built.
  bool draw(GlDevice& device, const Canvas& canvas, float scale = 1.0f, Vec2 offset = Vec2(0.0f),
            std::string* error = nullptr);
  // Frees every GPU object (before the context goes, or after it was lost).
  void release();

  // The GPU copy of a texture, uploaded now when new or changed (other 2D passes share it).
  GlTexture* gpu_texture(const Texture& texture);
  // Ends a frame of uploads: textures unused for a while give their GPU copy back. draw()
  // calls it; passes that only use gpu_texture() call it themselves.
  void end_frame();
  size_t cached_textures() const { return _textures.size(); }
  int last_draw_calls() const { return _last_draw_calls; }

 private:
  struct GpuTexture {
    uint64_t serial = 0;
    uint64_t version = 0;
    uint64_t last_frame = 0;
    std::unique_ptr<GlTexture> texture;
  };

  std::unique_ptr<GlShader> _shader;
  std::unique_ptr<GlMeshBuffer> _mesh;
  std::unordered_map<const Texture*, GpuTexture> _textures;
  uint64_t _frame = 0;
  int _last_draw_calls = 0;
};

}  // namespace velmor::ui
