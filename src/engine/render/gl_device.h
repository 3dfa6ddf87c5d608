#pragma once
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/gl_api.h"
#include "engine/render/image.h"

namespace velmor {

// Shader sources are written without a version line in the GL 3.3 / GLSL ES 3.00 common dialect
// (in/out, texture(), explicit `out vec4` in the fragment stage). This prelude goes first.
std::string shader_prelude(bool fragment_stage);

// A linked vertex + fragment program with cached uniform locations.
class GlShader {
 public:
  // Null with a readable compiler or linker log in `error`.
  static std::unique_ptr<GlShader> create(std::string_view vertex_source,
                                          std::string_view fragment_source, std::string* error);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  GLuint id() const { return _program; }
  void use() const;
  // -1 when the program has no such active uniform.
  GLint location(std::string_view name);
  // The GL type of an active uniform (GL_FLOAT_VEC3...), 0 when there is none by that name.
  GLenum uniform_type(std::string_view name);
  bool has_uniform(std::string_view name) { return location(name) >= 0; }
  void set(std::string_view name, int value);
  void set(std::string_view name, float value);
  void set(std::string_view name, const glm::vec2& value);
  void set(std::string_view name, const glm::vec3& value);
  void set(std::string_view name, const glm::vec4& value);
  void set(std::string_view name, const glm::mat3& value);
  void set(std::string_view name, const glm::mat4& value);
  void set(std::string_view name, const std::vector<glm::mat4>& values);
  void set(std::string_view name, const std::vector<glm::vec4>& values);
  void set(std::string_view name, const std::vector<glm::vec3>& values);
  void set(std::string_view name, const std::vector<float>& values);
  void set(std::string_view name, const Color& value) { set(name, value.to_vec4()); }

 private:
  explicit GlShader(GLuint program) : _program(program) {}
  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
  std::unordered_map<std::string, GLenum> _types;  // read on the first uniform_type()
  bool _types_read = false;
};

enum class TextureFormat { RGBA8, R8, DEPTH24 };
enum class TextureFilter { NEAREST, LINEAR };

struct TextureOptions {
  TextureFormat format = TextureFormat::RGBA8;
  TextureFilter filter = TextureFilter::LINEAR;
  bool mipmaps = false;
  bool repeat = false;  // else clamp to edge
  // Depth textures only: sampled through a shadow sampler, which compares a reference depth and
  // (with linear filtering) blends the four nearest results.
  bool depth_compare = false;
};

// The unit textures are bound to while they are made or updated, so making one never replaces a
// texture a draw is about to sample (a shadow map made this frame, say). Nothing samples it.
inline constexpr int SCRATCH_TEXTURE_UNIT = 15;

// A 2D texture owned by GL. Needs a current context to create and use.
class GlTexture {
 public:
  // `pixels` may be null (uninitialised contents). RGBA8 takes 4 bytes per pixel, R8 one.
  GlTexture(int width, int height, const void* pixels, TextureOptions options = {});
  static std::unique_ptr<GlTexture> from_image(const Image& image, TextureOptions options = {});
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Replaces a region (tightly packed rows).
  void update(int x, int y, int width, int height, const void* pixels);
  void bind(int unit) const;
  GLuint id() const { return _id; }
  int width() const { return _width; }
  int height() const { return _height; }
  TextureFormat format() const { return _options.format; }

 private:
  GLuint _id = 0;
  int _width = 0;
  int _height = 0;
  TextureOptions _options;
};

// Vertex attribute layout of an interleaved buffer.
struct VertexAttribute {
  GLuint location = 0;
  GLint components = 0;
  GLenum type = GL_FLOAT;
  bool normalized = false;
  size_t offset = 0;
  bool per_instance = false;  // advances once per instance (instance buffer)
};

// A vertex array with one interleaved vertex buffer, an optional 32-bit index buffer and an
// optional interleaved per-instance buffer.
class GlMeshBuffer {
 public:
  GlMeshBuffer(std::vector<VertexAttribute> vertex_layout, size_t vertex_stride,
               bool dynamic = false);
  ~GlMeshBuffer();
  GlMeshBuffer(const GlMeshBuffer&) = delete;
  GlMeshBuffer& operator=(const GlMeshBuffer&) = delete;

  void upload_vertices(const void* data, size_t bytes);
  void upload_indices(const uint32_t* indices, size_t count);
  void set_instance_layout(std::vector<VertexAttribute> layout, size_t stride);
  void upload_instances(const void* data, size_t bytes, size_t count);

  // Draws `count` vertices or indices starting at `first` (whole buffer when count is 0).
  void draw(GLenum mode = GL_TRIANGLES, size_t first = 0, size_t count = 0) const;
  // Draws with the uploaded instances.
  void draw_instanced(GLenum mode = GL_TRIANGLES) const;

  size_t vertex_count() const { return _vertex_count; }
  size_t index_count() const { return _index_count; }
  size_t instance_count() const { return _instance_count; }

