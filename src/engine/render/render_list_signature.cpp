/*
 * Reduces a render list to one 64-bit number by feeding its values in a fixed order into a running
 * hash, so that a frame can be compared with an earlier one without keeping the earlier list. Both
 * public functions start with add_view; one then adds the shadow casters and the opaque, overlay
 * and transparent batches, the other only the still opaque batches. Order counts: the same batches
 * in another order give another value. Drawn state that is not added here can change without
 * changing the signature, so a new field that affects the picture belongs here too.
 */
#include "engine/render/render_list_signature.h"

#include <type_traits>
#include <variant>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace velmor {

namespace {

// FNV-1a, 64 bits; values are added field by field so that no padding byte takes part.
struct Digest {
  uint64_t value = 14695981039346656037ull;
  void bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    // Refuses types such as shared_ptr, whose raw bytes do not stand for their content. It does
    // not detect padding, so a struct with gaps must be added field by field.
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add_texture(const Texture2D* t) {
    add(reinterpret_cast<uintptr_t>(t));
    // The version tells apart two states of a texture that stays at one address; null adds zero
    // for both.
    add(t ? t->version() : 0);
  }
};

void add_environment(Digest& d, const Environment& e) {
  d.add(int(e.background));
  for (const Color& c : {e.background_color, e.sky_top, e.sky_horizon, e.ground_bottom,
                         e.ground_horizon, e.ambient_color, e.fog_color}) {
    d.add(c);
  }
  for (float f :
       {e.sky_energy, e.ambient_energy, e.fog_density, e.fog_start, e.exposure, e.white}) {
    d.add(f);
  }
  d.add(e.fog_enabled);
  d.add(int(e.fog_mode));
  d.add(int(e.tonemap));
}

void add_material(Digest& d, const Material* m) {
  d.add(reinterpret_cast<uintptr_t>(m));
  if (!m) return;
  d.add(m->id());
  d.add(int(m->transparency));
  d.add(m->alpha_scissor_threshold);
  d.add(int(m->cull_mode));
  for (bool b : {m->unshaded, m->no_depth_test, m->additive, m->casts_shadow, m->specular}) {
    d.add(b);
  }
  d.add(m->render_priority);
  if (auto* s = dynamic_cast<const StandardMaterial*>(m)) {
    d.add(s->albedo);
    d.add_texture(s->albedo_texture.get());
    d.add(s->vertex_color);
    d.add(s->emission);
    for (float f : {s->emission_energy, s->roughness, s->metallic, s->uv_scale.x, s->uv_scale.y}) {
      d.add(f);
    }
  } else if (auto* c = dynamic_cast<const ShaderMaterial*>(m)) {
    for (const auto& [name, value] : c->params()) {
      d.bytes(name.data(), name.size());
      // Keeps apart two alternatives whose bytes are equal, as those of an int 0 and a float 0
      // are.
      d.add(value.index());
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<Texture2D>>) {
              d.add_texture(v.get());
            } else {
              d.add(v);
            }
          },
          value);
    }
  }
}

// The counts keep neighbouring lists and batches from running into each other. Shadow casters are
// added with `materials` false, so a change of their material alone does not count there.
void add_batches(Digest& d, const std::vector<RenderBatch>& batches, bool materials) {
  d.add(batches.size());
  for (const RenderBatch& b : batches) {
    d.add(b.mesh ? b.mesh->id() : 0);
    d.add(b.mesh ? b.mesh->revision() : 0);
    d.add(b.surface);
    if (materials) add_material(d, b.material);
    d.add(b.instances.size());
    d.bytes(b.instances.data(), b.instances.size() * sizeof(RenderInstance));
  }
}

// The view, environment and lights of a list, and its cascades without their casters.
void add_view(Digest& d, const RenderList& list, glm::ivec2 target_size, float time) {
  d.add(target_size);
  d.add(time);
  add_environment(d, list.environment);
  d.add(list.view);
  d.add(list.view_proj);
  d.add(list.camera_position);
  d.add(list.sky);
  d.add(list.directional.size());
  for (const RenderDirectionalLight& l : list.directional) {
    d.add(l.direction);
    d.add(l.color);
  }
  d.add(list.shadow_light);
  d.add(list.shadow_bias);
  d.add(list.shadow_blur);
  d.add(list.cascades.size());
  for (const ShadowCascade& c : list.cascades) {
    d.add(c.lookup);
    d.add(c.split);
    d.add(c.texel);
    // Stands for the cascade's still casters; the moving ones enter only through add_batches in
    // render_list_signature.
    d.add(c.still_key);
  }
  d.add(list.lights.size());
  for (const RenderLight& l : list.lights) {
    d.add(l.position);
    d.add(l.range);
    d.add(l.color);
    d.add(l.attenuation);
    d.add(l.spot);
    d.add(l.spot_attenuation);
  }
}

}  // namespace

uint64_t render_list_signature(const RenderList& list, glm::ivec2 target_size, float time) {
  // 28 floats are 112 bytes. The instance arrays are hashed as one block, so a padding byte would
  // bring in arbitrary values and equal frames could differ.
  static_assert(sizeof(RenderInstance) == 28 * sizeof(float), "instances hash as plain floats");
  Digest d;
  add_view(d, list, target_size, time);
  for (const ShadowCascade& c : list.cascades) add_batches(d, c.casters, false);
  add_batches(d, list.opaque, true);
  add_batches(d, list.overlay, true);
  add_batches(d, list.transparent, true);
  return d.value;
}

uint64_t still_layer_signature(const RenderList& list, glm::ivec2 target_size, float time) {
  Digest d;
  add_view(d, list, target_size, time);
  for (const RenderBatch& b : list.opaque) {
    // Skipped before anything is added, the batch count included, so moving batches may come and
    // go without changing the value.
    if (!b.still) continue;
    d.add(b.mesh ? b.mesh->id() : 0);
    d.add(b.mesh ? b.mesh->revision() : 0);
    d.add(b.surface);
    add_material(d, b.material);
    d.add(b.instances.size());
    d.bytes(b.instances.data(), b.instances.size() * sizeof(RenderInstance));
  }
  return d.value;
}

}  // namespace velmor
