#pragma once
#include <memory>
#include <string>

#include "engine/core/json_util.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_cameras.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_model_source.h"
#include "presentation/board/board_primitives.h"
#include "presentation/board/board_stage.h"
#include "presentation/board/board_state.h"
#include "presentation/board/board_vehicles.h"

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
// The level build, the board lifecycle, the session drawing, the traffic view and
// the effects are further concerns of the same shape.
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

  // Takes a level's theme, lighting and biome as the board's look and applies it: the theme's
  // environment and lights, then the biome's. The level preparation calls it before any tile of
  // the new map is built, so the map shows under its own light from its first frame.
  void apply_look(const Json& level);

  // Ends any prewarm and drops what it loaded (Main calls it when it reuses a built board).
  void cancel_level_prewarm() { _models.cancel_level_prewarm(); }

 protected:
  void enter_tree() override;

 private:
  BoardState _state;
  std::unique_ptr<BoardModelSource> _source;
  BoardModelCache _models;
  BoardStage _stage;
  BoardVehicles _vehicles;
  BoardPrimitives _primitives;
  BoardCameras _cameras;
  bool _started = false;
};

}  // namespace velmor
