/*
 * Keeps one board view in the scene, passes the UI's board signals on to its cameras and traffic,
 * and draws it with its 3D labels on top. A caller connects the UI with follow, gives the board a
 * level, frames a session on it, and settles the camera before taking a still. Until the view's
 * state has a camera and a board root, draw returns false.
 */
#include "screen_board.h"

#include "domain/game_session.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/label_3d_renderer.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/ui/game_ui.h"

namespace velmor::screens {

namespace {

// Maps at least this many cells on a side are shown whole while planning; smaller ones are
// framed on the leg ahead.
constexpr int64_t WHOLE_MAP_CELLS = 7;

}  // namespace

ScreenBoard::ScreenBoard(Node& parent, glm::ivec2 pixels)
    : _labels(std::make_unique<ui::Label3DRenderer>()) {
  _view = parent.make_child<VelmorBoardView>();
  _view->cameras().set_viewport_size(glm::vec2(pixels));
}

// Defined here because deleting _labels needs the full Label3DRenderer type, which the header only
// forward-declares.
ScreenBoard::~ScreenBoard() = default;

// The handlers hold references to the view's cameras and traffic, and the camera switch also to
// ui, so none may run once these are gone.
void ScreenBoard::follow(VelmorGameUI& ui) {
  BoardCameras& cameras = _view->cameras();
  _connections.push_back(ui.map_view_scale_requested.connect(
      [&cameras](double scale) { cameras.set_mobile_map_scale(scale); }));
  _connections.push_back(ui.map_side_hud_requested.connect(
      [&cameras](double fraction) { cameras.set_side_hud_fraction(fraction); }));
  _connections.push_back(ui.map_hud_band_requested.connect(
      [&cameras](double top, double bottom) { cameras.set_hud_band(top, bottom); }));
  _connections.push_back(
      ui.map_recenter_requested.connect([&cameras] { cameras.recenter_overview(); }));
  _connections.push_back(ui.car_camera_requested.connect([&cameras, &ui](bool enabled) {
    // The UI takes back what the cameras answer, which may differ from what was asked.
    ui.car_camera_enabled = cameras.set_car_camera_preference(enabled);
  }));
  BoardTraffic& traffic = _view->traffic();
  _connections.push_back(ui.traffic_routes_toggled.connect(
      [&traffic](bool enabled) { traffic.set_traffic_routes_visible(enabled); }));
}

void ScreenBoard::show_level(const Json& level) {
  _view->show_level(level);
  _view->cameras().set_suggested_route_visible(false);
}

void ScreenBoard::frame_session(const VelmorSession& session, bool driving, bool chase_camera) {
  BoardCameras& cameras = _view->cameras();
  const Json& level = session.level();
  // Either side is enough: 7x5 is shown whole, 6x6 is not. A missing size counts as 0.
  const bool whole = json::get_int(level, "rows", 0) >= WHOLE_MAP_CELLS ||
                     json::get_int(level, "cols", 0) >= WHOLE_MAP_CELLS;
  _view->update_session(session);
  _view->set_vehicle_moving(driving);
  chase_camera = cameras.set_car_camera_preference(chase_camera);
  // A large map still gets the leg framing while driving with the chase camera on.
  if (whole && !(driving && chase_camera)) {
    cameras.set_navigation_overview(true);
    return;
  }
  cameras.set_navigation_overview(false);
  cameras.set_overview_focus(session.position(), session.active_target_cell());
  cameras.set_drive_camera(driving && chase_camera);
}

void ScreenBoard::settle_camera() {
  // Long enough for every easing of the camera to arrive.
  for (int i = 0; i < 4; ++i) _view->cameras().update_drive_camera(5.0);
}

bool ScreenBoard::draw(GlDevice& device, Renderer3D& renderer, glm::ivec2 pixels) {
  BoardState& state = _view->state();
  Camera3D* camera = state.camera.get();
  if (!camera || !state.board_root.get()) return false;
  // The target may differ in size from the pixels given to the constructor.
  _view->cameras().set_viewport_size(glm::vec2(pixels));
  device.bind_target(nullptr);
  if (!renderer.render(_view, camera)) return false;
  _labels->render(device, _view, *camera, pixels);
  return true;
}

}  // namespace velmor::screens
