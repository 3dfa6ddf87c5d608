#pragma once
// The endless board's view: the van's pose, the orthographic camera that follows the van
// without looking past the rows already built, the ground strip with its slot grid (shown while
// the player plans), the plan overlay (one square per cell of the queued route) and tap picking
// of a road cell under a point of the view.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "domain/endless/endless_block.h"
#include "engine/core/node.h"

namespace velmor {

class Camera3D;
class EndlessBoard;
class Mesh;
class MeshInstance3D;
class Node3D;
class ShaderMaterial;

class EndlessBoardView {
 public:
  static constexpr double GROUND_Y = 0.352;
  static constexpr double PLAN_Y = 0.413;
  static constexpr double PLAN_END_HALF = 0.79;
  static constexpr double PLAN_HALF = 0.56;
  static constexpr glm::vec4 PLAN_END_COLOR{1.0f, 0.74f, 0.34f, 0.54f};
  static constexpr glm::vec4 PLAN_COLOR{0.43f, 0.92f, 0.75f, 0.39f};
  static constexpr double VAN_TURN_RATE = 12.0;
  static constexpr double CAMERA_RATE = 6.0;
  static constexpr double PLANNING_FADE_RATE = 9.0;
  // Child names of the board's world.
  static constexpr std::string_view CAMERA_NODE = "EndlessCamera";
  static constexpr std::string_view GROUND_NODE = "Ground";
  static constexpr std::string_view GRID_NODE = "SlotGrid";
  static constexpr std::string_view PLAN_NODE = "PlanMesh";

  explicit EndlessBoardView(EndlessBoard& board);
  ~EndlessBoardView();

  // Creates the camera and the ground strip under the board.
  void build();

  // The frame's pose: builds pending rows, places and turns the van, eases the camera toward
  // its target row, moves the ground strip and fades the slot grid.
  void update_pose(const EndlessPoint& at, const EndlessCell& direction, double delta);
  void set_planning(bool active) { _planning = active; }
  bool planning() const { return _planning; }
  double planning_weight() const { return _planning_weight; }
  // The van's cell followed by the cell after each queued move; the mesh is rebuilt only when
  // the list changed.
  void set_plan(const std::vector<EndlessCell>& cells);
  const std::vector<EndlessCell>& plan() const { return _plan; }
  void rebuild_plan();
  // The road cell under a point of the view (view pixels, origin top-left), or MISS.
  EndlessCell cell_at(const glm::vec2& point) const;

  // The visible rectangle's size in view pixels; the camera's aspect follows it.
  void set_viewport_size(const glm::vec2& size) { _viewport = size; }
  const glm::vec2& viewport_size() const { return _viewport; }

  // ---- state shared with the board
  void set_snap() { _snap = true; }
  bool snap() const { return _snap; }
  const glm::dvec3& look_point() const { return _look; }
  // Moves the look point by a world offset (the render origin moved).
  void shift_look(const glm::dvec3& by) { _look += by; }
  double van_facing() const { return _van_facing; }
  void set_van_facing(double degrees);
  double camera_size() const;
  // What the mesh shows: the number of squares, and whether it is drawn now.
  size_t plan_squares() const { return _plan_squares; }
  bool plan_visible() const;
  bool grid_visible() const;
  Node3D* ground() const;
  Node3D* slot_grid() const;

 private:
  void place_ground(double row, double size);

  EndlessBoard& _board;
  NodeRef<Camera3D> _camera;
  NodeRef<MeshInstance3D> _ground;
  NodeRef<MeshInstance3D> _grid;
  NodeRef<MeshInstance3D> _plan_mesh;
  std::shared_ptr<ShaderMaterial> _grid_material;
  glm::vec2 _viewport{1280.0f, 800.0f};
  glm::dvec3 _look{0.0};
  bool _snap = true;
  bool _planning = true;
  double _planning_weight = 1.0;
  double _van_facing = 180.0;
  std::vector<EndlessCell> _plan;
  size_t _plan_squares = 0;
};

}  // namespace velmor
