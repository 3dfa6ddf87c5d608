/*
 * Lets the shell drive the 3D board through the ShellBoard interface without knowing the view
 * class. The calls cover three concerns: building and warming a level, feeding it the running
 * session, and framing it with the cameras. The port stores only a reference to the view, so all
 * board state lives there.
 */
#pragma once
// The 3D board view as the main controller's board service.

#include "main_core_ports.h"

namespace velmor {

// A forward declaration is enough because only a reference is stored; the view's full header is
// needed just in the source file.
class VelmorBoardView;

class BoardViewPort : public ShellBoard {
 public:
  explicit BoardViewPort(VelmorBoardView& view) : _view(view) {}

  bool visible() const override;
  void set_visible(bool visible) override;
  bool processing() const override;
  void set_processing(bool processing) override;

  // Returns a reference into the view's state, so a caller that needs the level across a later
  // build should take a copy.
  const Json& level() const override;
  uint64_t root_identity() const override;
  std::string current_theme() const override;
  std::string current_lighting() const override;
  std::string current_biome() const override;

  void show_level(const Json& level) override;
  Task<bool> show_level_incremental(Json level) override;
  void cancel_level_build() override;
  Task<void> request_level_prewarm(Json level) override;
  void cancel_level_prewarm() override;
  Task<void> warm_gameplay_draw(bool include_effects, bool split_batches) override;
  void set_traffic_routes_visible(bool enabled) override;

  void update_session(VelmorSession& session) override;
  void set_vehicle_moving(bool active) override;
  void tap_traffic_vehicle(glm::vec2 point) override;
  void set_suggested_route_visible(bool visible) override;
  bool navigation_overview() const override;
  void set_navigation_overview(bool active) override;
  bool manual_map_framing() const override;
  void recenter_overview() override;
  void set_overview_focus(GridCell from, GridCell to) override;
  void set_drive_camera(bool active) override;
  bool set_car_camera_preference(bool enabled) override;
  bool set_city_menu_composition(bool enabled, bool portrait) override;
  void set_mobile_map_scale(double scale) override;
  void set_side_hud_fraction(double fraction_per_side) override;
  void set_hud_band(double top, double bottom) override;
  bool move_map_under_fingers(glm::vec2 previous_center, glm::vec2 next_center,
                              double zoom) override;

 private:
  // Not owned: the view must live at least as long as the port.
  VelmorBoardView& _view;
};

}  // namespace velmor
