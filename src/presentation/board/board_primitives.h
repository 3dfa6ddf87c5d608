#pragma once
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

#include "domain/grid_cell.h"
#include "domain/traffic_lanes.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/board_state.h"

namespace velmor {

class VelmorSession;

// The small pieces the other concerns assemble the board from: the pickup burst, the planning
// grid, flat guide segments, box, cylinder and cone primitives, and the lane placement that puts
// a vehicle on its lane.
class BoardPrimitives {
 public:
  static constexpr int BURST_PARTICLES = 26;
  static constexpr int WEB_BURST_PARTICLES = 4;

  explicit BoardPrimitives(BoardState& state) : _state(state) {}

  // A one-shot burst of the collected pickup's colour at a world position (raised by 0.45) under
  // `effect_parent` when it still exists, else the board root; it frees itself when done.
  void spawn_pickup_burst(glm::vec3 at, const Color& color, Node* effect_parent = nullptr);
  size_t burst_mesh_count() const { return _burst_meshes.size(); }

  // The hidden planning grid along the cell borders; becomes the state's planning_grid.
  Node3D* build_grid_overlay(int rows, int cols);

  // A flat strip from one point to another, `width` wide, turned so its length runs along the
  // line seen from above.
  static MeshInstance3D* add_segment(Node* parent, glm::vec3 start, glm::vec3 finish, float width,
                                     std::shared_ptr<Material> material,
                                     const std::string& node_name);
  static MeshInstance3D* mesh_box(Node* parent, glm::vec3 at, glm::vec3 size,
                                  std::shared_ptr<Material> material, const std::string& node_name);
  static MeshInstance3D* mesh_cylinder(Node* parent, glm::vec3 at, float radius, float height,
                                       std::shared_ptr<Material> material,
                                       const std::string& node_name);
  static MeshInstance3D* mesh_cone(Node* parent, glm::vec3 at, float radius, float height,
                                   std::shared_ptr<Material> material,
                                   const std::string& node_name);

  // The lane offset of a grid direction as a world vector: 0.24 to the right of travel.
  static glm::vec3 lane_offset(GridCell cell_direction);
  // A lane pose placed on the board: cell (0, 0)'s centre plus the pose, at ride height.
  glm::vec3 road_pose_position(const LanePose& pose) const;
  // The way the van will go: its heading, else the route's next (or last) step from its cursor.
  static GridCell player_lane_heading(GridCell heading, const Json& route, int route_cursor);
  static GridCell player_lane_heading(const VelmorSession& session);

 private:
  BoardState& _state;
  std::map<uint32_t, std::shared_ptr<Mesh>> _burst_meshes;  // by packed colour
};

}  // namespace velmor
