/*
 * Creates short-lived nodes on the board: particle bursts, a spreading ring and fading lights. A
 * burst takes its mesh from the key cache, describes itself in a BurstLook and goes to
 * spawn_burst, which starts it and books its release. Rings and lights run their own tween, whose
 * last step queues the node for deletion. Tween callbacks reach nodes through NodeRef and test it,
 * so an effect whose node has already gone is simply skipped.
 */
#include "presentation/board/board_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {

namespace prim = primitives;

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// Eight hex digits in the order red, green, blue, alpha, used as part of a mesh key. Channels are
// clamped and rounded to bytes, so 0.5 gives 127.5, then 128, then "80"; colours closer than one
// byte step can share a key.
std::string colour_key(const Color& c) {
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

// One upward one-shot burst; the numbers of each burst kind are the caller's.
struct BurstLook {
  // Callers fill this struct by position, so the field order is part of the contract: two swapped
  // floats would still compile.
  const char* name;
  int count;
  float lifetime;
  float explosiveness;
  float sphere_radius;  // 0: born at the emitter's point
  float spread;
  float velocity_min, velocity_max;
  float gravity_y;
  float size_min, size_max;
  Color color;
  // Seconds from the start until the node is released. Every caller here sets it above lifetime
  // (1.4 against 0.9 for sparks), because a shorter value would cut particles off in flight.
  float released_after;
};

// The parent must not be null; the callers check it first. The position is set in the parent's
// frame.
CpuParticles3D* spawn_burst(Node* parent, glm::vec3 at, const BurstLook& look,
                            std::shared_ptr<Mesh> mesh) {
  auto* burst = parent->make_child<CpuParticles3D>(look.name);
  burst->set_motion_hint(MotionHint::MOVING);
  burst->set_position(at);
  burst->mesh = std::move(mesh);
  burst->amount = look.count;
  burst->lifetime = look.lifetime;
  burst->one_shot = true;
  burst->explosiveness = look.explosiveness;
  burst->emission_sphere_radius = look.sphere_radius;
  burst->direction = {0.0f, 1.0f, 0.0f};
  burst->spread_degrees = look.spread;
  burst->initial_velocity_min = look.velocity_min;
  burst->initial_velocity_max = look.velocity_max;
  burst->gravity = {0.0f, look.gravity_y, 0.0f};
  burst->scale_min = look.size_min;
  burst->scale_max = look.size_max;
  burst->color = burst->color_end = look.color;
  // Restart comes after the settings, so the one-shot emission begins with all of them in place.
  burst->restart();
  BoardEffects::expire_board_effect(burst, look.released_after);
  return burst;
}

// Null when the node is not in a scene tree, so callers have to test the result.
std::shared_ptr<Tween> tween_for(Node* node) {
  SceneTree* tree = node->tree();
  if (!tree) return nullptr;
  auto tween = tree->create_tween(node);
  return tween;
}

}  // namespace

// Only the web count is reduced: 13 gives floor(6.5 + 0.5) = 7, and 5 gives 3, raised to 4.
// Elsewhere the request passes through unchanged, even below four.
int BoardEffects::spark_count(int requested, bool web) {
  if (!web) return requested;
  // Half, rounded half up, and never fewer than four.
  return std::max(4, int(std::floor(requested * 0.5 + 0.5)));
}

// One item gives 22 particles, or 5 on the web. The upper bounds are reached at five items (16 +
// 30 = 46) and at six on the web (4 + 6 = 10); zero items give 16 or 4.
int BoardEffects::delivery_particle_count(int item_count, bool web) {
  if (web) return std::clamp(4 + item_count, 4, 10);
  return std::clamp(16 + 6 * item_count, 16, 46);
}

void BoardEffects::expire_board_effect(Node* effect, double seconds) {
  if (!effect) return;
  auto tween = tween_for(effect);
  if (!tween) return;  // not shown: it goes with its holder
  NodeRef<Node> ref(effect);
  tween->tween_interval(seconds);
  tween->tween_callback([ref] {
    if (Node* n = ref.get()) n->queue_free();
  });
}