 private:
  GLuint _vao = 0;
  GLuint _vbo = 0;
  GLuint _ibo = 0;
  GLuint _instance_vbo = 0;
  size_t _stride = 0;
  size_t _vertex_count = 0;
  size_t _index_count = 0;
  size_t _instance_count = 0;
  size_t _instance_capacity_bytes = 0;
  size_t _vertex_capacity_bytes = 0;
  bool _dynamic = false;
};

// An offscreen colour target (RGBA8 texture) with an optional depth buffer, or a depth-only target
// (shadow maps). With `samples` above 1 a colour target is multisampled: its colour and depth
// live in multisample buffers, it has no texture, and it is resolved into another target.
class GlRenderTarget {
 public:
  enum class Kind { COLOR_DEPTH, COLOR, DEPTH_ONLY };
  GlRenderTarget(int width, int height, Kind kind = Kind::COLOR_DEPTH, int samples = 0,
                 TextureOptions depth_options = {});
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  GLuint framebuffer() const { return _fbo; }
  int width() const { return _width; }
  int height() const { return _height; }
  // The colour texture (null for DEPTH_ONLY) and the depth texture (null unless DEPTH_ONLY).
  GlTexture* color() const { return _color.get(); }
  GlTexture* depth() const { return _depth_texture.get(); }
  bool complete() const { return _complete; }
  int samples() const { return _samples; }

 private:
  GLuint _fbo = 0;
  GLuint _depth_rbo = 0;
  GLuint _color_rbo = 0;
  int _samples = 0;
  int _width = 0;
  int _height = 0;
  std::unique_ptr<GlTexture> _color;
  std::unique_ptr<GlTexture> _depth_texture;
  bool _complete = false;
};

enum class BlendMode { OPAQUE, ALPHA, PREMULTIPLIED, ADDITIVE };
enum class CullMode { BACK, FRONT, DISABLED };

struct ScissorRect {
  int x = 0, y = 0, width = 0, height = 0;  // in target pixels, origin top-left
};

// Thin state tracker over the current GL context: render target binding, viewport, scissor,
// blending, depth and culling, draw-call counting and pixel read-back. One per context; the
// window owns it.
class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // The device of the current context, or null when no GL context exists (tests without a window).
  static GlDevice* current();
  static void set_current(GlDevice* device);

  std::string renderer_name() const;
  // The name the platform knows better than GL_RENDERER (a browser's WebGL names itself
  // generically and tells the real renderer apart); empty keeps GL's own.
  void set_renderer_name(std::string name) { _renderer_name = std::move(name); }

  // The window's default framebuffer size, set by the platform each frame.
  void set_window_size(glm::ivec2 size) { _window_size = size; }
  glm::ivec2 window_size() const { return _window_size; }

  // Binds a target (null = the window) and sets the viewport to its whole area.
  void bind_target(GlRenderTarget* target);
  GlRenderTarget* bound_target() const { return _target; }
  glm::ivec2 target_size() const;

  void set_viewport(int x, int y, int width, int height);
  // Scissor in top-left-origin target pixels; disabled with nullptr.
  void set_scissor(const ScissorRect* rect);
  void set_blend(BlendMode mode);
  void set_depth(bool test, bool write);
  void set_cull(CullMode mode);
  void clear(const Color& color, bool depth = true);
  void clear_depth();
  // Pushes drawn depth away by slope `factor` and `units` (shadow maps); off when not enabled.
  void set_depth_offset(bool enabled, float factor = 0.0f, float units = 0.0f);

  // Draws `vertices` vertices with no vertex buffer (full-screen passes that make their corners
  // from gl_VertexID).
  void draw_without_buffers(GLenum mode, int vertices);
  // Leaves no vertex array bound, so later drawing code starts clean.
  void unbind_vertex_array();

  // Counted by every draw in GlMeshBuffer (with the vertices it sent, indices and instances
  // multiplied out); the frame loop resets them per frame.
  void count_draw_call(size_t vertices = 0) {
    ++_draw_calls;
    _vertices += vertices;
  }
  int draw_calls() const { return _draw_calls; }
  size_t vertices() const { return _vertices; }
  void reset_draw_calls() {
    _draw_calls = 0;
    _vertices = 0;
  }

  // The most samples a multisample target may have here (0 or 1: no multisampling).
  int max_samples() const;
  // Copies colour and/or depth pixels from one target to another of the same size, resolving a
  // multisampled source; null means the window. Rectangles in top-left-origin pixels, the whole
  // target when `rect` is null. Leaves `dst` bound. False when GL refuses (depth buffers of
  // different formats, say).
  enum CopyBuffers { COPY_COLOR = 1, COPY_DEPTH = 2 };
  bool copy_target(GlRenderTarget* src, GlRenderTarget* dst, int buffers,
                   const ScissorRect* rect = nullptr);

  // Reads the bound target (origin top-left in the returned image).
  Image read_pixels(int x, int y, int width, int height) const;
  Image read_target() const;

  // A 1 x 1 white texture for untextured draws.
  GlTexture* white_texture();

  // Called once a frame has been handed to the window: waits until the frame before it is
  // drawn, so that at most one frame is ever queued behind the one being drawn. A window that
  // does not wait for its pictures (an offscreen one, a software rasteriser's) would otherwise
  // let the game run frames ahead of what is drawn, every queued frame holding the driver's
  // memory for its draws, and every key press shown that many frames late.
  void frame_presented();

 private:
  GLsync _previous_frame = nullptr;
  glm::ivec2 _window_size{0};
  GlRenderTarget* _target = nullptr;
  BlendMode _blend = BlendMode::OPAQUE;
  int _draw_calls = 0;
  size_t _vertices = 0;
  std::unique_ptr<GlTexture> _white;
  GLuint _empty_vao = 0;
  std::string _renderer_name;
};

}  // namespace velmor
