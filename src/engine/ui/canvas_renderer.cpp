/*
 * Turns a recorded canvas into GL draw calls. draw() builds the shader and mesh on its first run,
 * uploads the whole vertex and index list, then walks the commands, setting scissor and texture
 * before each indexed draw. Textures resolve through gpu_texture(), which stamps its cache entry
 * with the current frame number; end_frame() evicts entries by those stamps and then advances the
 * number, so it has to follow the frame's texture use.
 */
#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl_device.h"
#include "engine/ui/textured_shader.h"

namespace velmor::ui {

namespace {

// Textures unused for this many frames give their GPU copy back.
constexpr uint64_t TEXTURE_IDLE_FRAMES = 600;

}  // namespace

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

// The object stays usable: the next draw() finds no shader and rebuilds it together with the mesh,
// and textures upload again on demand.
void CanvasRenderer::release() {
  _textures.clear();
  _mesh.reset();
  _shader.reset();
}

// The cache is keyed by address. A different serial forces a new GL texture, while a new version
// at the same serial and size reuses the old one. The cache owns the result, so the pointer lasts
// only until the entry is replaced, evicted or released.
GlTexture* CanvasRenderer::gpu_texture(const Texture& texture) {
  GpuTexture& slot = _textures[&texture];
  slot.last_frame = _frame;
  if (slot.texture && slot.serial == texture.serial && slot.version == texture.version &&
      slot.texture->width() == texture.width && slot.texture->height() == texture.height)
    return slot.texture.get();
  std::vector<uint8_t> premultiplied(texture.pixels.size());
  // Adding 127 rounds to nearest: a channel of 100 at alpha 129 gives 13027 / 255 = 51, where
  // plain division would give 50. An incomplete last pixel is skipped and stays zero.
  for (size_t i = 0; i + 3 < texture.pixels.size(); i += 4) {
    unsigned a = texture.pixels[i + 3];
    for (int k = 0; k < 3; ++k)
      premultiplied[i + k] = static_cast<uint8_t>((texture.pixels[i + k] * a + 127) / 255);
    premultiplied[i + 3] = static_cast<uint8_t>(a);
  }
  TextureOptions options;
  options.filter = texture.filter ? TextureFilter::LINEAR : TextureFilter::NEAREST;
  if (slot.texture && slot.serial == texture.serial && slot.texture->width() == texture.width &&
      slot.texture->height() == texture.height) {
    slot.texture->update(0, 0, texture.width, texture.height, premultiplied.data());
  } else {
    slot.texture =
        std::make_unique<GlTexture>(texture.width, texture.height, premultiplied.data(), options);
  }
  slot.serial = texture.serial;
  slot.version = texture.version;
  return slot.texture.get();
}

bool CanvasRenderer::draw(GlDevice& device, const Canvas& canvas, float scale, Vec2 offset,
                          std::string* error) {
  _last_draw_calls = 0;
  if (!_shader) {
    std::string why;
    _shader = GlShader::create(textured_vertex_source(TexturedSpace::CANVAS),
                               textured_fragment_source(TexturedSpace::CANVAS), &why);
    if (!_shader) {
      if (error) *error = "canvas shader: " + why;
      // The frame still counts, so idle textures age even while drawing fails. The shader stays
      // null, so the next call tries again.
      end_frame();
      return false;
    }
    _mesh = std::make_unique<GlMeshBuffer>(
        std::vector<VertexAttribute>{
            {0, 2, GL_FLOAT, false, offsetof(CanvasVertex, x)},
            {1, 2, GL_FLOAT, false, offsetof(CanvasVertex, u)},
            {2, 4, GL_UNSIGNED_BYTE, true, offsetof(CanvasVertex, color)},
        },
        sizeof(CanvasVertex), true);
  }
  if (!canvas.commands().empty()) {
    glm::ivec2 target = device.target_size();
    _mesh->upload_vertices(canvas.vertices().data(),
                           canvas.vertices().size() * sizeof(CanvasVertex));
    _mesh->upload_indices(canvas.indices().data(), canvas.indices().size());
    _shader->use();
    _shader->set("u_transform", glm::vec4(scale, scale, offset.x, offset.y));
    _shader->set("u_target_size", glm::vec2(std::max(target.x, 1), std::max(target.y, 1)));
    _shader->set("u_texture", 0);
    // Has to match the premultiplied pixels that gpu_texture() uploads.
    device.set_blend(BlendMode::PREMULTIPLIED);
    device.set_depth(false, false);
    device.set_cull(CullMode::DISABLED);
    // Mirrors the device's scissor state, so runs of unclipped commands do not reset it again and
    // again.
    bool scissored = false;
    for (const CanvasCommand& cmd : canvas.commands()) {
      if (cmd.index_count == 0) continue;
      if (cmd.clipped) {
        // Whole pixels that the clip covers at least partly.
        float x0 = std::floor(cmd.clip.left() * scale + offset.x);
        float y0 = std::floor(cmd.clip.top() * scale + offset.y);
        float x1 = std::ceil(cmd.clip.right() * scale + offset.x);
        float y1 = std::ceil(cmd.clip.bottom() * scale + offset.y);
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, static_cast<float>(target.x));
        y1 = std::min(y1, static_cast<float>(target.y));
        // At scale 1 with no offset, a clip from 10.3 to 20.6 covers pixels 10 up to 21, a width
        // of 11. An area left empty by the clamping is skipped before the scissor is touched, so
        // the flag stays true to the device.
        if (x1 <= x0 || y1 <= y0 || !cmd.clip.has_area()) continue;
        ScissorRect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                         static_cast<int>(y1 - y0)};
        device.set_scissor(&rect);
        scissored = true;
      } else if (scissored) {
        device.set_scissor(nullptr);
        scissored = false;
      }
      // A white texture lets untextured commands use the same shader. A texture that brings its
      // own GPU object bypasses the cache.
      GlTexture* tex = device.white_texture();
      if (cmd.texture && cmd.texture->valid())
        tex = cmd.texture->gpu ? cmd.texture->gpu : gpu_texture(*cmd.texture);
      tex->bind(0);
      _mesh->draw(GL_TRIANGLES, cmd.first_index, cmd.index_count);
      ++_last_draw_calls;
    }
    // Leaves no clip behind for whatever draws next.
    if (scissored) device.set_scissor(nullptr);
  }
  end_frame();
  return true;
}

void CanvasRenderer::end_frame() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A texture last used in frame 100 goes at the end of frame 701. The stamp is never ahead of
    // _frame, so the unsigned difference cannot wrap.
    if (_frame - it->second.last_frame > TEXTURE_IDLE_FRAMES)
      it = _textures.erase(it);
    else
      ++it;
  }
  ++_frame;
}

}  // namespace velmor::ui
