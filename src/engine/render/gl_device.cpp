/*
 * Wraps GL programs, textures, vertex arrays and framebuffers in classes that own their GL names,
 * next to a device that sets per-context state. A GL context must be current whenever these
 * objects are made, used or destroyed. Mesh buffers and render targets reach the device through
 * the `g_current` pointer: draws report their counts to it, and targets ask it which framebuffer
 * to rebind. Viewport, scissor and pixel rectangles come in with a top-left origin and are flipped
 * against the height of the bound target, so the target has to be bound first.
 */
#include "engine/render/gl_device.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace velmor {

// The result has to stand at the very start of the source, because GLSL wants `#version` ahead of
// any other statement. The desktop branch ignores the parameter, hence the `maybe_unused`.
std::string shader_prelude([[maybe_unused]] bool fragment_stage) {
#ifdef VELMOR_GLES
  // GLSL ES gives fragment shaders no default precision for floats, and none for shadow samplers
  // in either stage, so a fragment shader using them without these lines would not compile.
  return fragment_stage ? "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
                          "precision highp sampler2DShadow;\n"
                        : "#version 300 es\nprecision highp float;\n";
#else
  // Same dialect as GLSL ES 3.00; precision qualifiers are accepted and ignored here.
  return "#version 330 core\n";
#endif
}

namespace {

// Returns 0 on failure, a name GL never gives a real shader, so `create` can test it like a bool.
// `error` is written only on failure and may be null. The caller has to delete a shader it gets
// back.
GLuint compile_stage(GLenum stage, std::string_view source, std::string* error) {
  std::string full = shader_prelude(stage == GL_FRAGMENT_SHADER);
  full.append(source);
  GLuint shader = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log, so at least
    // one byte is kept. `c_str()` below then cuts the text at that null.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) {
      *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader: " + log.c_str();
    }
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Not owned. A plain global shared by all threads, null until `set_current` is called.
GlDevice* g_current = nullptr;

}  // namespace

