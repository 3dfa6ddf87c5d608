/*
 * Builds the board's concerns around one shared state and readies that state when the view enters
 * the tree. Materials and the camera are set up on the first entry only. A level's look is then
 * written to the state, from which the stage applies it.
 */
#include "presentation/board/velmor_board_view.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "domain/biome_profiles.h"
#include "engine/render/camera3d.h"

namespace velmor {

// Members are initialised in the order the header declares them, so the source must stay declared
// ahead of the model cache that dereferences it.
VelmorBoardView::VelmorBoardView(std::string name, std::unique_ptr<BoardModelSource> source)
    : Node3D(std::move(name)),
      _source(source ? std::move(source) : std::make_unique<EngineModelSource>()),
      _models(*this, _state, *_source),
      _stage(*this, _state, _models),
      _vehicles(_state, _models),
      _primitives(_state),
      _cameras(*this, _state),
      _walls(_state, _models),
      _streets(*this),
      _markers(_state, _models),
      _traffic(*this),
      _effects(_state),
      _level_build(*this),
      _lifecycle(*this),
      _session_drawing(*this),
      _replay(*this) {
  // Lets the cameras hide the traffic guides without knowing the traffic class.
  _cameras.hide_traffic_guides = [this] { _traffic.hide_guides(); };
}

VelmorBoardView::~VelmorBoardView() {
  // Children (the board root and the stage) go before the concerns they may point into.
  free_children();
}

void VelmorBoardView::enter_tree() {
  // A view taken out and put back keeps its materials, camera and overview distance.
  if (_started) return;
  _started = true;
  _state.materials = board::SharedMaterials::make();
  auto* camera = dynamic_cast<Camera3D*>(find_child(BoardStage::CAMERA_NODE));
  if (!camera) {
    _stage.build_stage();
    camera = dynamic_cast<Camera3D*>(find_child(BoardStage::CAMERA_NODE));
  }
  _state.camera = camera;
  if (camera) {
    // The floor of 1 keeps the distance above zero even for a camera at its parent's origin.
    _state.overview_camera_distance = std::max(1.0f, glm::length(camera->position()));
  }
}

void VelmorBoardView::apply_look(const Json& level) {
  _state.current_theme = json::get_text(level, "theme", "village");
  _state.current_lighting = json::get_text(level, "lighting", "day");
  _state.current_biome = BiomeProfiles::biome_of(level);
  // Both stage calls take no arguments, so the state fields above must be written first.
  _stage.apply_theme();
  _stage.apply_biome_environment();
}

}  // namespace velmor