// A given holder wins over the board root. The result is null when there is neither, and the
// spawners then do nothing.
Node* BoardEffects::effect_root(Node* effect_parent) const {
  if (effect_parent) return effect_parent;
  return _state.board_root.get();
}

std::shared_ptr<Mesh> BoardEffects::effect_sphere(const std::string& key, float radius,
                                                  const Color& albedo, const Color& emission,
                                                  float energy, bool low_poly) {
  // The lookup inserts an empty slot for a new key, and the reference lets the assignment at the
  // end fill that same slot. Whatever varies between requests must be part of the key, as the
  // spark colour is.
  std::shared_ptr<Mesh>& mesh = _prepared_fx_meshes[key];
  if (mesh) return mesh;
  auto m = StandardMaterial::make(albedo);
  // Only translucent colours pay for blending: smoke at alpha 0.55 does, an opaque spark does not.
  if (albedo.a < 1.0f) m->transparency = Transparency::ALPHA;
  if (energy > 0.0f) {
    m->emission = emission;
    m->emission_energy = energy;
  }
  m->casts_shadow = false;
  MeshArrays shape =
      low_poly ? prim::sphere(radius, radius * 2.0f, 6, 3) : prim::sphere(radius, radius * 2.0f);
  mesh = prim::make_mesh(std::move(shape), m);
  return mesh;
}

void BoardEffects::spawn_collision_effect(GridCell cell) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  const glm::vec3 impact = _state.world(cell) + glm::vec3(0.0f, 0.48f, 0.0f);
  // The city theme shows only a ring and 13 sparks and returns here. Other themes get sparks,
  // smoke and a light that fades over 0.8 seconds.
  if (_state.current_theme == "city") {
    spawn_city_ping(impact, rgb(0xFF9270), 1.75f, 0.34f);
    spawn_collision_particles(impact, rgb(0xFFAD72), CITY_COLLISION_SPARKS);
    return;
  }
  // The van has its own burst where it stands now, apart from the one at the struck cell. Without
  // a van only the cell's burst appears.
  if (Node3D* van = _state.player.get()) {
    spawn_collision_particles(van->position() + glm::vec3(0.0f, 0.38f, 0.0f), rgb(0xffb348),
                              VAN_SPARKS);
  }
  spawn_collision_particles(impact, rgb(0xff7148), IMPACT_SPARKS);
  spawn_collision_smoke(impact + glm::vec3(0.0f, 0.16f, 0.0f));
  auto* light = root->make_child<OmniLight3D>("CollisionFlash");
  light->set_position(impact);
  light->color = rgb(0xff7645);
  light->energy = 1.8f;
  light->range = 4.5f;
  light->shadow_enabled = false;
  if (auto tween = tween_for(light)) {
    NodeRef<OmniLight3D> ref(light);
    tween->tween_method<float>(
        [ref](const float& e) {
          if (OmniLight3D* l = ref.get()) l->energy = e;
        },
        1.8f, 0.0f, 0.8);
    tween->tween_callback([ref] {
      if (OmniLight3D* l = ref.get()) l->queue_free();
    });
  }
}

void BoardEffects::spawn_city_ping(glm::vec3 at, const Color& color, float expansion,
                                   float duration, Node* effect_parent) {
  Node* parent = effect_root(effect_parent);
  if (!parent) return;
  std::shared_ptr<Mesh>& ring = _prepared_fx_meshes["ring"];
  // The shared ring carries no colour; each ping supplies it through material_override.
  if (!ring) ring = prim::make_mesh(prim::torus(0.27f, 0.34f, 18, 6));
  // Each ping needs its own material because the tween below changes its alpha. A shared one would
  // fade every ring at once.
  auto m = StandardMaterial::make(color.with_alpha(0.85f));
  m->roughness = 1.0f;
  m->unshaded = true;
  m->transparency = Transparency::ALPHA;
  m->casts_shadow = false;
  auto* node = parent->make_child<MeshInstance3D>("CityFeedbackRing", ring);
  node->set_motion_hint(MotionHint::MOVING);
  node->material_override = m;
  node->cast_shadow = false;
  // The y of the given point is ignored. The ring lies at 0.3625 + 0.055 = 0.4175, just above the
  // branch guides (0.415) and below the planning grid (0.4225).
  node->set_position({at.x, float(board::ROAD_SURFACE_Y + 0.055), at.z});
  auto tween = tween_for(node);
  if (!tween) return;
  NodeRef<MeshInstance3D> ref(node);
  tween->set_parallel(true).set_trans(TransitionType::CUBIC).set_ease(EaseType::OUT);
  tween->tween_method<glm::vec3>(
      [ref](const glm::vec3& s) {
        if (MeshInstance3D* n = ref.get()) n->set_scale(s);
      },
      glm::vec3(1.0f), glm::vec3(expansion, 0.45f, expansion), duration);
  // The lambda shares ownership of the material, so writing the alpha stays valid even if the node
  // goes first.
  tween->tween_method<float>([m](const float& a) { m->albedo.a = a; }, 0.85f, 0.0f, duration);
  // chain() puts the release after the parallel scale and fade; as one more parallel step it would
  // not wait for them.
  tween->chain().tween_callback([ref] {
    if (MeshInstance3D* n = ref.get()) n->queue_free();
  });
}