// Compiles both stages, links them and hands the program to a new object. Each failure path
// deletes what was made before it, so a null result leaves no GL objects behind.
std::unique_ptr<GlShader> GlShader::create(std::string_view vertex_source,
                                           std::string_view fragment_source, std::string* error) {
  GLuint vs = compile_stage(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return nullptr;
  GLuint fs = compile_stage(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it as long as the program does. Doing it
  // here covers both the failed and the successful link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.c_str();
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which is why `make_unique` cannot be used.
  return std::unique_ptr<GlShader>(new GlShader(program));
}

GlShader::~GlShader() {
  if (_program) glDeleteProgram(_program);
}

void GlShader::use() const { glUseProgram(_program); }

// Misses are cached as -1 too, so a name the program lacks costs one GL query, not one per draw.
// Entries stay valid because locations are fixed at link time and the program is never linked
// again here.
GLint GlShader::location(std::string_view name) {
  auto it = _locations.find(std::string(name));
  if (it != _locations.end()) return it->second;
  std::string key(name);
  GLint loc = glGetUniformLocation(_program, key.c_str());
  _locations.emplace(std::move(key), loc);
  return loc;
}

// Reads the whole uniform list once and answers from the map afterwards. GL lists an array under
// its first element, so an array `weights` is found as `weights[0]`, whereas `location` accepts
// the bare name as well.
GLenum GlShader::uniform_type(std::string_view name) {
  if (!_types_read) {
    // Set apart from the map's contents, so a program without active uniforms is not queried again
    // on each call.
    _types_read = true;
    GLint count = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char text[128];
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(_program, static_cast<GLuint>(i), sizeof text, &length, &size, &type,
                         text);
      _types[std::string(text, static_cast<size_t>(length))] = type;
    }
  }
  auto it = _types.find(std::string(name));
  return it == _types.end() ? 0 : it->second;
}

// This and the overloads below write to the program in use, not to this object's, so `use()` must
// come first. Names that are absent or were optimised away by the driver are skipped without an
// error.
void GlShader::set(std::string_view name, int value) {
  if (GLint l = location(name); l >= 0) glUniform1i(l, value);
}
void GlShader::set(std::string_view name, float value) {
  if (GLint l = location(name); l >= 0) glUniform1f(l, value);
}
void GlShader::set(std::string_view name, const glm::vec2& v) {
  if (GLint l = location(name); l >= 0) glUniform2fv(l, 1, glm::value_ptr(v));
}
void GlShader::set(std::string_view name, const glm::vec3& v) {
  if (GLint l = location(name); l >= 0) glUniform3fv(l, 1, glm::value_ptr(v));
}
void GlShader::set(std::string_view name, const glm::vec4& v) {
  if (GLint l = location(name); l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
}
// GL_FALSE means no transposing: glm stores matrices column by column, as GL expects.
void GlShader::set(std::string_view name, const glm::mat3& v) {
  if (GLint l = location(name); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(v));
}
void GlShader::set(std::string_view name, const glm::mat4& v) {
  if (GLint l = location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(v));
}
// The array overloads fill the uniform from element 0 with as many entries as the vector holds; GL
// ignores those past the declared length. An empty vector has no `v[0]` to point at, so it leaves
// the old values in place.
void GlShader::set(std::string_view name, const std::vector<glm::mat4>& v) {
  if (GLint l = location(name); l >= 0 && !v.empty()) {
    glUniformMatrix4fv(l, static_cast<GLsizei>(v.size()), GL_FALSE, glm::value_ptr(v[0]));
  }
}
void GlShader::set(std::string_view name, const std::vector<glm::vec4>& v) {
  if (GLint l = location(name); l >= 0 && !v.empty()) {
    glUniform4fv(l, static_cast<GLsizei>(v.size()), glm::value_ptr(v[0]));
  }
}
void GlShader::set(std::string_view name, const std::vector<glm::vec3>& v) {
  if (GLint l = location(name); l >= 0 && !v.empty()) {
    glUniform3fv(l, static_cast<GLsizei>(v.size()), glm::value_ptr(v[0]));
  }
}
void GlShader::set(std::string_view name, const std::vector<float>& v) {
  if (GLint l = location(name); l >= 0 && !v.empty()) {
    glUniform1fv(l, static_cast<GLsizei>(v.size()), v.data());
  }
}

// ---------------------------------------------------------------- textures

GlTexture::GlTexture(int width, int height, const void* pixels, TextureOptions options)
    : _width(width), _height(height), _options(options) {
  glGenTextures(1, &_id);
  glActiveTexture(GL_TEXTURE0 + SCRATCH_TEXTURE_UNIT);
  glBindTexture(GL_TEXTURE_2D, _id);
  // Rows are tightly packed. With GL's default alignment of 4, an R8 image 5 pixels wide would be
  // read as 8 bytes per row, which skews the picture and runs past the end of the data.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  switch (options.format) {
    case TextureFormat::RGBA8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      break;
    case TextureFormat::R8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
      break;
    case TextureFormat::DEPTH24:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, pixels);
      break;
  }
  GLint filter = options.filter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
  // The minifying filter has to be set even without mipmaps: GL's default expects a full mip
  // chain, and a texture with only level 0 would then be incomplete and not sample properly.
  GLint min_filter = filter;
  if (options.mipmaps && options.format != TextureFormat::DEPTH24) {
    glGenerateMipmap(GL_TEXTURE_2D);
    min_filter = options.filter == TextureFilter::LINEAR ? GL_LINEAR_MIPMAP_LINEAR
                                                         : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // A shadow sampler then yields 1 where the reference depth is less than or equal to the stored
  // one, and 0 where something nearer was drawn.
  if (options.depth_compare && options.format == TextureFormat::DEPTH24) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
}

// Overrides the caller's format, since image data is passed on as four bytes per pixel. Rows are
// not flipped, so the image's first row lies at v = 0.
std::unique_ptr<GlTexture> GlTexture::from_image(const Image& image, TextureOptions options) {
  options.format = TextureFormat::RGBA8;
  return std::make_unique<GlTexture>(image.width(), image.height(), image.data(), options);
}

GlTexture::~GlTexture() {
  if (_id) glDeleteTextures(1, &_id);
}

// Writes mip level 0 only, then rebuilds the smaller levels from it. The region must lie inside
// the texture and the pixels must be in the format it was created with.
void GlTexture::update(int x, int y, int width, int height, const void* pixels) {
  glActiveTexture(GL_TEXTURE0 + SCRATCH_TEXTURE_UNIT);
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLenum format = _options.format == TextureFormat::R8 ? GL_RED : GL_RGBA;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
  if (_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTexture::bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, _id);
}

// ---------------------------------------------------------------- mesh buffers

namespace {
// Records the attributes in the bound vertex array, each tied to the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound beforehand.
void apply_layout(const std::vector<VertexAttribute>& layout, size_t stride) {
  for (auto& a : layout) {
    glEnableVertexAttribArray(a.location);
    if (a.type == GL_FLOAT || a.normalized) {
      glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                            static_cast<GLsizei>(stride), reinterpret_cast<const void*>(a.offset));
    } else {
      glVertexAttribIPointer(a.location, a.components, a.type, static_cast<GLsizei>(stride),
                             reinterpret_cast<const void*>(a.offset));
    }
    glVertexAttribDivisor(a.location, a.per_instance ? 1 : 0);
  }
}
}  // namespace

