#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/seeded_rng.h"
#include "engine/render/mesh.h"
#include "engine/render/node3d.h"

namespace velmor {

// A small particle emitter simulated on the CPU and drawn as instances of one mesh. Particles
// live in world space (they stay behind when the emitter moves) and fade from `color` to
// `color_end` and from `scale` to `scale * scale_end` over their life.
class CpuParticles3D : public Node3D {
 public:
  explicit CpuParticles3D(std::string name = "CpuParticles3D") : Node3D(std::move(name)) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material_override;
  int amount = 16;
  float lifetime = 1.0f;
  bool one_shot = false;
  // 0 spreads the births over the lifetime, 1 emits all at once.
  float explosiveness = 0.0f;
  glm::vec3 direction{0, 1, 0};
  float spread_degrees = 45.0f;
  float initial_velocity_min = 1.0f;
  float initial_velocity_max = 1.0f;
  glm::vec3 gravity{0, -9.8f, 0};
  float damping = 0.0f;
  // Each particle's size is drawn from scale_min..scale_max at birth and multiplied by scale_end
  // (linearly) by the end of its life.
  float scale_min = 1.0f;
  float scale_max = 1.0f;
  float scale_end = 1.0f;
  Color color{1, 1, 1, 1};
  Color color_end{1, 1, 1, 1};
  // Where particles are born around the emitter: inside a sphere of this radius, else inside the
  // box of these half extents (both zero: at the emitter's origin).
  float emission_sphere_radius = 0.0f;
  glm::vec3 emission_box{0.0f};

  bool emitting() const { return _emitting; }
  // Starting again resets the cycle (a one-shot burst plays once more).
  void set_emitting(bool on);
  void restart();
  void set_seed(uint64_t seed) { _rng = SeededRng(seed); }

  // Steps the simulation; called from process() while in a tree.
  void advance(float delta);

  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float scale = 1.0f;
    bool alive = false;
  };
  const std::vector<Particle>& particles() const { return _particles; }
  size_t alive_count() const;
  // Per-particle world transform and colour of the living particles, for drawing.
  void instances(std::vector<Transform3D>& transforms, std::vector<Color>& colors) const;

  // Bounds of the living particles in local space.
  Aabb local_aabb() const override;

  // Emitted once when a one-shot burst has no living particle left.
  Signal<> finished;

 protected:
  void process(double delta) override { advance(static_cast<float>(delta)); }

 private:
  void spawn(Particle& p);
  std::vector<Particle> _particles;
  SeededRng _rng{1};
  float _cycle_time = 0.0f;
  int _spawned_in_cycle = 0;
  bool _emitting = true;
  bool _burst_done = false;
};

}  // namespace velmor
