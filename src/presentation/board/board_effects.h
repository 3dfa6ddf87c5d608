#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/mesh.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_state.h"

namespace velmor {

// The board's short-lived feedback: the collision effect, the city ping (a ring spreading on the
// road), collision sparks and smoke, and the delivery burst with its flash. Every effect is a node
// under the board root (or a given holder) that animates itself on the frame clock and releases
// itself; nothing keeps a reference to it. Meshes are shared through a cache kept for the life of
// the board view, so repeated effects allocate only nodes (and, for pings, one material).
class BoardEffects {
 public:
  static constexpr int CITY_COLLISION_SPARKS = 13;
  static constexpr int VAN_SPARKS = 18;
  static constexpr int IMPACT_SPARKS = 24;
  static constexpr int SMOKE_PARTICLES = 12;

  explicit BoardEffects(BoardState& state) : _state(state) {}

  // The feedback of one collision at a cell (nothing without a board root).
  void spawn_collision_effect(GridCell cell);
  // A ring spreading on the road at a point's x and z; under `effect_parent` when given.
  void spawn_city_ping(glm::vec3 at, const Color& color, float expansion, float duration,
                       Node* effect_parent = nullptr);
  void spawn_collision_particles(glm::vec3 at, const Color& color, int particle_count);
  void spawn_collision_smoke(glm::vec3 at);
  void spawn_delivery_effect(glm::vec3 at, int item_count);

  // The cached sphere mesh of a key: the first request fixes it, later requests get that mesh
  // whatever they pass.
  std::shared_ptr<Mesh> effect_sphere(const std::string& key, float radius, const Color& albedo,
                                      const Color& emission, float energy, bool low_poly);
  size_t prepared_mesh_count() const { return _prepared_fx_meshes.size(); }
  bool has_prepared_mesh(const std::string& key) const {
    return _prepared_fx_meshes.count(key) > 0;
  }

  // Particle counts of the bursts, web presentation included.
  static int spark_count(int requested, bool web);
  static int delivery_particle_count(int item_count, bool web);

  // Releases a node (at the end of a frame) once `seconds` have passed on the frame clock.
  static void expire_board_effect(Node* effect, double seconds);

 private:
  Node* effect_root(Node* effect_parent) const;

  BoardState& _state;
  std::map<std::string, std::shared_ptr<Mesh>> _prepared_fx_meshes;
};

}  // namespace velmor