// The buffer has no storage yet, but the layout refers to it by name, so later uploads may
// reallocate it without setting the layout again.
GlMeshBuffer::GlMeshBuffer(std::vector<VertexAttribute> vertex_layout, size_t vertex_stride,
                           bool dynamic)
    : _stride(vertex_stride), _dynamic(dynamic) {
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  apply_layout(vertex_layout, vertex_stride);
  glBindVertexArray(0);
}

GlMeshBuffer::~GlMeshBuffer() {
  if (_instance_vbo) glDeleteBuffers(1, &_instance_vbo);
  if (_ibo) glDeleteBuffers(1, &_ibo);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

// A dynamic buffer keeps its largest size so far: uploads of 1000, 600 and 800 bytes allocate
// once, and 1200 allocates again. A static one is reallocated on each upload.
void GlMeshBuffer::upload_vertices(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  if (_dynamic && bytes <= _vertex_capacity_bytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data,
                 _dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    _vertex_capacity_bytes = bytes;
  }
  // A zero stride gives no vertices instead of a division by zero, and a trailing partial vertex
  // is dropped.
  _vertex_count = _stride ? bytes / _stride : 0;
}

// The index buffer binding is part of the vertex array's state, so `_vao` is bound first;
// otherwise the buffer would attach to whichever array was bound last. Unbinding at the end keeps
// later index bindings out of this mesh.
void GlMeshBuffer::upload_indices(const uint32_t* indices, size_t count) {
  glBindVertexArray(_vao);
  if (!_ibo) glGenBuffers(1, &_ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices,
               _dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindVertexArray(0);
  _index_count = count;
}

// Must run before `upload_instances`, which relies on the buffer made here. Both layouts share one
// vertex array, so the locations must differ from those of the vertex layout.
void GlMeshBuffer::set_instance_layout(std::vector<VertexAttribute> layout, size_t stride) {
  glBindVertexArray(_vao);
  if (!_instance_vbo) glGenBuffers(1, &_instance_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, _instance_vbo);
  for (auto& a : layout) a.per_instance = true;
  apply_layout(layout, stride);
  glBindVertexArray(0);
}

// Takes `count` from the caller and does not derive it from `bytes`, so the two must agree with
// the stride. A count of 0 makes `draw_instanced` draw nothing.
void GlMeshBuffer::upload_instances(const void* data, size_t bytes, size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, _instance_vbo);
  if (bytes <= _instance_capacity_bytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    _instance_capacity_bytes = bytes;
  }
  _instance_count = count;
}

void GlMeshBuffer::draw(GLenum mode, size_t first, size_t count) const {
  glBindVertexArray(_vao);
  size_t n = 0;
  if (_ibo) {
    // A zero `count` means the rest of the buffer: with 36 indices and `first` 30, 6 are drawn.
    // `first` must not exceed the total, because the subtraction is unsigned.
    n = count ? count : _index_count - first;
    // With an index buffer bound, the last argument is a byte offset into it, not an address:
    // `first` 30 becomes 120.
    glDrawElements(mode, static_cast<GLsizei>(n), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
  } else {
    n = count ? count : _vertex_count - first;
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(n));
  }
  if (auto* d = GlDevice::current()) d->count_draw_call(n);
}

void GlMeshBuffer::draw_instanced(GLenum mode) const {
  if (_instance_count == 0) return;
  glBindVertexArray(_vao);
  if (_ibo) {
    glDrawElementsInstanced(mode, static_cast<GLsizei>(_index_count), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(_instance_count));
  } else {
    glDrawArraysInstanced(mode, 0, static_cast<GLsizei>(_vertex_count),
                          static_cast<GLsizei>(_instance_count));
  }
  if (auto* d = GlDevice::current()) {
    // Counts what the GPU processes: 36 indices with 10 instances add 360.
    d->count_draw_call((_ibo ? _index_count : _vertex_count) * _instance_count);
  }
}

// ---------------------------------------------------------------- render targets

GlRenderTarget::GlRenderTarget(int width, int height, Kind kind, int samples,
                               TextureOptions depth_options)
    : _width(width), _height(height) {
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  // Sample counts of 0 and 1 both fall through to the single-sampled branches and leave `_samples`
  // at 0. DEPTH_ONLY ignores `samples`.
  if (kind != Kind::DEPTH_ONLY && samples > 1) {
    _samples = samples;
    glGenRenderbuffers(1, &_color_rbo);
    glBindRenderbuffer(GL_RENDERBUFFER, _color_rbo);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color_rbo);
    if (kind == Kind::COLOR_DEPTH) {
      glGenRenderbuffers(1, &_depth_rbo);
      glBindRenderbuffer(GL_RENDERBUFFER, _depth_rbo);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth_rbo);
    }
  } else if (kind == Kind::DEPTH_ONLY) {
    TextureOptions o = depth_options;
    o.format = TextureFormat::DEPTH24;
    // GLES 3.0 allows linear filtering of depth textures only in compare mode; without it the
    // texture would be incomplete.
    if (!o.depth_compare) o.filter = TextureFilter::NEAREST;
    o.mipmaps = false;
    _depth_texture = std::make_unique<GlTexture>(width, height, nullptr, o);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth_texture->id(),
                           0);
    // With no colour attachment, GL 3.3 deems the framebuffer incomplete unless its draw and read
    // buffers are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  } else {
    _color = std::make_unique<GlTexture>(width, height, nullptr, TextureOptions{});
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->id(), 0);
    if (kind == Kind::COLOR_DEPTH) {
      glGenRenderbuffers(1, &_depth_rbo);
      glBindRenderbuffer(GL_RENDERBUFFER, _depth_rbo);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth_rbo);
    }
  }
  // A failure is only logged and the object still exists, so callers learn of it from
  // `complete()`.
  _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!_complete) log::error("GlRenderTarget: framebuffer incomplete");
  // Building the target changed the framebuffer binding behind the device's back. Putting it back
  // keeps GL in step with `bound_target()`, so a target can be made in the middle of a pass.
  GLuint restore = 0;
  if (auto* d = GlDevice::current(); d && d->bound_target())
    restore = d->bound_target()->framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, restore);
}

