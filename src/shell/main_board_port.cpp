/*
 * Translates the shell's board calls into calls on VelmorBoardView and its parts. Level building,
 * visibility and session updates go to the view itself, framing and route display to its cameras,
 * and vehicle taps and traffic routes to its traffic part. Queries read the view's current state,
 * so nothing is cached here. The one decision made in this layer is to refuse the menu composition
 * when no board root exists.
 */
#include "main_board_port.h"

#include "presentation/board/velmor_board_view.h"

namespace velmor {

bool BoardViewPort::visible() const { return _view.visible(); }
// Visibility and processing are two separate switches on the view. Hiding the board here does not
// touch processing, so a caller that wants both must set both.
void BoardViewPort::set_visible(bool visible) { _view.set_visible(visible); }
bool BoardViewPort::processing() const { return _view.is_processing(); }
void BoardViewPort::set_processing(bool processing) { _view.set_processing(processing); }

const Json& BoardViewPort::level() const { return _view.state().level; }
uint64_t BoardViewPort::root_identity() const {
  // The address of the root object serves as its identity, with zero for no root. It is meant for
  // comparison only and says nothing about the level's content.
  return reinterpret_cast<uint64_t>(_view.state().board_root.get());
}
std::string BoardViewPort::current_theme() const { return _view.state().current_theme; }
std::string BoardViewPort::current_lighting() const { return _view.state().current_lighting; }
std::string BoardViewPort::current_biome() const { return _view.state().current_biome; }

void BoardViewPort::show_level(const Json& level) { _view.show_level(level); }
Task<bool> BoardViewPort::show_level_incremental(Json level) {
  // The coroutine owns its copy of the level and moves it into the view, so the caller's Json may
  // change or go away while the build is under way.
  co_return co_await _view.show_level_incremental(std::move(level));
}
void BoardViewPort::cancel_level_build() { _view.cancel_level_build(); }
Task<void> BoardViewPort::request_level_prewarm(Json level) {
  co_await _view.request_level_prewarm(std::move(level));
}
void BoardViewPort::cancel_level_prewarm() { _view.cancel_level_prewarm(); }
Task<void> BoardViewPort::warm_gameplay_draw(bool include_effects, bool split_batches) {
  co_await _view.lifecycle().warm_gameplay_draw(include_effects, split_batches);
}
void BoardViewPort::set_traffic_routes_visible(bool enabled) {
  _view.traffic().set_traffic_routes_visible(enabled);
}

void BoardViewPort::set_suggested_route_visible(bool visible) {
  _view.cameras().set_suggested_route_visible(visible);
}
bool BoardViewPort::navigation_overview() const { return _view.cameras().navigation_overview(); }
void BoardViewPort::update_session(VelmorSession& session) { _view.update_session(session); }
void BoardViewPort::set_vehicle_moving(bool active) { _view.set_vehicle_moving(active); }
void BoardViewPort::tap_traffic_vehicle(glm::vec2 point) {
  _view.traffic().tap_traffic_vehicle(point);
}
void BoardViewPort::set_navigation_overview(bool active) {
  _view.cameras().set_navigation_overview(active);
}
bool BoardViewPort::manual_map_framing() const { return _view.cameras().manual_map_framing(); }
void BoardViewPort::recenter_overview() { _view.cameras().recenter_overview(); }
void BoardViewPort::set_overview_focus(GridCell from, GridCell to) {
  _view.cameras().set_overview_focus(from, to);
}
void BoardViewPort::set_drive_camera(bool active) { _view.cameras().set_drive_camera(active); }
bool BoardViewPort::set_car_camera_preference(bool enabled) {
  return _view.cameras().set_car_camera_preference(enabled);
}

// The menu stands over the city only where a board was built behind it; otherwise the menu
// keeps its painted backdrop.
bool BoardViewPort::set_city_menu_composition(bool enabled, bool portrait) {
  // Only switching on needs a root. Switching off is passed through even with an empty board, so
  // the cameras can still leave the menu composition.
  if (enabled && !_view.state().board_root.get()) return false;
  return _view.cameras().set_city_menu_composition(enabled, portrait);
}
void BoardViewPort::set_mobile_map_scale(double scale) {
  _view.cameras().set_mobile_map_scale(scale);
}
void BoardViewPort::set_side_hud_fraction(double fraction_per_side) {
  _view.cameras().set_side_hud_fraction(fraction_per_side);
}
void BoardViewPort::set_hud_band(double top, double bottom) {
  _view.cameras().set_hud_band(top, bottom);
}
bool BoardViewPort::move_map_under_fingers(glm::vec2 previous_center, glm::vec2 next_center,
                                           double zoom) {
  return _view.cameras().move_map_under_fingers(previous_center, next_center, zoom);
}

}  // namespace velmor
