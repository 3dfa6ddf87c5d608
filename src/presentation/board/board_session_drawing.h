#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/traffic_lanes.h"
#include "engine/core/json_util.h"
#include "engine/render/material.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_occluders.h"
#include "presentation/board/board_state.h"

namespace velmor {

class VelmorBoardView;
class VelmorSession;

// Keeps a built board in step with a running delivery session and animates it between updates.
// Two clocks meet here: what the rules decide (the van while it drives, traffic, signals) is
// drawn from the session's tick and fraction, so it stands still while the session is paused and
// replays exactly; what is decorative (bob, lean, pulses, trail fading, floating pickups) follows
// the board's own visual clock, which advances with the frame time. Every reaction of
// update_session is triggered by a change of a session counter or set, so calling it several
// times in one frame adds nothing; nothing here changes the session.
class BoardSessionDrawing {
 public:
  static constexpr double TRAIL_LIFETIME = 2.8;  // seconds
  static constexpr float TRAIL_ALPHA = 0.42f;
  static constexpr double CELEBRATION_SECONDS = 2.4;

  explicit BoardSessionDrawing(VelmorBoardView& view);

  // Reads the session and changes the board to match.
  void update_session(const VelmorSession& session);
  void set_vehicle_moving(bool active);
  // The board's own per-frame step (frame time in seconds).
  void step(double delta);

  // Paints every lettered marker from the reached checkpoints, the target cell and the delivery
  // window status record ({} outside the delivery-window mode).
  void paint_endpoint_status(const std::set<GridCell>& reached, GridCell target,
                             const Json& window);

  // The scenery cut away from between the chase camera and the van.
  const BoardOccluders& occluders() const { return _occluders; }

  const std::vector<int>& carried_pickup_indices() const { return _carried_pickup_indices; }
  const std::vector<NodeRef<Node3D>>& carried_item_icons() const { return _carried_item_icons; }
  const std::set<int>& delivered_pickup_indices() const { return _delivered_pickup_indices; }
  const std::set<GridCell>& delivered_endpoint_cells() const { return _delivered_endpoint_cells; }

  // The yaw of a node facing a lane pose's tangent (a node faces its own -z).
  static double pose_yaw(const LanePose& pose);
  // A descendant whose name ends with `suffix`, depth first; null for none.
  static Node3D* find_suffix(Node& root, std::string_view suffix);
  static bool is_trap_kind(std::string_view kind);

 private:
  struct TrailSegment {
    NodeRef<Node3D> node;
    std::shared_ptr<StandardMaterial> material;
    double age = 0.0;
  };

  bool busy() const;
  // Starts afresh on a board built since the last call: counters and sets of the old one go.
  void follow_board();
  void draw_collisions(const VelmorSession& session);
  void draw_pings(const VelmorSession& session);
  void extend_trail(const std::vector<GridCell>& history);
  void place_van(const VelmorSession& session);
  void draw_pickups(const VelmorSession& session);
  void react_to_pickup(int index, const Json& pickup);
  void take_up_items(const VelmorSession& session);
  void deliver_items(const VelmorSession& session);
  std::unique_ptr<Node3D> make_item_icon(int index, const Json& pickup) const;

  void animate_van(double delta);
  void animate_compass();
  void animate_rings(double delta);
  void shake_camera(double delta);
  void fade_trail(double delta);
  void pulse_markers();
  void float_pickups(double delta);
  void lay_out_carried_icons(double delta);

  VelmorBoardView& _view;
  BoardState& _state;
  BoardOccluders _occluders;
  NodeRef<Node3D> _drawn_root;
  std::set<GridCell> _confirmed_visual_checkpoints;
  bool _finish_feedback_played = false;
  std::vector<int> _carried_pickup_indices;
  std::vector<NodeRef<Node3D>> _carried_item_icons;
  std::set<int> _delivered_pickup_indices;
  std::set<GridCell> _delivered_endpoint_cells;
  std::vector<TrailSegment> _trail;
  std::map<int, float> _item_heights;  // first seen height of a pickup's "__item" part
};

}  // namespace velmor