GlRenderTarget::~GlRenderTarget() {
  // Sends the device back to the window before the framebuffer goes, or `_target` would keep
  // pointing at a destroyed object.
  if (auto* d = GlDevice::current(); d && d->bound_target() == this) d->bind_target(nullptr);
  if (_depth_rbo) glDeleteRenderbuffers(1, &_depth_rbo);
  if (_color_rbo) glDeleteRenderbuffers(1, &_color_rbo);
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
}

// ---------------------------------------------------------------- device

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
  if (_previous_frame) glDeleteSync(_previous_frame);
  if (_empty_vao) glDeleteVertexArrays(1, &_empty_vao);
}

// Sets a fence behind the frame just handed over, then waits for the one from the call before:
// after frame 3 it waits for frame 2. The first call has nothing to wait for.
void GlDevice::frame_presented() {
  GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (_previous_frame) {
    // A second is far longer than any frame; past it the game goes on rather than hang.
    constexpr GLuint64 LIMIT_NS = 1000000000ull;
    // The flush bit sends queued commands to the GPU, so the wait cannot be for a fence that was
    // never submitted.
    glClientWaitSync(_previous_frame, GL_SYNC_FLUSH_COMMANDS_BIT, LIMIT_NS);
    glDeleteSync(_previous_frame);
  }
  _previous_frame = frame;
}

GlDevice* GlDevice::current() { return g_current; }
void GlDevice::set_current(GlDevice* device) { g_current = device; }

