#pragma once
#include <memory>
#include <string>

#include "engine/core/json_util.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_cameras.h"
#include "presentation/board/board_effects.h"
#include "presentation/board/board_level_build.h"
#include "presentation/board/board_lifecycle.h"
#include "presentation/board/board_markers.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_model_source.h"
#include "presentation/board/board_primitives.h"
#include "presentation/board/board_replay_view.h"
#include "presentation/board/board_session_drawing.h"
#include "presentation/board/board_stage.h"
#include "presentation/board/board_state.h"
#include "presentation/board/board_streets.h"
#include "presentation/board/board_traffic.h"
#include "presentation/board/board_vehicles.h"
#include "presentation/board/board_walls.h"
#include "presentation/board/web_visual_profile.h"

namespace velmor {

// The 3D board every screen of the game stands on: the main scene's child "BoardView". One node
// whose work is split by concern, each a class owning its own state and reaching the others
// through this view:
//   state()      the fields every concern shares (level, look, board root, node lists, timers)
//   models()     model instancing, the per-level model cache and the prewarm
//   stage()      camera, environment, sun and fill light, themes, biome look, night lamps
//   vehicles()   the van, traffic and decorative cars with the player's extras
//   primitives() pickup burst, planning grid, segments, primitives, lane placement
//   cameras()    the camera's targets (overview, free overview, leg, chase, backdrop, replay)
//   walls()      wall cells, obstacles of several cells, landmarks
//   streets()    road tiles, crosswalks and their pedestrians, decorative traffic
//   markers()    lettered markers, route and branch guides, pickups, the target compass
//   traffic()    traffic vehicles, their guides, stop posts and signal lenses, picking
//   effects()    collision, ping and delivery feedback
//   level_build() the build of a level record into the board root
//   lifecycle()  showing a level at once or over frames, cancelling, the warm-up draw
//   session_drawing() the board kept in step with a session, and its per-frame animation
//   replay()     the replay frames and the collision replay view of the attempt review
class VelmorBoardView : public Node3D {
 public:
  static constexpr std::string_view NODE_NAME = "BoardView";
  static constexpr std::string_view EDITOR_PREVIEW_NODE = "EditorPreview";

  // `source` is where models come from; the engine's resource cache and loader when null.
  explicit VelmorBoardView(std::string name = std::string(NODE_NAME),
                           std::unique_ptr<BoardModelSource> source = nullptr);
  ~VelmorBoardView() override;

  BoardState& state() { return _state; }
  const BoardState& state() const { return _state; }
  BoardModelCache& models() { return _models; }
  BoardStage& stage() { return _stage; }
  BoardVehicles& vehicles() { return _vehicles; }
  BoardPrimitives& primitives() { return _primitives; }
  BoardCameras& cameras() { return _cameras; }
  const BoardCameras& cameras() const { return _cameras; }
  BoardWalls& walls() { return _walls; }
  BoardStreets& streets() { return _streets; }
  BoardMarkers& markers() { return _markers; }
  BoardTraffic& traffic() { return _traffic; }
  BoardEffects& effects() { return _effects; }
  BoardLevelBuild& level_build() { return _level_build; }
  BoardLifecycle& lifecycle() { return _lifecycle; }
  const BoardLifecycle& lifecycle() const { return _lifecycle; }

  // ---- the level shown (see BoardLifecycle)
  void show_level(const Json& level) { _lifecycle.show_level(level); }
  Task<bool> show_level_incremental(Json level) {
    return _lifecycle.show_level_incremental(std::move(level));
  }
  void cancel_level_build() { _lifecycle.cancel_level_build(); }
  Task<void> request_level_prewarm(Json level) {
    return _level_build.request_level_prewarm(std::move(level));
  }

  // The page the board runs in (none outside the web build); tests hand in a fake one.
  const WebPage& web_page() const { return *_web_page; }
  void set_web_page(std::shared_ptr<const WebPage> page) { _web_page = std::move(page); }
  // Whether the collision replay view is open (traffic picking pauses meanwhile).
  bool collision_replay_open() const { return _state.collision_replay_active; }
  BoardSessionDrawing& session_drawing() { return _session_drawing; }
  BoardReplayView& replay() { return _replay; }

  // ---- the session shown (see BoardSessionDrawing and BoardReplayView)
  void update_session(const VelmorSession& session) { _session_drawing.update_session(session); }
  void set_vehicle_moving(bool active) { _session_drawing.set_vehicle_moving(active); }
  ReplayFrame collision_replay_frame(const VelmorSession& session, bool impact = false,
                                     bool whole_tick = false) const {
    return _replay.collision_replay_frame(session, impact, whole_tick);
  }
  bool begin_collision_replay(const VelmorSession& session) {
    return _replay.begin_collision_replay(session);
  }
  void show_collision_replay_frame(const ReplaySample& sample, bool follow_car = false,
                                   double camera_delta = 0.0, bool camera_cut = false) {
    _replay.show_collision_replay_frame(sample, follow_car, camera_delta, camera_cut);
  }
  void end_collision_replay() { _replay.end_collision_replay(); }

  // Takes a level's theme, lighting and biome as the board's look and applies it: the theme's
  // environment and lights, then the biome's. The level preparation calls it before any tile of
  // the new map is built, so the map shows under its own light from its first frame.
  void apply_look(const Json& level);

  // Ends any prewarm and drops what it loaded (Main calls it when it reuses a built board).
  void cancel_level_prewarm() { _models.cancel_level_prewarm(); }

 protected:
  void enter_tree() override;
  // The board's own per-frame step (the session drawing's animation and the camera).
  void process(double delta) override { _session_drawing.step(delta); }

 private:
  BoardState _state;
  std::unique_ptr<BoardModelSource> _source;
  BoardModelCache _models;
  BoardStage _stage;
  BoardVehicles _vehicles;
  BoardPrimitives _primitives;
  BoardCameras _cameras;
  BoardWalls _walls;
  BoardStreets _streets;
  BoardMarkers _markers;
  BoardTraffic _traffic;
  BoardEffects _effects;
  BoardLevelBuild _level_build;
  BoardLifecycle _lifecycle;
  std::shared_ptr<const WebPage> _web_page = WebPage::platform();
  BoardSessionDrawing _session_drawing;
  BoardReplayView _replay;
  bool _started = false;
};

}  // namespace velmor