// The count is the full one; spark_count halves it on the web.
void BoardEffects::spawn_collision_particles(glm::vec3 at, const Color& color, int particle_count) {
  Node* parent = effect_root(nullptr);
  if (!parent) return;
  auto mesh = effect_sphere("sparks:" + colour_key(color), 0.055f, color, color, 1.6f, false);
  BurstLook look{"CollisionSparks",
                 spark_count(particle_count, _state.web_presentation),
                 0.9f,
                 0.96f,
                 0.24f,
                 78.0f,
                 1.2f,
                 4.1f,
                 -3.6f,
                 0.055f,
                 0.14f,
                 color,
                 1.4f};
  spawn_burst(parent, at, look, mesh);
}

void BoardEffects::spawn_collision_smoke(glm::vec3 at) {
  Node* parent = effect_root(nullptr);
  if (!parent) return;
  const Color smoke(0.3f, 0.33f, 0.31f, 0.55f);
  auto mesh = effect_sphere("smoke", 0.16f, smoke, smoke, 0.0f, false);
  // Gravity takes only 0.15 * 1.2 = 0.18 off the upward speed over a puff's life, so even a slow
  // one started at 0.25 keeps drifting up. The smoke count is the same on the web.
  BurstLook look{"CollisionSmoke", SMOKE_PARTICLES, 1.2f,  0.65f, 0.0f, 28.0f, 0.25f, 0.9f,
                 -0.15f,           0.12f,           0.26f, smoke, 1.8f};
  spawn_burst(parent, at, look, mesh);
}

void BoardEffects::spawn_delivery_effect(glm::vec3 at, int item_count) {
  Node* parent = effect_root(nullptr);
  if (!parent) return;
  const Color teal = rgb(0x69E5C8);
  auto mesh = effect_sphere("delivery", 0.075f, teal.lightened(0.15f), teal, 1.1f, true);
  BurstLook look{"DeliveryBurst",
                 delivery_particle_count(item_count, _state.web_presentation),
                 0.82f,
                 0.94f,
                 0.2f,
                 54.0f,
                 1.2f,
                 2.9f,
                 -1.6f,
                 0.045f,
                 0.12f,
                 teal,
                 1.4f};
  spawn_burst(parent, at, look, mesh);
  auto* flash = parent->make_child<OmniLight3D>("DeliveryFlash");
  flash->set_position(at);
  flash->color = teal;
  // The flash starts dark, rises to 1.7 in 0.1 seconds and falls back in 0.72, which together
  // match the burst's lifetime of 0.82.
  flash->energy = 0.0f;
  flash->range = 3.8f;
  flash->shadow_enabled = false;
  auto tween = tween_for(flash);
  if (!tween) return;
  NodeRef<OmniLight3D> ref(flash);
  auto set_energy = [ref](const float& e) {
    if (OmniLight3D* l = ref.get()) l->energy = e;
  };
  tween->tween_method<float>(set_energy, 0.0f, 1.7f, 0.1);
  tween->tween_method<float>(set_energy, 1.7f, 0.0f, 0.72);
  tween->tween_callback([ref] {
    if (OmniLight3D* l = ref.get()) l->queue_free();
  });
}

}  // namespace velmor