std::string GlDevice::renderer_name() const {
  if (!_renderer_name.empty()) return _renderer_name;
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

glm::ivec2 GlDevice::target_size() const {
  return _target ? glm::ivec2(_target->width(), _target->height()) : _window_size;
}

// `_target` is set first because `target_size()` reads it. The scissor is dropped since its
// rectangle was meant for the previous target; blending, depth and culling carry over.
void GlDevice::bind_target(GlRenderTarget* target) {
  _target = target;
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
  glm::ivec2 size = target_size();
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
}

// On a target 600 pixels high, y 10 with height 100 becomes 600 - 10 - 100 = 490.
void GlDevice::set_viewport(int x, int y, int width, int height) {
  // Top-left origin in, GL's bottom-left out.
  glViewport(x, target_size().y - y - height, width, height);
}

void GlDevice::set_scissor(const ScissorRect* rect) {
  if (!rect) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // GL rejects negative sizes, so they become 0, and an empty rectangle then clips everything
  // away.
  glScissor(rect->x, target_size().y - rect->y - rect->height, std::max(0, rect->width),
            std::max(0, rect->height));
}

void GlDevice::set_blend(BlendMode mode) {
  _blend = mode;
  switch (mode) {
    case BlendMode::OPAQUE:
      glDisable(GL_BLEND);
      break;
    case BlendMode::ALPHA:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would come to 0.5, too
      // transparent when the target is composited later.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::PREMULTIPLIED:
      glEnable(GL_BLEND);
      // The source colour already contains its alpha, so it is added unscaled.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::ADDITIVE:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}

// Less-or-equal lets geometry drawn again at the same depth pass. With the test off GL writes no
// depth either, whatever `write` says.
void GlDevice::set_depth(bool test, bool write) {
  if (test) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlDevice::set_cull(CullMode mode) {
  if (mode == CullMode::DISABLED) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(mode == CullMode::BACK ? GL_BACK : GL_FRONT);
}

// `glClear` obeys the depth mask, so it is opened first and stays open until the next `set_depth`.
// An enabled scissor limits the clear as well; the viewport does not.
void GlDevice::clear(const Color& color, bool depth) {
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlDevice::clear_depth() {
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GlDevice::set_depth_offset(bool enabled, float factor, float units) {
  if (!enabled) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(factor, units);
}

void GlDevice::draw_without_buffers(GLenum mode, int vertices) {
  // Core profiles draw nothing without a bound vertex array, even an empty one.
  if (!_empty_vao) glGenVertexArrays(1, &_empty_vao);
  glBindVertexArray(_empty_vao);
  glDrawArrays(mode, 0, vertices);
  count_draw_call(static_cast<size_t>(vertices));
  glBindVertexArray(0);
}

void GlDevice::unbind_vertex_array() { glBindVertexArray(0); }

// GL delivers the bottom row first, hence the flipped y and the flip afterwards. A multisampled
// target cannot be read directly and has to be resolved with `copy_target` first.
Image GlDevice::read_pixels(int x, int y, int width, int height) const {
  Image out(width, height);
  if (out.empty()) return out;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, target_size().y - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               out.data());
  out.flip_vertical();
  return out;
}

Image GlDevice::read_target() const {
  glm::ivec2 size = target_size();
  return read_pixels(0, 0, size.x, size.y);
}

int GlDevice::max_samples() const {
  GLint n = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &n);
  return n;
}

// Clamps the rectangle to the source. If nothing is left, no copy is made and the result is still
// true.
bool GlDevice::copy_target(GlRenderTarget* src, GlRenderTarget* dst, int buffers,
                           const ScissorRect* rect) {
  glm::ivec2 size = src ? glm::ivec2(src->width(), src->height()) : _window_size;
  int x0 = 0, y0 = 0, x1 = size.x, y1 = size.y;
  if (rect) {
    // Top-left origin in, GL's bottom-left out.
    x0 = std::clamp(rect->x, 0, size.x);
    x1 = std::clamp(rect->x + rect->width, 0, size.x);
    // For a height of 600, a rectangle with y 10 and height 100 covers rows 490 to 590 counted
    // from the bottom.
    y0 = std::clamp(size.y - rect->y - rect->height, 0, size.y);
    y1 = std::clamp(size.y - rect->y, 0, size.y);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src ? src->framebuffer() : 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst ? dst->framebuffer() : 0);
  glDisable(GL_SCISSOR_TEST);
  bool ok = true;
  if (x1 > x0 && y1 > y0) {
    // Clears errors left by earlier calls, so the check after the blit reports on the blit alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLbitfield mask = ((buffers & COPY_COLOR) ? GL_COLOR_BUFFER_BIT : 0) |
                      ((buffers & COPY_DEPTH) ? GL_DEPTH_BUFFER_BIT : 0);
    // Source and destination rectangles are identical because a multisample resolve may not scale.
    // GL accepts only GL_NEAREST when depth is copied.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, mask, GL_NEAREST);
    ok = glGetError() == GL_NO_ERROR;
  }
  // Runs whether or not the copy worked: it joins the split read and draw bindings again and
  // updates `_target` and the viewport.
  bind_target(dst);
  return ok;
}

// Made on first use and owned by the device, so callers must not delete it or keep it longer than
// the device lives.
GlTexture* GlDevice::white_texture() {
  if (!_white) {
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = std::make_unique<GlTexture>(1, 1, white, TextureOptions{});
  }
  return _white.get();
}

}  // namespace velmor
