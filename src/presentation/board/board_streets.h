#pragma once
#include <glm/vec3.hpp>
#include <set>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/traffic_vehicle_state.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_state.h"
#include "presentation/board/board_traffic.h"

namespace velmor {

class VelmorBoardView;

// One decorative car and the loop it circles.
struct AmbientVehicle {
  NodeRef<Node3D> vehicle;
  std::vector<GridCell> path;
  double speed = 0.42;  // cells per second
  double phase = 0.0;   // offset in cells
  int direction = 1;    // 1 or -1
  // The car waits behind the van instead of driving through it: the seconds it has waited, and
  // the visual time it was last moved at.
  double waited = 0.0;
  double last_time = -1.0;
};

// The road of every open cell and the street life around the rules: the road piece picked from
// the open neighbours with the level's finishes, a tree on some street corners, the kit's
// crosswalk or signal-crossing model where the level places a road feature, a pedestrian on every
// crosswalk who walks on the gate clock and waits at the kerb while a vehicle is on the crossing,
// and the decorative cars that circle their loops on the visual clock. None of it affects play.
class BoardStreets {
 public:
  static constexpr Color PEDESTRIAN_SHIRT = Color::from_rgb24(0xEEB56C);
  static constexpr float PEDESTRIAN_SCALE = 0.6f;
  static constexpr float CORNER_TREE_SCALE = 0.22f;

  explicit BoardStreets(VelmorBoardView& view);

  // The open-neighbour mask of a cell: north 1, east 2, south 4, west 8 for each neighbour on the
  // board and not a wall.
  static int open_mask(const Json& level, GridCell cell, const std::set<GridCell>& walls);
  // The finish a road cell is laid with: the first "road_finishes" entry on it, and on the
  // "campo" biome a bare road where the mask has one.
  static std::string road_finish(const Json& level, GridCell cell, int mask,
                                 const std::string& biome);

  // Places the road of one open cell; `walls` are the level's wall cells.
  void build_road_tile(GridCell cell, glm::vec3 center, const std::set<GridCell>& walls);
  // Creates the pedestrian of a placed crosswalk model and poses it for tick 0.
  void register_crosswalk(GridCell cell, int mask);
  // Poses one crosswalk pedestrian for a tick, its fraction and the traffic states.
  void animate_crosswalk(CrosswalkWalker& walker, const std::vector<TrafficVehicleState>& states,
                         int64_t tick, double frac) const;
  // A pedestrian figure, not yet in a tree: its root, the stride node and the two legs.
  static CrosswalkWalker create_pedestrian(const Color& color, const std::string& node_name,
                                           std::unique_ptr<Node3D>& figure);

  void build_ambient_traffic();
  // Moves the decorative cars to the visual clock's time.
  void update_ambient_traffic(double visual_time);
  const std::vector<AmbientVehicle>& ambient_traffic() const { return _ambient_traffic; }
  // A decorative car comes no nearer the van than this (centre to centre, board units): it
  // waits; one the van drives into is hidden while they overlap.
  static constexpr float KEEP_CLEAR = 1.15f;
  static constexpr float OVERLAP = 0.75f;
  void reset_level() { _ambient_traffic.clear(); }

 private:
  bool build_road_feature(GridCell cell, glm::vec3 center, int mask, Node3D& road);
  void build_corner_tree(GridCell cell, glm::vec3 center, int mask, const std::string& finish);

  VelmorBoardView& _view;
  BoardState& _state;
  std::vector<AmbientVehicle> _ambient_traffic;
};

}  // namespace velmor
