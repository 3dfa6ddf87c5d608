/*
 * Simulates a pool of `amount` particles on the CPU and hands out the living ones as transforms
 * and colours. advance() first ages and moves them, then calls spawn() to refill dead slots with
 * the births due in the current cycle. Positions and velocities are in world space, so moving the
 * node does not drag particles already born; local_aabb() converts back.
 */
#include "engine/render/cpu_particles3d.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace velmor {

void CpuParticles3D::set_emitting(bool on) {
  // Only the change from off to on restarts; switching off lets living particles finish.
  if (on && !_emitting) restart();
  _emitting = on;
}

void CpuParticles3D::restart() {
  _cycle_time = 0.0f;
  _spawned_in_cycle = 0;
  _burst_done = false;
  for (auto& p : _particles) p.alive = false;
  _emitting = true;
}

size_t CpuParticles3D::alive_count() const {
  size_t n = 0;
  for (const auto& p : _particles) n += p.alive ? 1 : 0;
  return n;
}

void CpuParticles3D::spawn(Particle& p) {
  Transform3D g = global_transform();
  glm::vec3 jitter(static_cast<float>(_rng.randf_range(-1, 1)),
                   static_cast<float>(_rng.randf_range(-1, 1)),
                   static_cast<float>(_rng.randf_range(-1, 1)));
  if (emission_sphere_radius > 0.0f) {
    // Uniform in the ball: a direction times the cube root of a uniform fraction of the radius.
    float len = glm::length(jitter);
    glm::vec3 unit = len > 1e-6f ? jitter / len : glm::vec3(0, 1, 0);
    jitter = unit * emission_sphere_radius * std::cbrt(static_cast<float>(_rng.randf()));
  } else {
    // emission_box holds half-extents: 2 on x spawns from -2 to 2.
    jitter *= emission_box;
  }
  p.position = g.xform(jitter);
  // A random direction within the spread cone around `direction`.
  glm::vec3 d = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  // Close to vertical the cross product with y nearly vanishes, so a fixed side axis is used.
  glm::vec3 side = std::fabs(d.y) < 0.99f ? glm::normalize(glm::cross(d, glm::vec3(0, 1, 0)))
                                          : glm::vec3(1, 0, 0);
  glm::vec3 up = glm::cross(side, d);
  float tilt = glm::radians(spread_degrees) * static_cast<float>(_rng.randf());
  float turn = 6.2831853f * static_cast<float>(_rng.randf());
  glm::vec3 dir =
      d * std::cos(tilt) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(tilt);
  float speed = static_cast<float>(_rng.randf_range(initial_velocity_min, initial_velocity_max));
  p.velocity = g.xform_direction(dir) * speed;
  p.age = 0.0f;
  p.scale = static_cast<float>(_rng.randf_range(scale_min, scale_max));
  p.alive = true;
}

void CpuParticles3D::advance(float delta) {
  if (amount <= 0 || lifetime <= 0.0f) return;
  if (_particles.size() != static_cast<size_t>(amount)) _particles.resize(amount);
  for (auto& p : _particles) {
    if (!p.alive) continue;
    p.age += delta;
    if (p.age >= lifetime) {
      p.alive = false;
      continue;
    }
    p.velocity += gravity * delta;
    // Clamped at zero so that a long step stops a particle instead of reversing it: damping 5 with
    // delta 0.3 would give -0.5.
    if (damping > 0.0f) p.velocity *= std::max(0.0f, 1.0f - damping * delta);
    p.position += p.velocity * delta;
  }
  if (_emitting) {
    _cycle_time += delta;
    // Births due by now in this cycle: all at once when explosive, else spread evenly.
    float spread = lifetime * (1.0f - std::clamp(explosiveness, 0.0f, 1.0f));
    // With amount 10, lifetime 2 and explosiveness 0.5, spread is 1; at _cycle_time 0.25,
    // floor(2.5) + 1 = 3 births are due. The + 1 puts the first at the start of the cycle.
    int due =
        spread <= 1e-6f
            ? amount
            : std::min(amount, static_cast<int>(std::floor(_cycle_time / spread * amount)) + 1);
    for (auto& p : _particles) {
      if (_spawned_in_cycle >= due) break;
      if (p.alive) continue;
      spawn(p);
      ++_spawned_in_cycle;
    }
    if (_cycle_time >= lifetime) {
      if (one_shot) {
        _emitting = false;
      } else {
        // The remainder carries over, so cycles do not drift.
        _cycle_time -= lifetime;
        _spawned_in_cycle = 0;
      }
    }
  }
  if (one_shot && !_emitting && !_burst_done && alive_count() == 0) {
    // Set before the signal so that a restart() from a handler is not overwritten.
    _burst_done = true;
    finished.emit();
  }
}

void CpuParticles3D::instances(std::vector<Transform3D>& transforms,
                               std::vector<Color>& colors) const {
  // Appends to both vectors without clearing them.
  for (const auto& p : _particles) {
    if (!p.alive) continue;
    float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
    // Scale 2 with scale_end 0.5 is 1.5 halfway through life.
    float s = p.scale * (1.0f + (scale_end - 1.0f) * t);
    transforms.push_back(Transform3D(glm::mat3(s), p.position));
    colors.push_back(color.lerp(color_end, t));
  }
}

Aabb CpuParticles3D::local_aabb() const {
  Aabb out;
  Transform3D inv = global_transform().affine_inverse();
  // Without a mesh each particle counts as a unit cube centred on its position.
  Aabb unit = mesh ? mesh->aabb() : Aabb(glm::vec3(-0.5f), glm::vec3(1.0f));
  for (const auto& p : _particles) {
    if (!p.alive) continue;
    out = out.merged(unit.transformed(Transform3D(glm::mat3(p.scale), inv.xform(p.position))));
  }
  return out;
}

}  // namespace velmor
