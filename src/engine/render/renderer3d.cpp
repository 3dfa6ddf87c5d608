/*
 * Draws a world into the window or an offscreen target with OpenGL. render() has the builder turn
 * the node tree into a render list, brings the shadow atlas up to date, draws opaque batches, sky,
 * overlay and transparent batches, then resolves multisampling. Mesh buffers are uploaded on first
 * use and trimmed now and then; compiled programs stay until release_all(). The batch passes read
 * the member `_list` and draw into whatever target is bound, so they need a render() call around
 * them. When the kept target's list signature has not changed, the frame is skipped.
 */
#include "engine/render/renderer3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/render/render_list_signature.h"
#include "engine/render/render_shaders.h"
#include "engine/render/still_layer.h"

namespace velmor {

namespace rs = render_shaders;

// The GPU copy of one mesh surface, stored under mesh id and surface index. It is reused while
// `revision` equals the mesh's and rebuilt by gpu_surface() when they differ. `last_used` is the
// frame of the latest request, which evict_unused() measures against.
struct Renderer3D::GpuSurface {
  std::unique_ptr<GlMeshBuffer> buffer;
  uint64_t revision = 0;
  uint64_t last_used = 0;
  std::weak_ptr<void> mesh_life;  // expired once the mesh is gone
  bool only_copy = false;         // the mesh gave up its arrays: never evicted while it lives
};

// Instances are uploaded as they stand: attributes 4 to 10, seven vec4s.
static_assert(sizeof(RenderInstance) == 28 * sizeof(float));

// One compiled variant. An entry with a null `shader` records a failed compile, so that it is
// neither tried nor logged again. `frame_stamp` is the frame whose shared uniforms the program
// already holds.
struct Renderer3D::Program {
  std::unique_ptr<GlShader> shader;
  uint64_t frame_stamp = 0;
};

namespace {

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
// Approximates sRGB to linear with a plain power of 2.2, so 0.5 becomes about 0.22. Zero and
// negative channels give 0, because pow() of a negative base with a fractional exponent is NaN.
// Values above 1 are not clamped.
glm::vec3 linear(const Color& c) {
  auto lin = [](float v) { return v <= 0.0f ? 0.0f : std::pow(v, 2.2f); };
  return {lin(c.r), lin(c.g), lin(c.b)};
}

// The codes must agree with SurfaceVariant::tonemap, and the sky program receives the same ones as
// a uniform. Any tone mapper without a case here counts as linear.
int tonemap_code(ToneMapper t) {
  switch (t) {
    case ToneMapper::FILMIC:
      return 1;
    case ToneMapper::ACES:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

Renderer3D::Renderer3D(GlDevice& device) : _device(device) {}

Renderer3D::~Renderer3D() { release_all(); }

// Drops the GPU objects together with the bookkeeping that describes their contents, so the next
// render() starts from nothing. Meshes that have given up their arrays cannot be uploaded again
// after this: gpu_surface() returns null for them and their batches are skipped.
void Renderer3D::release_all() {
  _surfaces.clear();
  _programs.clear();
  _sky.reset();
  _blit.reset();
  _shadow_atlas.reset();
  _still_shadow.reset();
  _still_keys.clear();
  _moving_rects.clear();
  _still_in_copy = false;
  _msaa_targets.clear();
  _view_targets.clear();
  _keep_target = nullptr;
  _last_signature = 0;
  if (_still_layer) _still_layer->forget();
}

// Finds or makes the multisampled target for this size, or returns null when fewer than two
// samples are wanted or possible. The list owns the result, so the pointer holds only until a
// later call pushes that target out or clears the list.
GlRenderTarget* Renderer3D::msaa_target(glm::ivec2 size) {
  // A negative value means the device has not been asked yet; 0 means multisampling is off for
  // good.
  if (_max_samples < 0) _max_samples = _device.max_samples();
  const int samples = std::min(_msaa_samples, _max_samples);
  if (samples < 2) return nullptr;
  // One target per size in use (the window and a few views), most recently used first.
  for (size_t i = 0; i < _msaa_targets.size(); ++i) {
    GlRenderTarget* t = _msaa_targets[i].get();
    if (t->width() == size.x && t->height() == size.y && t->samples() == samples) {
      // Moves entry i to the front and keeps the order of the rest: with A, B, C and i = 2 the
      // list becomes C, A, B. The back is therefore the least recently used, which is the one
      // dropped when a fifth is added.
      std::rotate(_msaa_targets.begin(), _msaa_targets.begin() + long(i),
                  _msaa_targets.begin() + long(i) + 1);
      return t;
    }
  }
  auto made =
      std::make_unique<GlRenderTarget>(size.x, size.y, GlRenderTarget::Kind::COLOR_DEPTH, samples);
  if (!made->complete()) {
    // This platform cannot multisample a target of this kind: draw without.
    _max_samples = 0;
    // With the limit at 0, later calls compute 0 samples and return early, so the failed creation
    // is not repeated each frame.
    _msaa_targets.clear();
    return nullptr;
  }
  _msaa_targets.insert(_msaa_targets.begin(), std::move(made));
  if (_msaa_targets.size() > 4) _msaa_targets.pop_back();
  return _msaa_targets.front().get();
}

// The keys, rectangles and flag describe what the two textures contain, so they must go with them.
// If they stayed, draw_shadows() could take a newly made texture for one that already holds the
// still shadows.
void Renderer3D::reset_shadow_targets() {
  _shadow_atlas.reset();
  _still_shadow.reset();
  _still_keys.clear();
  _moving_rects.clear();
  _still_in_copy = false;
}

void Renderer3D::set_shadow_atlas_size(int pixels) {
  pixels = std::clamp(pixels, 256, 8192);
  // Compares the clamped value: asking for 10000 twice gives 8192 both times, and the second call
  // keeps the targets.
  if (pixels != _shadow_atlas_size) reset_shadow_targets();
  _shadow_atlas_size = pixels;
}

void Renderer3D::set_shadows_around_still_casters(bool around) {
  // The flag goes into the next render list request, so shadows kept from cascades built under the
  // other setting are discarded.
  if (around != _shadows_around_still) reset_shadow_targets();
  _shadows_around_still = around;
}

// Returns the up-to-date GPU copy of a mesh surface, uploading it when it is new or the mesh's
// revision has moved on. Callers must handle null, which means there is no current copy and no
// arrays left to make one from. The pointer belongs to `_surfaces`.
Renderer3D::GpuSurface* Renderer3D::gpu_surface(const Mesh& mesh, size_t index) {
  auto& slot = _surfaces[{mesh.id(), index}];
  if (!slot) {
    slot = std::make_unique<GpuSurface>();
    slot->mesh_life = mesh.life_token();
  }
  slot->last_used = _frame;
  if (slot->buffer && slot->revision == mesh.revision()) return slot.get();
  // A mesh that gave up its arrays has nothing left to upload (another renderer let it go).
  if (mesh.arrays_released()) return nullptr;
  const MeshArrays& a = mesh.surface(index).arrays;
  const size_t n = a.positions.size();
  const size_t f = sizeof(float);
  // The GPU copy is the only one of a board's merged geometry, and on a software rasteriser it
  // lives in the process's memory: normals go as normalised shorts and colours as bytes (a third
  // less than all floats, with no visible change), unless a value lies outside what they hold.
  bool compact = true;
  for (const glm::vec3& nr : a.normals) {
    // Written as a negated test so that a NaN fails it as well and selects the float layout;
    // rounding a NaN to an integer has no usable result.
    if (!(std::abs(nr.x) <= 1.0f && std::abs(nr.y) <= 1.0f && std::abs(nr.z) <= 1.0f)) {
      compact = false;
      break;
    }
  }
  for (size_t i = 0; compact && i < a.colors.size(); ++i) {
    const glm::vec4& c = a.colors[i];
    compact = c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f &&
              c.b <= 1.0f && c.a >= 0.0f && c.a <= 1.0f;
  }
  // Compact vertices take 32 bytes: three floats of position, two slots holding four shorts of
  // normal, two floats of uv and one slot holding four colour bytes. The full layout takes 48
  // bytes. The attribute offsets given to the buffer below must match whichever was written.
  const size_t floats = compact ? 8 : 12;  // per vertex
  _scratch.resize(n * floats);
  for (size_t i = 0; i < n; ++i) {
    float* v = &_scratch[i * floats];
    glm::vec3 p = a.positions[i];
    glm::vec3 nr = a.normals.empty() ? glm::vec3(0, 1, 0) : a.normals[i];
    glm::vec2 uv = a.uvs.empty() ? glm::vec2(0) : a.uvs[i];
    glm::vec4 c = a.colors.empty() ? glm::vec4(1) : a.colors[i];
    if (compact) {
      // The fourth short is padding that brings the normal to 8 bytes, exactly two float slots.
      // Scaling by 32767 maps -1 to -32767 and 1 to 32767, which is why the range was checked
      // first: anything larger would not fit in 16 bits.
      const int16_t packed_normal[4] = {int16_t(std::lround(nr.x * 32767.0f)),
                                        int16_t(std::lround(nr.y * 32767.0f)),
                                        int16_t(std::lround(nr.z * 32767.0f)), 0};
      const uint8_t packed_color[4] = {
          uint8_t(std::lround(c.r * 255.0f)), uint8_t(std::lround(c.g * 255.0f)),
          uint8_t(std::lround(c.b * 255.0f)), uint8_t(std::lround(c.a * 255.0f))};
      const float head[3] = {p.x, p.y, p.z};
      // memcpy puts the packed shorts and bytes into the float array bit for bit; assigning them
      // would convert them to float values instead.
      std::memcpy(v, head, sizeof(head));
      std::memcpy(v + 3, packed_normal, sizeof(packed_normal));
      std::memcpy(v + 5, &uv.x, sizeof(float));
      std::memcpy(v + 6, &uv.y, sizeof(float));
      std::memcpy(v + 7, packed_color, sizeof(packed_color));
    } else {
      float vals[12] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
      std::copy(vals, vals + 12, v);
    }
  }
  slot->buffer = std::make_unique<GlMeshBuffer>(
      compact ? std::vector<VertexAttribute>{{0, 3, GL_FLOAT, false, 0},
                                             {1, 4, GL_SHORT, true, 3 * f},
                                             {2, 2, GL_FLOAT, false, 5 * f},
                                             {3, 4, GL_UNSIGNED_BYTE, true, 7 * f}}
              : std::vector<VertexAttribute>{{0, 3, GL_FLOAT, false, 0},
                                             {1, 3, GL_FLOAT, false, 3 * f},
                                             {2, 2, GL_FLOAT, false, 6 * f},
                                             {3, 4, GL_FLOAT, false, 8 * f}},
      floats * f);
  slot->buffer->upload_vertices(_scratch.data(), _scratch.size() * f);
  // A merged board mesh can need many megabytes here once; they are not kept for the next one.
  if (_scratch.capacity() > (size_t(1) << 18)) std::vector<float>().swap(_scratch);
  if (!a.indices.empty()) slot->buffer->upload_indices(a.indices.data(), a.indices.size());
  slot->buffer->set_instance_layout({{4, 4, GL_FLOAT, false, 0},
                                     {5, 4, GL_FLOAT, false, 4 * f},
                                     {6, 4, GL_FLOAT, false, 8 * f},
                                     {7, 4, GL_FLOAT, false, 12 * f},
                                     {8, 4, GL_FLOAT, false, 16 * f},
                                     {9, 4, GL_FLOAT, false, 20 * f},
                                     {10, 4, GL_FLOAT, false, 24 * f}},
                                    sizeof(RenderInstance));
  // Recorded after the upload, so that the next request with the same revision returns at the
  // early check.
  slot->revision = mesh.revision();
  GpuSurface* made = slot.get();
  // The arrays belong to the whole mesh, not to one surface, so they may go only once each of its
  // surfaces has a buffer. With three surfaces, the first two uploads leave them alone and the
  // third releases them.
  if (_release_drawn_only && mesh.drawn_only()) {
    bool all = true;
    for (size_t s = 0; s < mesh.surface_count() && all; ++s) {
      auto it = _surfaces.find({mesh.id(), s});
      // find() rather than operator[], so that asking about a surface not yet uploaded does not
      // add an empty entry.
      all = it != _surfaces.end() && it->second->buffer;
    }
    if (all) {
      for (size_t s = 0; s < mesh.surface_count(); ++s) {
        // Marks the buffers before the arrays go, as evict_unused() must not drop what can no
        // longer be uploaded again.
        _surfaces[{mesh.id(), s}]->only_copy = true;
      }
      // The scene owns its meshes; the renderer sees them read-only but for this one step.
      const_cast<Mesh&>(mesh).release_arrays();
      _released_arrays = true;
    }
  }
  return made;
}

// Returns the program for a material and feature set, compiling it on first use. A custom surface
// that fails to compile falls back to the standard one with the same variant. That second call
// passes no material, so it cannot fall back again, and null means even the standard surface
// failed.
Renderer3D::Program* Renderer3D::program_for(const Material* material,
                                             const render_shaders::SurfaceVariant& variant) {
  auto* custom = dynamic_cast<const ShaderMaterial*>(material);
  // A custom surface's key is its source; worked out once per material rather than per draw.
  const std::string* base = &_standard_key;
  if (custom) {
    std::string& k = _material_keys[material->id()];
    if (k.empty()) k = "custom:" + custom->name() + "\n" + custom->source();
    base = &k;
  }
  std::string key = *base + "\n" + variant.key();
  auto it = _programs.find(key);
  if (it != _programs.end()) {
    if (it->second->shader) return it->second.get();
    // Failed once: the standard surface stands in.
    return custom ? program_for(nullptr, variant) : nullptr;
  }
  auto prog = std::make_unique<Program>();
  std::string error;
  prog->shader =
      GlShader::create(rs::surface_vertex(variant),
                       rs::surface_fragment(custom ? custom->source() : "", variant), &error);
  if (!prog->shader) {
    std::string msg =
        (custom ? "shader material " + custom->name() : std::string("surface")) + ": " + error;
    log::error(msg);
    _shader_errors.push_back(msg);
  } else {
    // Setting a uniform acts on the program in use, hence use() first. The values stay with the
    // program, so the texture units are set just once: 0 for albedo, 1 for the shadow atlas.
    // Custom textures start at unit 2.
    prog->shader->use();
    prog->shader->set("u_albedo_texture", 0);
    prog->shader->set("u_shadow_map", 1);
  }
  Program* raw = prog.get();
  _programs.emplace(key, std::move(prog));
  if (!raw->shader) return custom ? program_for(nullptr, variant) : nullptr;
  return raw;
}

// Shares `_programs` with the surface programs. Their keys contain a newline and these two do not,
// so they cannot collide. A failed compile stays in the map as an entry without a shader, and
// later calls return null without logging again.
Renderer3D::Program* Renderer3D::depth_program(bool every_cascade) {
  const char* key = every_cascade ? "depth_cascades" : "depth";
  auto it = _programs.find(key);
  if (it != _programs.end()) return it->second->shader ? it->second.get() : nullptr;
  auto prog = std::make_unique<Program>();
  std::string error;
  prog->shader = every_cascade ? GlShader::create(rs::CASCADES_DEPTH_VERTEX,
                                                  rs::CASCADES_DEPTH_FRAGMENT, &error)
                               : GlShader::create(rs::DEPTH_VERTEX, rs::DEPTH_FRAGMENT, &error);
  if (!prog->shader) log::error(std::string(key) + " shader: " + error);
  Program* raw = prog->shader ? prog.get() : nullptr;
  _programs.emplace(key, std::move(prog));
  return raw;
}

// A surface has one instance buffer, and the same surface may be drawn several times in a frame,
// for shadows and then for colour. The upload therefore has to come directly before its own draw
// call.
void Renderer3D::upload_instances(GpuSurface& s, const std::vector<RenderInstance>& instances) {
  s.buffer->upload_instances(instances.data(), instances.size() * sizeof(RenderInstance),
                             instances.size());
}

namespace {

// A sampled target gets depth comparison with linear filtering, so that a lookup returns a blended
// lit or shadowed result instead of a raw depth. A target that is merely copied from does without
// these options.
std::unique_ptr<GlRenderTarget> make_shadow_target(int size, bool sampled) {
  TextureOptions options;
  if (sampled) {
    options.filter = TextureFilter::LINEAR;
    options.depth_compare = true;
  }
  return std::make_unique<GlRenderTarget>(size, size, GlRenderTarget::Kind::DEPTH_ONLY, 0, options);
}

// The atlas pixels (top-left origin) a caster instance covers in cascade `index`, with a margin
// for the filter; empty when it covers none.
ScissorRect caster_rect(const ShadowCascade& cascade, size_t index, int atlas, int tiles,
                        const Mesh& mesh, const glm::mat4& model) {
  const Aabb box = mesh.aabb();
  const glm::mat4 m = cascade.view_proj * model;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    // The three low bits of k choose the near or far side on x, y and z, so 0 to 7 visits each
    // corner once.
    glm::vec3 corner = box.position + box.size * glm::vec3(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    glm::vec4 p = m * glm::vec4(corner, 1.0f);
    glm::vec2 ndc = glm::vec2(p) / p.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  const int res = atlas / tiles, margin = 3;
  // GL's bottom-left origin: cascade i fills quarter (i % 2, i / 2).
  const int ox = static_cast<int>(index % 2) * res, oy = static_cast<int>(index / 2) * res;
  // Clamped to the cascade's own tile, so that a rectangle never reaches into a neighbour. A box
  // wholly outside ends with its far edge at or before its near one, which the test below turns
  // into an empty result.
  int x0 = ox + std::max(0, static_cast<int>(std::floor((lo.x * 0.5f + 0.5f) * res)) - margin);
  int y0 = oy + std::max(0, static_cast<int>(std::floor((lo.y * 0.5f + 0.5f) * res)) - margin);
  int x1 = ox + std::min(res, static_cast<int>(std::ceil((hi.x * 0.5f + 0.5f) * res)) + margin);
  int y1 = oy + std::min(res, static_cast<int>(std::ceil((hi.y * 0.5f + 0.5f) * res)) + margin);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, atlas - y1, x1 - x0, y1 - y0};
}

}  // namespace

// Draws either the still or the moving casters, one cascade after another, into the bound target.
// `prog` must already be in use and the depth state set. Casters whose surface has no GPU copy are
// left out.
void Renderer3D::draw_casters(const RenderList& list, bool still, Program& prog) {
  const int res = _shadow_atlas_size / tiles();
  for (size_t i = 0; i < list.cascades.size(); ++i) {
    const ShadowCascade& cascade = list.cascades[i];
    const auto& batches = still ? cascade.still_casters : cascade.casters;
    if (batches.empty()) continue;
    // The viewport counts from the top left, while tiles are numbered from GL's bottom left. In a
    // 2048 atlas with four tiles, cascade 0 therefore gets y = 1024 and cascade 2 gets y = 0.
    _device.set_viewport(static_cast<int>(i % 2) * res,
                         _shadow_atlas_size - res - static_cast<int>(i / 2) * res, res, res);
    prog.shader->set("u_view_proj", cascade.view_proj);
    for (const RenderBatch& b : batches) {
      GpuSurface* surface = gpu_surface(*b.mesh, b.surface);
      if (!surface) continue;
      upload_instances(*surface, b.instances);
      surface->buffer->draw_instanced();
      ++_stats.shadow_draw_calls;
    }
  }
}

// Moving casters are drawn every frame, so each mesh surface goes into all the cascades that hold
// it in one call (the program places every copy in its cascade's quarter of the atlas) instead of
// one call per cascade. Without that program it falls back to a call per cascade.
void Renderer3D::draw_moving_casters(const RenderList& list, Program& per_cascade) {
  // A single cascade filling the atlas has nothing to merge.
  Program* prog = tiles() > 1 ? depth_program(true) : nullptr;
  if (!prog) {
    per_cascade.shader->use();
    draw_casters(list, false, per_cascade);
    return;
  }
  // `_moving_batches` is kept between frames so its instance vectors keep their memory. Only the
  // first `used` entries belong to this frame; those after them are leftovers and must not be
  // drawn.
  size_t used = 0;
  for (size_t i = 0; i < list.cascades.size(); ++i) {
    for (const RenderBatch& b : list.cascades[i].casters) {
      RenderBatch* merged = nullptr;
      // A mesh surface with five instances in cascade 0 and three in cascade 1 ends up as one
      // batch of eight. Material plays no part in the match, since the depth pass does not use it.
      for (size_t k = 0; k < used && !merged; ++k) {
        if (_moving_batches[k].mesh == b.mesh && _moving_batches[k].surface == b.surface) {
          merged = &_moving_batches[k];
        }
      }
      if (!merged) {
        if (used == _moving_batches.size()) _moving_batches.emplace_back();
        merged = &_moving_batches[used++];
        merged->mesh = b.mesh;
        merged->surface = b.surface;
        merged->instances.clear();
      }
      // Cascade i fills quarter (i % 2, i / 2) of the atlas, counted from GL's bottom left.
      const glm::vec4 quarter(static_cast<float>(i % 2) - 0.5f, static_cast<float>(i / 2) - 0.5f,
                              0.0f, 0.0f);
      // Copied by value, because the list's own instances are read again by caster_rect() and must
      // keep their plain model matrix.
      for (RenderInstance inst : b.instances) {
        inst.model = list.cascades[i].view_proj * inst.model;
        // The depth pass needs no colour, so that attribute carries the centre of the cascade's
        // quarter in -1 to 1 coordinates. Cascade 1 gets (0.5, -0.5), the bottom right.
        inst.color = quarter;
        merged->instances.push_back(inst);
      }
    }
  }
  if (used == 0) return;
  prog->shader->use();
  _device.set_viewport(0, 0, _shadow_atlas_size, _shadow_atlas_size);
  for (size_t k = 0; k < used; ++k) {
    const RenderBatch& b = _moving_batches[k];
    GpuSurface* surface = gpu_surface(*b.mesh, b.surface);
    if (!surface) continue;
    upload_instances(*surface, b.instances);
    surface->buffer->draw_instanced();
    ++_stats.shadow_draw_calls;
  }
}

// Shadows of STATIC branches are drawn only when their cascade's view or casters change. Until
// then the atlas keeps them: moving casters are drawn over them each frame, and the few pixels a
// moving caster covered are put back from a copy of the still shadows the next frame.
bool Renderer3D::draw_shadows(const RenderList& list) {
  if (list.cascades.empty()) return false;
  Program* prog = depth_program();
  if (!prog) return false;
  if (!_shadow_atlas) {
    // A new atlas holds nothing yet. Clearing the keys makes `still_changed` true below, as there
    // is at least one cascade here, and so forces the still shadows to be drawn.
    _shadow_atlas = make_shadow_target(_shadow_atlas_size, true);
    _still_shadow.reset();
    _still_keys.clear();
  }
  std::vector<uint64_t> keys;
  bool moving = false;
  for (const ShadowCascade& c : list.cascades) {
    keys.push_back(c.still_key);
    moving |= !c.casters.empty();
  }
  const bool still_changed = keys != _still_keys;
  _device.set_blend(BlendMode::OPAQUE);
  _device.set_cull(CullMode::DISABLED);
  // Pushes the stored depths slightly away from the light, so that surfaces do not shadow
  // themselves through rounding.
  _device.set_depth_offset(true, 1.5f, 3.0f);
  prog->shader->use();
  auto draw_still = [&](GlRenderTarget* target) {
    _device.bind_target(target);
    _device.set_depth(true, true);
    _device.clear_depth();
    draw_casters(list, true, *prog);
    ++_stats.shadow_still_redraws;
  };
  if (!moving) {
    // Nothing moves: the atlas holds the still shadows alone.
    if (still_changed || !_moving_rects.empty() || _still_in_copy) {
      draw_still(_shadow_atlas.get());
      _still_in_copy = false;
      _moving_rects.clear();
    }
  } else {
    // The copy must hold the current still shadows before the atlas can be repaired from it. If it
    // does not, it is redrawn and copied whole; otherwise only last frame's rectangles are
    // restored.
    if (still_changed || !_still_in_copy) {
      // The still layer draws with the still shadows alone: then they are sampled too.
      if (!_still_shadow) {
        _still_shadow = make_shadow_target(_shadow_atlas_size, _still_layer != nullptr);
      }
      draw_still(_still_shadow.get());
      _device.copy_target(_still_shadow.get(), _shadow_atlas.get(), GlDevice::COPY_DEPTH);
      _still_in_copy = true;
    } else {
      for (const ScissorRect& r : _moving_rects) {
        _device.copy_target(_still_shadow.get(), _shadow_atlas.get(), GlDevice::COPY_DEPTH, &r);
      }
    }
    // The old rectangles have been restored by now, so the list can be refilled with the areas
    // covered in this frame. Clearing it before the copies would leave old moving shadows behind.
    _moving_rects.clear();
    _device.bind_target(_shadow_atlas.get());
    _device.set_depth(true, true);
    draw_moving_casters(list, *prog);
    for (size_t i = 0; i < list.cascades.size(); ++i) {
      for (const RenderBatch& b : list.cascades[i].casters) {
        for (const RenderInstance& inst : b.instances) {
          ScissorRect r =
              caster_rect(list.cascades[i], i, _shadow_atlas_size, tiles(), *b.mesh, inst.model);
          if (r.width > 0) _moving_rects.push_back(r);
        }
      }
    }
  }
  // Stored only after the still shadows are up to date. The early returns above leave the old keys
  // in place.
  _still_keys = std::move(keys);
  _device.set_depth_offset(false);
  return true;
}

void Renderer3D::set_frame_uniforms(Program& p, const RenderList& list, int cascade_count) {
  // These values are the same for every batch of one render() call, so each program takes them
  // once. render() raises `_frame` for offscreen views too, so a program never carries one view's
  // camera into another.
  if (p.frame_stamp == _frame) return;
  p.frame_stamp = _frame;
  GlShader& s = *p.shader;
  const Environment& env = list.environment;
  s.set("u_view_proj", list.view_proj);
  s.set("u_view", list.view);
  s.set("u_camera_position", list.camera_position);
  s.set("u_time", _time);
  s.set("u_ambient", linear(env.ambient_color) * env.ambient_energy);
  // The light with the cascades goes first; absent lights shine black.
  std::vector<glm::vec3> dirs(rs::MAX_DIRECTIONAL, glm::vec3(0, -1, 0));
  std::vector<glm::vec3> colors(rs::MAX_DIRECTIONAL, glm::vec3(0.0f));
  // Slot 0 is reserved when a light has cascades. With three lights and `shadow_light` 2, lights 0
  // and 1 go to slots 1 and 2 and light 2 goes to slot 0. Without such a light the order is
  // unchanged.
  size_t slot = list.shadow_light >= 0 ? 1 : 0;
  for (size_t i = 0; i < list.directional.size() && i < dirs.size(); ++i) {
    size_t k = static_cast<int>(i) == list.shadow_light ? 0 : slot++;
    if (k >= dirs.size()) continue;
    dirs[k] = list.directional[i].direction;
    colors[k] = list.directional[i].color;
  }
  s.set("u_dir_direction", dirs);
  s.set("u_dir_color", colors);
  s.set("u_cascade_count", cascade_count);
  if (cascade_count > 0) {
    // Sized to the maximum, with identity for unused entries. The splits and texel sizes live in
    // one vec4 each, so a list must not hold more than four cascades.
    std::vector<glm::mat4> matrices(rs::MAX_CASCADES, glm::mat4(1.0f));
    glm::vec4 splits(0.0f), texels(0.0f);
    for (int i = 0; i < cascade_count; ++i) {
      matrices[i] = list.cascades[i].lookup;
      splits[i] = list.cascades[i].split;
      texels[i] = list.cascades[i].texel;
    }
    s.set("u_cascade_matrix", matrices);
    s.set("u_cascade_split", splits);
    s.set("u_cascade_texel", texels);
    s.set("u_shadow_bias", list.shadow_bias);
    s.set("u_shadow_blur", list.shadow_blur);
    s.set("u_shadow_atlas_texel", glm::vec2(1.0f / _shadow_atlas_size));
    s.set("u_shadow_tiles", float(tiles()));
  }
  // Split into parallel arrays: index i refers to the same light in all four, so they have to be
  // filled together.
  std::vector<glm::vec4> pos_range, color_att, spot;
  std::vector<float> spot_att;
  for (const RenderLight& l : list.lights) {
    pos_range.emplace_back(l.position, l.range);
    color_att.emplace_back(l.color, l.attenuation);
    spot.push_back(l.spot);
    spot_att.push_back(l.spot_attenuation);
  }
  s.set("u_light_position_range", pos_range);
  s.set("u_light_color_attenuation", color_att);
  s.set("u_light_spot", spot);
  s.set("u_light_spot_attenuation", spot_att);
  s.set("u_fog_color", linear(env.fog_color));
  s.set("u_fog_params", glm::vec3(env.fog_density, env.fog_start,
                                  env.fog_mode == FogMode::EXPONENTIAL ? 1.0f : 0.0f));
  s.set("u_exposure", env.exposure);
  // The filmic curve's value at the white point, worked out once instead of per fragment.
  auto filmic = [](float x) {
    const float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
  };
  s.set("u_white", filmic(std::max(env.white, 1.0f) * 11.2f));
}

// Sets the material's uniforms, textures and GL state. The program must be in use and must be the
// one chosen for this material. Each call sets blend, depth and culling afresh, so nothing carries
// over from the previous batch.
void Renderer3D::set_material_uniforms(Program& p, const Material* m) {
  GlShader& s = *p.shader;
  auto* std_mat = dynamic_cast<const StandardMaterial*>(m);
  GlTexture* albedo_tex = _device.white_texture();
  if (std_mat) {
    s.set("u_albedo", std_mat->albedo.to_vec4());
    s.set("u_vertex_color", std_mat->vertex_color ? 1 : 0);
    s.set("u_emission", rgb(std_mat->emission));
    s.set("u_emission_energy", std_mat->emission_energy);
    s.set("u_roughness", std_mat->roughness);
    s.set("u_uv_scale", std_mat->uv_scale);
    if (std_mat->albedo_texture) albedo_tex = std_mat->albedo_texture->gl_texture();
  } else {
    // Programs keep their uniform values between draws, so a material that is not a standard one
    // gets neutral values: white albedo, no emission, full roughness.
    s.set("u_albedo", glm::vec4(1));
    s.set("u_vertex_color", 1);
    s.set("u_emission", glm::vec3(0));
    s.set("u_emission_energy", 1.0f);
    s.set("u_roughness", 1.0f);
    s.set("u_uv_scale", glm::vec2(1));
  }
  albedo_tex->bind(0);
  // No alpha lies below -1, so that threshold discards nothing.
  s.set("u_alpha_scissor",
        m->transparency == Transparency::ALPHA_SCISSOR ? m->alpha_scissor_threshold : -1.0f);
  if (auto* custom = dynamic_cast<const ShaderMaterial*>(m)) {
    int unit = 2;
    // Named members, not a structured binding: the web build's compiler (clang 14) does not let
    // a lambda capture a binding.
    for (const auto& param : custom->params()) {
      const auto& name = param.first;
      const auto& value = param.second;
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<Texture2D>>) {
              if (v) {
                // The unit advances only for textures that are set, so an empty parameter uses
                // none up.
                v->gl_texture()->bind(unit);
                s.set(name, unit++);
              }
            } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, glm::vec4>) {
              glm::vec4 c;
              if constexpr (std::is_same_v<T, Color>) {
                c = v.to_vec4();
              } else {
                c = v;
              }
              // A colour parameter may feed a vec3 or a vec4 in the custom source. GL rejects a
              // four-component value for a vec3 uniform, so the declared type decides and alpha is
              // dropped where it has no place.
              if (s.uniform_type(name) == GL_FLOAT_VEC3) {
                s.set(name, glm::vec3(c));
              } else {
                s.set(name, c);
              }
            } else {
              s.set(name, v);
            }
          },
          value);
    }
  }
  // Dependent state for this material.
  if (m->is_transparent()) {
    _device.set_blend(m->additive ? BlendMode::ADDITIVE : BlendMode::ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so that one does not hide
    // another drawn after it.
    _device.set_depth(!m->no_depth_test, false);
  } else {
    _device.set_blend(BlendMode::OPAQUE);
    // GL writes no depth while the depth test is disabled, so both switches go together.
    _device.set_depth(!m->no_depth_test, !m->no_depth_test);
  }
  _device.set_cull(m->cull_mode);
}

// Draws batches in the order given into the bound target, picking a program variant for each. Fog,
// tone mapping and uniforms come from `_list`, whichever batches are passed. `cascade_count` must
// be 0 unless the shadow map is bound to unit 1.
void Renderer3D::draw_batches(const std::vector<RenderBatch>& batches, int cascade_count) {
  rs::SurfaceVariant frame;
  frame.shadows = cascade_count > 0;
  frame.single_cascade = cascade_count == 1 && tiles() == 1;
  frame.fog = _list.environment.fog_enabled;
  frame.tonemap = tonemap_code(_list.environment.tonemap);
  for (const RenderBatch& b : batches) {
    const Material* m = b.material;
    auto* standard = dynamic_cast<const StandardMaterial*>(m);
    const bool custom = dynamic_cast<const ShaderMaterial*>(m) != nullptr;
    rs::SurfaceVariant v = frame;
    v.alpha_scissor = m->transparency == Transparency::ALPHA_SCISSOR;
    v.albedo_texture = !custom && standard && standard->albedo_texture;
    v.unshaded = m->unshaded;
    // Highlights fade out above roughness 0.8, so rougher standard surfaces leave them out.
    v.specular = m->specular && (custom || (standard && standard->roughness < 0.8f));
    // A non-negative first entry means the instance is reached by a local light. One such instance
    // is enough to give the whole batch the lit variant, since it is drawn in a single call.
    for (const RenderInstance& inst : b.instances) {
      if (inst.lights0.x >= 0.0f) {
        v.local_lights = true;
        break;
      }
    }
    Program* p = program_for(m, v);
    if (!p) continue;
    p->shader->use();
    set_frame_uniforms(*p, _list, cascade_count);
    set_material_uniforms(*p, m);
    p->shader->set("u_opaque", m->is_transparent() ? 0 : 1);
    GpuSurface* surface = gpu_surface(*b.mesh, b.surface);
    if (!surface) continue;
    upload_instances(*surface, b.instances);
    surface->buffer->draw_instanced();
    _stats.instances += static_cast<int>(b.instances.size());
    ++_stats.batches;
  }
}

void Renderer3D::draw_sky(const RenderList& list) {
  if (!list.sky) return;
  if (!_sky) {
    std::string error;
    _sky = GlShader::create(rs::SKY_VERTEX, rs::SKY_FRAGMENT, &error);
    if (!_sky) log::error("sky shader: " + error);
  }
  if (!_sky) return;
  const Environment& env = list.environment;
  _sky->use();
  // The sky has no geometry of its own to upload; the inverse matrix leads from screen positions
  // back to view directions.
  _sky->set("u_inverse_view_proj", glm::inverse(list.view_proj));
  _sky->set("u_sky_top", linear(env.sky_top));
  _sky->set("u_sky_horizon", linear(env.sky_horizon));
  _sky->set("u_ground_bottom", linear(env.ground_bottom));
  _sky->set("u_ground_horizon", linear(env.ground_horizon));
  _sky->set("u_energy", env.sky_energy);
  _sky->set("u_tonemap", tonemap_code(env.tonemap));
  _sky->set("u_exposure", env.exposure);
  // This is the white point itself, whereas the surface programs receive the filmic curve's value
  // there under the same uniform name.
  _sky->set("u_white", env.white);
  // Drawn after the opaque groups at the far plane, so only uncovered pixels pay for it.
  _device.set_depth(true, false);
  _device.set_blend(BlendMode::OPAQUE);
  _device.set_cull(CullMode::DISABLED);
  _device.draw_without_buffers(GL_TRIANGLES, rs::SKY_VERTICES);
}

void Renderer3D::set_keep_still_layer(bool keep) {
  if (keep == (_still_layer != nullptr)) return;
  _still_layer = keep ? std::make_unique<StillLayer>() : nullptr;
  // Whether the still shadow copy can be sampled is decided when it is made, from the presence of
  // the still layer, so the targets have to be made again. Resetting the signature keeps the next
  // frame from passing as unchanged.
  reset_shadow_targets();
  _last_signature = 0;
}

// Draws the opaque batches and the sky, taking the still part from the kept layer where possible.
// Both false returns come before anything is drawn, so the caller can simply draw everything the
// plain way onto the cleared target.
bool Renderer3D::draw_opaque_keeping_still(int cascade_count, const Color& clear) {
  const glm::ivec2 size = _device.target_size();
  const StillLayer::Use use = _still_layer->plan(_list, size, _time);
  if (use == StillLayer::Use::PLAIN) return false;
  bool moving_casters = false;
  for (const ShadowCascade& c : _list.cascades) moving_casters |= !c.casters.empty();
  std::vector<ScissorRect> rects;
  if (cascade_count > 0 && moving_casters && !StillLayer::moving_shadow_rects(_list, size, rects)) {
    return false;
  }
  std::vector<RenderBatch> still, moving;
  for (const RenderBatch& b : _list.opaque) (b.still ? still : moving).push_back(b);
  GlRenderTarget* out = _device.bound_target();
  GlRenderTarget* layer = _still_layer->target(size);
  if (use == StillLayer::Use::BUILD) {
    // The still part under the still shadows alone, kept for the next frames.
    GlRenderTarget* still_shadows = moving_casters ? _still_shadow.get() : _shadow_atlas.get();
    if (cascade_count > 0 && still_shadows) still_shadows->depth()->bind(1);
    draw_batches(still, cascade_count);
    draw_sky(_list);
    // Depth is kept along with colour, so that in later frames moving objects are still hidden by
    // the still surfaces in front of them.
    _device.copy_target(out, layer, GlDevice::COPY_COLOR | GlDevice::COPY_DEPTH);
    _device.bind_target(out);
    _still_layer->built();
    // Back to the atlas with every shadow, for the redrawn rectangles and the moving batches
    // below.
    if (cascade_count > 0) _shadow_atlas->depth()->bind(1);
  } else {
    _device.copy_target(layer, out, GlDevice::COPY_COLOR | GlDevice::COPY_DEPTH);
    _device.bind_target(out);
    _stats.still_layer_kept = true;
  }
  if (!rects.empty()) {
    // Where a moving shadow may fall, the still surfaces are drawn anew with every shadow: the
    // rectangles start from the clear colour, and only the still instances reaching one of them
    // are drawn, inside the rectangles' common bounds (elsewhere there they draw exactly what
    // the layer holds).
    const ScissorRect bounds = StillLayer::bounds(rects);
    // Clearing depth obeys the depth mask, and draw_sky() switches depth writes off. Without this
    // the clear would leave the old depths, and the redrawn surfaces could fail against them.
    _device.set_depth(true, true);
    for (const ScissorRect& r : rects) {
      _device.set_scissor(&r);
      _device.clear(clear, true);
    }
    std::vector<RenderBatch> reached;
    StillLayer::reaching(still, _list.view_proj, size, rects, reached);
    _device.set_scissor(&bounds);
    draw_batches(reached, cascade_count);
    draw_sky(_list);
    // Lifted before the moving batches, which may lie anywhere in the picture.
    _device.set_scissor(nullptr);
  }
  draw_batches(moving, cascade_count);
  return true;
}

// Returns false when there is no world or no list could be built, and true when the target holds
// the current picture, drawn now or kept from before. A null `target` means the one already bound.
bool Renderer3D::render(Node* world, Camera3D* camera, const Environment* environment,
                        GlRenderTarget* target, bool transparent_background) {
  ++_frame;
  _stats = RenderStats{};
  if (!world) return false;
  // A released board's merged meshes are large: their GPU copies go before anything new is
  // uploaded, so that an old board and its successor never sit on the GPU together.
  if (Mesh::destroyed_count() != _meshes_destroyed_seen) {
    _meshes_destroyed_seen = Mesh::destroyed_count();
    drop_released_meshes();
  }
  int calls_before = _device.draw_calls();
  if (target) _device.bind_target(target);
  RenderListRequest request;
  request.camera = camera;
  request.environment = environment;
  // Read after the bind above, so that it is the size of the target about to be drawn into.
  request.target_size = _device.target_size();
  request.transparent_background = transparent_background;
  request.shadow_cascade_resolution = _shadow_atlas_size / tiles();
  request.shadows_around_still_casters = _shadows_around_still;
  const bool keeping = _keep_target && target == _keep_target;
  // The still layer is copied to and from the target directly, so it is used only for the kept
  // target and without multisampling.
  request.split_still_opaque = _still_layer && keeping && _msaa_samples <= 1;
  if (!_builder.build(world, request, _list)) return false;
  _stats.culled = _list.culled;
  if (_keep_target && target == _keep_target) {
    uint64_t signature = render_list_signature(_list, request.target_size, _time);
    // Mixed in so that switching the transparent background alone also changes the signature.
    signature ^= transparent_background ? 0x5bd1e995ull : 0;
    if (signature == _last_signature) {
      // The kept target still shows this very picture, so shadows, drawing and resolve are all
      // left out and the draw statistics stay at zero.
      _stats.unchanged = true;
      return true;
    }
    _last_signature = signature;
  }

  // Remembered before the shadow pass binds its own targets.
  GlRenderTarget* out_target = _device.bound_target();
  const size_t vertices_before = _device.vertices();
  // Zero when the shadow pass could not run, which also selects program variants without shadows.
  const int cascade_count = draw_shadows(_list) ? static_cast<int>(_list.cascades.size()) : 0;
  _stats.shadow_vertices = _device.vertices() - vertices_before;
  GlRenderTarget* multisample = msaa_target(request.target_size);
  _msaa_used = multisample ? multisample->samples() : 0;
  _device.bind_target(multisample ? multisample : out_target);

  Color clear = transparent_background ? Color(0, 0, 0, 0) : _list.environment.background_color;
  // Depth writes must be on for the clear to reach the depth buffer, and the previous pass may
  // have left them off.
  _device.set_depth(true, true);
  _device.clear(clear, true);
  if (cascade_count > 0) _shadow_atlas->depth()->bind(1);

  // Depth-tested opaque groups, the sky behind them, the ones drawn over everything, then the
  // transparent ones back to front.
  if (!request.split_still_opaque || multisample ||
      !draw_opaque_keeping_still(cascade_count, clear)) {
    draw_batches(_list.opaque, cascade_count);
    draw_sky(_list);
  }
  draw_batches(_list.overlay, cascade_count);
  draw_batches(_list.transparent, cascade_count);
  if (multisample) {
    // Depth goes along so what is drawn over the 3D pass (labels) still meets its surfaces; a
    // window whose depth buffer differs in format takes the colour alone.
    bool& depth_ok = out_target ? _depth_resolve_to_target : _depth_resolve_to_window;
    // A failed copy of both is remembered, separately for the window and for targets, so later
    // frames go straight to colour alone.
    if (!depth_ok || !_device.copy_target(multisample, out_target,
                                          GlDevice::COPY_COLOR | GlDevice::COPY_DEPTH)) {
      depth_ok = false;
      _device.copy_target(multisample, out_target, GlDevice::COPY_COLOR);
    }
  }

  // Leaves a known state for whatever draws next, as the last batch may have left blending on or
  // depth writes off.
  _device.set_blend(BlendMode::OPAQUE);
  _device.set_depth(false, true);
  _device.set_cull(CullMode::DISABLED);
  _device.unbind_vertex_array();
  _stats.draw_calls = _device.draw_calls() - calls_before;
  _stats.vertices = _device.vertices() - vertices_before;
  // A board's merged geometry just moved to the GPU: its memory can go back to the system.
  if (_released_arrays) {
    _released_arrays = false;
    return_free_memory();
  }
  // Counts render() calls, those for views included, rather than window frames.
  if (_frame % 120 == 0) evict_unused();
  return true;
}

// Draws a view into its own target if it asks for it, and returns whether it was drawn. The target
// is made on first use and again when the view's size changes, so pointers from view_texture() and
// view_target() do not survive a resize.
bool Renderer3D::render_view(RenderView& view) {
  if (!view.needs_render()) return false;
  ViewTarget& entry = _view_targets[view.id()];
  entry.owner = view.life_token();
  auto& slot = entry.target;
  if (!slot || slot->width() != view.size().x || slot->height() != view.size().y) {
    slot = std::make_unique<GlRenderTarget>(view.size().x, view.size().y);
  }
  GlRenderTarget* previous = _device.bound_target();
  bool ok = render(view.world(), view.camera, view.environment.get(), slot.get(),
                   view.transparent_background);
  // Reads the bound target, so this has to happen before the previous one is bound again.
  if (ok && view.keep_image) view.set_image(_device.read_target());
  _device.bind_target(previous);
  // A failed render leaves the view dirty, so it is tried again on the next call.
  if (ok) view.mark_rendered();
  return ok;
}

// Null until the view has been through render_view() once.
GlTexture* Renderer3D::view_texture(const RenderView& view) const {
  auto it = _view_targets.find(view.id());
  return it == _view_targets.end() ? nullptr : it->second.target->color();
}

GlRenderTarget* Renderer3D::view_target(const RenderView& view) const {
  auto it = _view_targets.find(view.id());
  return it == _view_targets.end() ? nullptr : it->second.target.get();
}

void Renderer3D::release_view(const RenderView& view) { _view_targets.erase(view.id()); }

void Renderer3D::draw_texture_rect(GlTexture* texture, int x, int y, int width, int height,
                                   bool flip_y) {
  if (!texture) return;
  if (!_blit) {
    std::string error;
    _blit = GlShader::create(rs::BLIT_VERTEX, rs::BLIT_FRAGMENT, &error);
    if (!_blit) {
      log::error("blit shader: " + error);
      return;
    }
  }
  glm::vec2 ts = glm::vec2(_device.target_size());
  _blit->use();
  // Turns a pixel rectangle with a top-left origin into its lower left corner and size in clip
  // space. On an 800 by 600 target, a 400 by 300 rectangle at 0, 0 gives (-1, 0, 1, 1), the upper
  // left quarter.
  _blit->set("u_rect", glm::vec4(x / ts.x * 2.0f - 1.0f, 1.0f - (y + height) / ts.y * 2.0f,
                                 width / ts.x * 2.0f, height / ts.y * 2.0f));
  // Images are uploaded top row first; render targets are bottom row first.
  _blit->set("u_uv_rect", flip_y ? glm::vec4(0, 0, 1, 1) : glm::vec4(0, 1, 1, -1));
  _blit->set("u_texture", 0);
  texture->bind(0);
  _device.set_depth(false, false);
  _device.set_cull(CullMode::DISABLED);
  _device.set_blend(BlendMode::ALPHA);
  _device.draw_without_buffers(GL_TRIANGLE_STRIP, 4);
  _device.set_blend(BlendMode::OPAQUE);
}

Image Renderer3D::capture() const { return _device.read_target(); }

// Removes the buffers of meshes that no longer exist, including those marked `only_copy`, which
// evict_unused() leaves alone.
void Renderer3D::drop_released_meshes() {
  for (auto it = _surfaces.begin(); it != _surfaces.end();) {
    if (it->second->mesh_life.expired()) {
      it = _surfaces.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer3D::evict_unused() {
  // Drops the keys of materials that may be gone; those still in use are worked out again at their
  // next draw.
  _material_keys.clear();
  for (auto it = _view_targets.begin(); it != _view_targets.end();) {
    if (it->second.owner.expired()) {
      it = _view_targets.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _surfaces.begin(); it != _surfaces.end();) {
    // Surfaces not requested for more than 600 render() calls go and are uploaded again if needed.
    // Those with `only_copy` stay, since their mesh has no arrays to upload from.
    if (_frame - it->second->last_used > 600 && !it->second->only_copy) {
      it = _surfaces.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace velmor
