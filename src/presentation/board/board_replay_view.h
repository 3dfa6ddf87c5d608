#pragma once
#include <map>
#include <optional>

#include "engine/core/life_handle.h"
#include "engine/render/camera3d.h"
#include "engine/render/node3d.h"
#include "engine/render/transform3d.h"
#include "presentation/board/board_state.h"
#include "presentation/review/replay_frame.h"

namespace velmor {

class VelmorBoardView;
class VelmorSession;

// The board's half of the attempt review: it writes the replay frames of the present moment (or
// the exact moment of a crash into a moving vehicle) and, while the review plays, leaves the live
// drawing to show recorded moments: the van and the traffic where the frames put them, a ring on a
// recent impact, pickups and markers as they were, signals and pedestrians as they were, and a
// replay camera. Closing the view brings back exactly the live picture it left. While it is open
// the session drawing and traffic picking stand still (the state's collision_replay_active).
class BoardReplayView {
 public:
  static constexpr const char* IMPACT_NODE = "CollisionReplayImpact";
  static constexpr const char* PLAYER_TAG_NODE = "CollisionReplayPlayerTag";
  static constexpr const char* PLAYER_TAG_TEXT = "SUA VAN";
  // The arrow under the tag that points down at the van; it never leaves the van.
  static constexpr const char* PLAYER_POINTER_NODE = "CollisionReplayPlayerPointer";
  static constexpr const char* PLAYER_POINTER_TEXT = "▼";
  // The tag's height over the van where no stop's badge is in its way.
  static constexpr float PLAYER_TAG_HEIGHT = 1.45f;
  // The arrow's height over the van: just above its roof, under the tag at rest.
  static constexpr float PLAYER_POINTER_HEIGHT = 1.12f;

  explicit BoardReplayView(VelmorBoardView& view);

  // The moment drawn now; with `impact`, the moment of the latest crash into a moving vehicle
  // (any other crash keeps the live picture at the whole tick). Empty while a level is being
  // built or without a van or board root.
  ReplayFrame collision_replay_frame(const VelmorSession& session, bool impact = false,
                                     bool whole_tick = false) const;
  // Opens the view over the live board. The session must outlive the open view.
  bool begin_collision_replay(const VelmorSession& session);
  void show_collision_replay_frame(const ReplaySample& sample, bool follow_car = false,
                                   double camera_delta = 0.0, bool camera_cut = false);
  void end_collision_replay();
  bool is_open() const { return _live.has_value(); }

  // A node's transform for a lane pose: turned to face the tangent, scaled, at ride height.
  Transform3D pose_transform(const LanePose& pose, const glm::vec3& scale) const;

 private:
  struct LivePicture {
    ReplayFrame frame;
    LifeHandle<const VelmorSession> session;  // the open view may outlive it
    Transform3D camera_transform;
    float camera_size = 0.0f;
    float camera_fov = 0.0f;
    Camera3D::Projection projection = Camera3D::Projection::ORTHOGONAL;
  };

  // Puts the van and every traffic vehicle where two frames blended at `weight` say.
  void place_vehicles(const ReplayFrame& left, const ReplayFrame& right, double weight);
  void hide_saving(Node3D* node);
  void save_visibility(Node3D* node);
  void draw_signals(const VelmorSession& session, double ticks);
  // The arrow straight over the van; the tag over it, stepped aside from a stop's badge it would
  // otherwise cover.
  void place_player_tag();
  Node3D* impact_marker() const { return _impact.get(); }

  VelmorBoardView& _view;
  BoardState& _state;
  std::optional<LivePicture> _live;
  std::map<Node3D*, std::pair<NodeRef<Node3D>, bool>> _saved_visibility;
  NodeRef<Node3D> _impact;
  NodeRef<Node3D> _player_tag;
  NodeRef<Node3D> _player_pointer;
};

}  // namespace velmor
