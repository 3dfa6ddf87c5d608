#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "domain/grid_cell.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_geometry.h"
#include "presentation/board/board_state.h"
#include "presentation/board/follow_orbit.h"

namespace velmor {

// The targets of the board's one camera and how it moves toward them: the fitted overview of the
// whole map, the free overview the player pans and pinches, the framing of one leg of the route,
// the chase camera behind the driving van, the city backdrop beside the home menu and the two
// replay cameras. Positions are in the board view's space (the camera is the view's child); the
// overview looks at its focus from the south, 45 degrees up, so north is up on the screen.
class BoardCameras {
 public:
  static constexpr double MIN_MAP_ZOOM_SIZE = 0.4;  // of the fitted size
  static constexpr double MAX_MAP_ZOOM_SIZE = 1.25;
  static constexpr double MIN_MAP_SCALE = 0.9;
  static constexpr double MAX_MAP_SCALE = 1.45;
  static constexpr double MAX_SIDE_HUD_FRACTION = 0.32;
  static constexpr double MAX_HUD_BAND = 0.45;     // of the height, per bar
  static constexpr double DRIVE_BLEND_RATE = 2.6;  // per second
  static constexpr float DRIVE_FOV = 52.0f;
  static constexpr float REPLAY_FOV = 58.0f;
  static constexpr double LEG_MIN_SIZE = 8.2;
  // While the chase camera blends, the van stays this share of the viewport's smaller side
  // inside the free part of the picture.
  static constexpr float VAN_VIEW_MARGIN = 0.1f;
  // The overview camera's direction from its focus.
  static constexpr glm::vec3 OVERVIEW_DIRECTION{0.0f, 0.7071f, 0.7071f};

  BoardCameras(Node3D& view, BoardState& state) : _view(view), _state(state) {}

  // ---- the player's and the shell's operations
  // Answers the preference in force (a web page never gets the chase camera).
  bool set_car_camera_preference(bool enabled);
  void set_drive_camera(bool active);
  void set_navigation_overview(bool active);
  void recenter_overview();
  void set_overview_focus(GridCell from_cell, GridCell to_cell);
  bool move_map_under_fingers(glm::vec2 previous_center, glm::vec2 next_center, double zoom);
  void set_mobile_map_scale(double scale);
  void set_side_hud_fraction(double fraction_per_side);
  // The shares of the viewport's height that the HUD's top and bottom bars cover (each clamped
  // to 0..0.45). The overview then frames the map between them: the fit leaves the covered
  // height aside and the picture is shifted to the middle of what stays free. Both 0 (the
  // start) frame on the whole height. A side HUD takes precedence over the band.
  void set_hud_band(double top_fraction, double bottom_fraction);
  bool set_city_menu_composition(bool enabled, bool portrait);
  void set_suggested_route_visible(bool visible);

  // Hides every traffic guide (arrows, warning rings, circuits, wake dots) for the backdrop;
  // the traffic view answers it.
  std::function<void()> hide_traffic_guides;

  bool car_camera_enabled() const { return _car_camera_enabled; }
  bool manual_map_framing() const { return _manual_map_framing; }
  bool navigation_overview() const { return _state.navigation_overview; }
  double side_hud_fraction() const { return _side_hud_fraction; }
  glm::dvec2 hud_band() const { return {_hud_top, _hud_bottom}; }
  bool city_menu_composition() const { return _city_menu_composition; }

  // ---- used inside the board view
  // Fits the overview to the whole map (when the viewport or side HUD changes, after a build).
  void fit_camera();
  // Stores the viewport's visible size and fits again when it changed.
  void set_viewport_size(glm::vec2 size);
  // Eases the camera toward the overview or the chase view; every frame of the session drawing.
  void update_drive_camera(double delta);
  // Places the camera for one replay frame: behind the van, or over the whole board.
  void set_replay_camera(bool follow_car, double delta, bool camera_cut);
  // Forgets the replay camera's heading (when the replay view closes).
  void clear_replay_follower() { _replay_orbit.clear(); }
  // The point of the horizontal plane at `height` under a screen point (the ray's origin when
  // the ray runs parallel to the ground), in the board view's space.
  glm::vec3 map_surface_at(glm::vec2 point, double height = board::ROAD_SURFACE_Y) const;
  // Before every level build: no hand framing, no chase, no free overview. The zoom multiplier,
  // the side HUD and the chase preference stay.
  void reset_for_build();

 private:
  bool has_level() const;
  bool portrait() const { return _state.viewport_size.y > _state.viewport_size.x; }
  bool chase_off() const {
    return !_state.drive_camera_active && _state.drive_camera_blend <= 0.001;
  }
  glm::vec3 overview_position() const;
  // The board view's space from world space and back.
  glm::vec3 view_point(const glm::vec3& world) const { return _view.to_local(world); }
  glm::vec3 view_direction(const glm::vec3& world_direction) const;
  void place_orthographic_at_once();
  // The camera's drawing offsets: the menu backdrop's, else the HUD band's.
  void apply_view_offsets();
  bool band_active() const { return _side_hud_fraction <= 0.0 && _hud_top + _hud_bottom > 0.0; }
  // The vertical factor of the fit and of a leg's framing that keeps a map's depth inside the
  // band once the zoom multiplier is applied (1 without a band).
  double band_depth_factor() const;
  // The screen point under which the overview's focus lies.
  glm::vec2 focus_point() const;
  void turn_toward(const glm::vec3& target, double factor);
  // Whether the van's point shows inside the part of the viewport the HUD leaves free, a margin
  // from its edges.
  bool van_in_view(const glm::vec3& van_world) const;
  // Turns the chase camera by `factor` toward its look target, the mix `share` of the focus and
  // `aim`; while the chase blends, a target that would lose the van is moved toward `aim`.
  void aim_keeping_van_in_view(const glm::vec3& van_world, const glm::vec3& aim, double share,
                               double factor);

  Node3D& _view;
  BoardState& _state;
#ifdef __EMSCRIPTEN__
  bool _car_camera_enabled = false;
#else
  bool _car_camera_enabled = true;
#endif
  bool _manual_map_framing = false;
  double _side_hud_fraction = 0.0;
  double _hud_top = 0.0;
  double _hud_bottom = 0.0;
  bool _city_menu_composition = false;
  bool _menu_portrait = false;
  FollowOrbit _drive_orbit;
  FollowOrbit _replay_orbit;
  glm::vec3 _drive_follow_pivot{0.0f};
};

}  // namespace velmor
