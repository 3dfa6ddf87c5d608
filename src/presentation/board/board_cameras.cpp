/*
 * Drives the board's camera by splitting wishes from motion: most operations only store a focus, a
 * size or a flag in the shared board state, and the per-frame update eases the camera toward them.
 * Fitting the map yields the base size against which zoom limits, leg framing and recentring are
 * measured, so it has to run after a level or viewport change. Stored target sizes leave out the
 * mobile map scale, which is multiplied in when a size reaches the camera. Hand panning and replay
 * bypass the easing and place the camera at once.
 */
#include "presentation/board/board_cameras.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/render/camera3d.h"
#include "presentation/board/settling_ease.h"

namespace velmor {

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 REPLAY_FOCUS{0.0f, 0.0f, 0.38f};
// From this offset the camera looks down at about 62 degrees (24 up, 13 back), steeper than the 45
// degrees of the overview.
constexpr glm::vec3 REPLAY_OFFSET{0.0f, 24.0f, 13.0f};

using board::ease_factor;
using board::ease_toward;

void set_orthographic(Camera3D& camera, double size) {
  camera.set_projection(Camera3D::Projection::ORTHOGONAL);
  camera.set_size(float(size));
}

void set_perspective(Camera3D& camera, float fov) {
  camera.set_projection(Camera3D::Projection::PERSPECTIVE);
  camera.set_fov(fov);
}

// Where `camera` stands, turned to look at `target` with +y up (in its parent's space).
void place_looking_at(Camera3D& camera, const glm::vec3& position, const glm::vec3& target) {
  camera.set_transform(Transform3D(camera.transform().basis, position).looking_at(target, UP));
}

}  // namespace

// An empty object counts as no level, which keeps fitting, leg framing and panning from working on
// zero rows and columns.
bool BoardCameras::has_level() const { return _state.level.is_object() && !_state.level.empty(); }

glm::vec3 BoardCameras::overview_position() const {
  // In an orthographic view the distance does not change the scale; the size alone decides how
  // much of the map shows.
  return _state.overview_focus + OVERVIEW_DIRECTION * float(_state.overview_camera_distance);
}

glm::vec3 BoardCameras::view_direction(const glm::vec3& world_direction) const {
  // Subtracting the transformed origin cancels the view's translation, so a direction is only
  // turned and scaled, not moved.
  return view_point(world_direction) - view_point(glm::vec3(0.0f));
}

void BoardCameras::place_orthographic_at_once() {
  Camera3D* camera = _state.camera.get();
  if (!camera) return;
  set_orthographic(*camera, _state.overview_size_target * _state.mobile_map_scale);
  // Reads the stored position, so fit_camera has to refresh that before it calls this.
  place_looking_at(*camera, _state.overview_camera_position, _state.overview_focus);
}

void BoardCameras::turn_toward(const glm::vec3& target, double factor) {
  Camera3D* camera = _state.camera.get();
  const Transform3D now = camera->transform();
  const Transform3D aimed = now.looking_at(target, UP);
  Transform3D turned = now.interpolate_with(aimed, float(std::clamp(factor, 0.0, 1.0)));
  // Lands on the aim once the turn left is too small to see, so a still view stays still.
  float left = 0.0f;
  // For small turns the distance between two matching unit axes is close to the angle in radians,
  // so the largest of the three serves as the turn left.
  for (int i = 0; i < 3; ++i) left = std::max(left, glm::length(aimed.basis[i] - turned.basis[i]));
  if (double(left) <= board::SETTLE_ANGLE) turned.basis = aimed.basis;
  // Only the rotation may change here; the caller eases the position separately, at its own rate.
  turned.origin = now.origin;
  camera->set_transform(turned);
}

// ---- the fitted overview

void BoardCameras::fit_camera() {
  Camera3D* camera = _state.camera.get();
  if (!camera || !has_level()) return;
  const double w = _state.viewport_size.x;
  const double h = _state.viewport_size.y;
  const bool tall = h > w;
  // The floors keep a very narrow or flat viewport from blowing up the width need or dividing by
  // zero.
  const double aspect = std::max(0.4, w / std::max(1.0, h));
  const double f = _side_hud_fraction;
  const int rows = board::level_rows(_state.level);
  const int cols = board::level_cols(_state.level);
  // A band can only raise the depth factor: with bars that ask for 1.1, a wide viewport still uses
  // 1.24.
  const double k = std::max(f > 0.0 ? 1.04 : tall ? 1.38 : 1.24, band_depth_factor());
  // Cells lie 2 units apart. Nine rows with a tile depth of 2 at factor 1.24 need ((16 + 2) * 0.72
  // + 2.8) * 1.24, about 19.5.
  const double depth_need = (((rows - 1) * 2.0 + _state.tile_depth) * 0.72 + 2.8) * k;
  const double width_need =
      ((cols - 1) * 2.0 + _state.tile_width + 2.6) / (aspect * (1.0 - 2.0 * f));

  // Must be read before the fitted size is overwritten below. The lower zoom limit is divided by
  // the map scale because the camera's size is multiplied by it: at scale 1.25 the limit is 0.32,
  // and 0.32 * 1.25 gives back 0.4 of the fit.
  const double ratio = _state.overview_size_target / std::max(0.1, _state.overview_camera_size);
  _state.overview_camera_size = std::max(depth_need, width_need);
  if (_manual_map_framing) {
    // The player's zoom survives as a share of the fitted size, within the zoom limits.
    _state.overview_size_target =
        _state.overview_camera_size *
        std::clamp(ratio, MIN_MAP_ZOOM_SIZE / _state.mobile_map_scale, MAX_MAP_ZOOM_SIZE);
  } else {
    _state.overview_size_target = _state.overview_camera_size;
    // The camera stands on the +z side, so a focus slightly toward +z lifts the map a little on
    // the screen, more so in portrait.
    _state.overview_focus = {0.0f, 0.0f, tall ? 0.65f : 0.25f};
  }
  _state.overview_camera_position = overview_position();
  // Set during a chase as well, because update_drive_camera derives the overview end of the blend
  // from this size.
  camera->set_size(float(_state.overview_size_target * _state.mobile_map_scale));
  if (chase_off()) place_orthographic_at_once();
  apply_view_offsets();
}

void BoardCameras::set_viewport_size(glm::vec2 size) {
  // An empty viewport keeps the last usable size. An unchanged one must not refit, since a fit
  // outside the chase places the camera at once and would cut its easing short.
  if (size.x <= 0.0f || size.y <= 0.0f || size == _state.viewport_size) return;
  _state.viewport_size = size;
  fit_camera();
}

void BoardCameras::reset_for_build() {
  _manual_map_framing = false;
  _state.drive_camera_active = false;
  _state.navigation_overview = false;
  _state.drive_camera_blend = 0.0;
  _drive_orbit.clear();
}

// ---- operations

bool BoardCameras::set_car_camera_preference(bool enabled) {
  _car_camera_enabled = enabled && !_state.web_presentation;
  if (!_car_camera_enabled) {
    _state.drive_camera_active = false;
    // The blend drops to zero without fading, and the projection switches with it; position and
    // angle then ease back in the following frames.
    _state.drive_camera_blend = 0.0;
    if (Camera3D* camera = _state.camera.get()) {
      set_orthographic(*camera, _state.overview_size_target * _state.mobile_map_scale);
    }
  }
  return _car_camera_enabled;
}

void BoardCameras::set_drive_camera(bool active) {
  _state.drive_camera_active = active && _car_camera_enabled && !_state.web_presentation;
  Camera3D* camera = _state.camera.get();
  // A camera already in perspective is left alone, so asking again in the middle of a blend does
  // not throw it back to the overview.
  if (!_state.drive_camera_active || !camera ||
      camera->projection() == Camera3D::Projection::PERSPECTIVE) {
    return;
  }
  // From where the perspective view shows what the orthographic size showed, so the switch
  // does not jump.
  const double distance = camera->size() / (2.0 * std::tan(glm::radians(DRIVE_FOV) * 0.5));
  // A size of 20 at 52 degrees gives 20 / (2 * tan 26), a distance of about 20.5.
  set_perspective(*camera, DRIVE_FOV);
  camera->set_position(_state.overview_focus + OVERVIEW_DIRECTION * float(distance));
}

void BoardCameras::set_navigation_overview(bool active) {
  const bool was = _state.navigation_overview;
  _state.navigation_overview = active;
  if (!active) {
    // Leaving drops the hand framing but keeps the focus and size target until another operation
    // replaces them.
    _manual_map_framing = false;
  } else if (!was) {
    // Only the first entry resets to the whole map; a repeated call keeps what the player has
    // panned to.
    _state.overview_focus = glm::vec3(0.0f);
    _state.overview_size_target = _state.overview_camera_size;
  }
}

void BoardCameras::recenter_overview() {
  // Unlike set_navigation_overview(true), this also resets a free overview that is already open.
  _manual_map_framing = false;
  _state.navigation_overview = true;
  _state.overview_focus = glm::vec3(0.0f);
  _state.overview_size_target = _state.overview_camera_size;
}

void BoardCameras::set_overview_focus(GridCell from_cell, GridCell to_cell) {
  if (!_state.camera || !has_level()) return;
  // The route from the first visit of the van's cell to the next visit of the target after it.
  std::vector<GridCell> cells;
  const Json& route = json::get_array(_state.level, "route");
  int from_index = -1;
  for (size_t i = 0; i < route.size(); ++i) {
    const auto c = board::cell(route[i]);
    if (!c) continue;
    // The target is searched only after the start cell was found, so an earlier visit of it does
    // not count. On the route A B C B D, going from B to D frames B C B D.
    if (from_index < 0) {
      if (*c == from_cell) from_index = int(i);
      continue;
    }
    if (*c == to_cell) {
      for (size_t j = size_t(from_index); j <= i; ++j) {
        if (const auto step = board::cell(route[j])) cells.push_back(*step);
      }
      break;
    }
  }
  // When the route does not lead from one cell to the other, the box around just these two is
  // framed.
  if (cells.empty()) cells = {from_cell, to_cell};

  glm::vec3 low = _state.world(cells.front());
  glm::vec3 high = low;
  for (GridCell c : cells) {
    const glm::vec3 p = _state.world(c);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const bool tall = portrait();
  const double w = _state.viewport_size.x;
  const double h = _state.viewport_size.y;
  const double aspect = std::max(0.5, w / std::max(1.0, h)) * (1.0 - 2.0 * _side_hud_fraction);
  const double width = (high.x - low.x) + 4.8;
  const double depth = ((high.z - low.z) + 5.2) * std::max(tall ? 1.36 : 1.22, band_depth_factor());
  double target = std::max(depth, width / aspect);
  // A short leg is not framed tighter than 8.2 and a long one not wider than the whole map: with a
  // fit of 20, a need of 6 becomes 8.2 and a need of 25 becomes 20.
  if (target < LEG_MIN_SIZE) {
    target = LEG_MIN_SIZE;
  } else if (target > _state.overview_camera_size) {
    target = _state.overview_camera_size;
  }
  _state.overview_size_target = target;
  _state.overview_focus = {(low.x + high.x) * 0.5f, 0.0f,
                           (low.z + high.z) * 0.5f + (tall ? 0.55f : 0.25f)};
}

void BoardCameras::set_mobile_map_scale(double scale) {
  // A larger scale means a larger orthographic size, so more of the world shows and the map looks
  // smaller.
  _state.mobile_map_scale = std::clamp(scale, MIN_MAP_SCALE, MAX_MAP_SCALE);
  // The band's share of the fit depends on the multiplier.
  if (band_active()) fit_camera();
  Camera3D* camera = _state.camera.get();
  // Without a band the stored target does not depend on the scale, so refreshing the camera's own
  // size is enough.
  if (camera && camera->projection() == Camera3D::Projection::ORTHOGONAL && chase_off()) {
    camera->set_size(float(_state.overview_size_target * _state.mobile_map_scale));
  }
  apply_view_offsets();
}

void BoardCameras::set_hud_band(double top_fraction, double bottom_fraction) {
  // With each bar at most 0.45, a tenth of the height stays free and band_depth_factor cannot
  // divide by zero.
  const double top = std::clamp(top_fraction, 0.0, MAX_HUD_BAND);
  const double bottom = std::clamp(bottom_fraction, 0.0, MAX_HUD_BAND);
  if (std::fabs(top - _hud_top) <= 0.00001 && std::fabs(bottom - _hud_bottom) <= 0.00001) return;
  _hud_top = top;
  _hud_bottom = bottom;
  fit_camera();
  // fit_camera returns early without a level; this call sets the offsets in that case too.
  apply_view_offsets();
}

double BoardCameras::band_depth_factor() const {
  if (!band_active()) return 1.0;
  // The scale is divided out because the camera's size is multiplied by it later. Bars of 0.1 and
  // 0.2 give 1.04 / 0.7, about 1.49, at scale 1.
  return 1.04 / ((1.0 - _hud_top - _hud_bottom) * _state.mobile_map_scale);
}

glm::vec2 BoardCameras::focus_point() const {
  const glm::vec2 centre = _state.viewport_size * 0.5f;
  if (_city_menu_composition || !band_active()) return centre;
  // Screen y grows downward: at height 1000, bars of 0.1 and 0.2 give 500 - 50 = 450, the middle
  // of the free stretch from 100 to 800. It has to agree with the shift in apply_view_offsets.
  return {centre.x, centre.y + float(_hud_top - _hud_bottom) * 0.5f * _state.viewport_size.y};
}

void BoardCameras::set_side_hud_fraction(double fraction_per_side) {
  const double f = std::clamp(fraction_per_side, 0.0, MAX_SIDE_HUD_FRACTION);
  if (std::fabs(f - _side_hud_fraction) <= 0.00001) return;
  _side_hud_fraction = f;
  // A side HUD appearing or vanishing also switches the band off or on; the fit applies the
  // matching offsets.
  fit_camera();
}

bool BoardCameras::move_map_under_fingers(glm::vec2 previous_center, glm::vec2 next_center,
                                          double zoom) {
  Camera3D* camera = _state.camera.get();
  if (!camera || !has_level() || camera->projection() != Camera3D::Projection::ORTHOGONAL ||
      _city_menu_composition) {
    return false;
  }
  // The ground point under the fingers, taken before the camera changes; the rest of the method
  // brings it under the new centre.
  const glm::vec3 pivot = map_surface_at(previous_center);
  const double fitted = _state.overview_camera_size;
  // These limits apply to the camera's own size, scale included. With a fit and size of 20, zoom 2
  // gives 10, while zoom 4 would give 5 and stops at 8.
  const double size = std::clamp(camera->size() / std::max(0.01, zoom), fitted * MIN_MAP_ZOOM_SIZE,
                                 fitted * _state.mobile_map_scale * MAX_MAP_ZOOM_SIZE);
  const glm::vec2 moved = glm::abs(next_center - previous_center);
  // Compared as float because the camera stores a float; a touch that changes nothing must not
  // count as hand framing.
  if (moved.x <= 0.00001f && moved.y <= 0.00001f && float(size) == camera->size()) return false;

  camera->set_size(float(size));
  // The new size and offsets have to be in place before the two points below are projected.
  apply_view_offsets();
  const glm::vec3 projected = map_surface_at(next_center);
  const glm::vec3 focus_now = map_surface_at(focus_point(), 0.0);
  // If the pivot is at x 3 and the new centre now shows x 1, the focus moves by 2. Starting from
  // the focus actually on screen keeps this right while the camera is still easing.
  glm::vec3 focus = focus_now + pivot - projected;
  // The focus may go slightly past the edge: ten columns reach 10 units from the centre, and the
  // limit is 11.
  const float reach_x = float(board::level_cols(_state.level) * 2.0 * 0.55);
  const float reach_z = float(board::level_rows(_state.level) * 2.0 * 0.55);
  focus = {std::clamp(focus.x, -reach_x, reach_x), 0.0f, std::clamp(focus.z, -reach_z, reach_z)};

  _state.overview_focus = focus;
  _state.overview_size_target = size / _state.mobile_map_scale;
  _state.navigation_overview = true;
  _manual_map_framing = true;
  // Placed without easing, so the map does not lag behind the fingers.
  place_looking_at(*camera, overview_position(), focus);
  return true;
}

glm::vec3 BoardCameras::map_surface_at(glm::vec2 point, double height) const {
  const Camera3D* camera = _state.camera.get();
  if (!camera) return glm::vec3(0.0f);
  const glm::vec3 origin = view_point(camera->project_ray_origin(point, _state.viewport_size));
  const glm::vec3 dir = view_direction(camera->project_ray_normal(point, _state.viewport_size));
  if (std::fabs(dir.y) < 0.001f) return origin;
  // The factor is negative when the plane lies behind the ray, so the result can be a point behind
  // the camera.
  const float t = (float(height) - origin.y) / dir.y;
  return origin + dir * t;
}

// ---- the menu backdrop

void BoardCameras::apply_view_offsets() {
  Camera3D* camera = _state.camera.get();
  if (!camera) return;
  const float fitted = float(_state.overview_camera_size);
  if (!_city_menu_composition) {
    // The picture moves up by half the difference of the bars: by a share of the orthographic
    // height in the overview, of the height seen at the van's distance in the chase view,
    // mixed as the chase blends in.
    const double share = band_active() ? (_hud_bottom - _hud_top) * 0.5 : 0.0;
    const double b = _state.drive_camera_blend;
    // The same smooth curve as in update_drive_camera; both must stay equal for the shift to
    // follow the camera. A blend of 0.25 gives about 0.16.
    const double e = 3.0 * b * b - 2.0 * b * b * b;
    double height = camera->size();
    if (e > 0.0) {
      const double distance = glm::length(camera->position() - _drive_follow_pivot);
      const double chase = 2.0 * distance * std::tan(glm::radians(camera->fov()) * 0.5);
      height = height * (1.0 - e) + chase * e;
    }
    // A heavier bottom bar lowers the camera's frame and so raises the picture: bars of 0.1 and
    // 0.2 at height 20 give an offset of -1.
    camera->set_offsets(0.0f, float(-share * height));
  } else if (_menu_portrait) {
    camera->set_offsets(0.0f, -0.14f * fitted);  // the map shows higher up
  } else {
    camera->set_offsets(-0.31f * fitted, 0.0f);  // the map shows right of the menu
  }
}

bool BoardCameras::set_city_menu_composition(bool enabled, bool portrait_layout) {
  if (!_state.camera) return false;
  const bool active = enabled && _state.current_theme == "city";
  // Leaving the free overview clears the hand framing first, so that the fit after it returns to
  // the whole map instead of keeping the player's zoom.
  if (active && _manual_map_framing) {
    set_navigation_overview(false);
    fit_camera();
  }
  // Both flags are set before the scale changes, because that call already computes the offsets
  // from them.
  _city_menu_composition = active;
  _menu_portrait = portrait_layout;
  set_mobile_map_scale(active ? (portrait_layout ? 1.08 : 1.17) : 1.0);
  apply_view_offsets();
  for (auto& marker : _state.endpoint_nodes) {
    if (marker) marker->set_visible(!active);
  }
  // These guides are only hidden here; leaving the backdrop shows the endpoint markers again but
  // not these.
  if (active) {
    if (_state.target_compass_arrow) _state.target_compass_arrow->hide();
    set_suggested_route_visible(false);
    if (hide_traffic_guides) hide_traffic_guides();
  }
  return active;
}

void BoardCameras::set_suggested_route_visible(bool visible) {
  for (auto* nodes : {&_state.route_nodes, &_state.branch_nodes}) {
    for (auto& node : *nodes) {
      if (node) node->set_visible(visible);
    }
  }
}

// ---- per frame

void BoardCameras::update_drive_camera(double delta) {
  Camera3D* camera = _state.camera.get();
  if (!camera) return;
  if (!_car_camera_enabled) {
    _state.drive_camera_blend = 0.0;
  } else {
    const double wanted = _state.drive_camera_active && !_state.navigation_overview ? 1.0 : 0.0;
    const double step = DRIVE_BLEND_RATE * delta;
    // Moves toward the wanted value by at most one step: at 2.6 per second a full blend takes
    // about 0.38 seconds. A negative delta would reverse the clamp's bounds.
    _state.drive_camera_blend =
        std::clamp(wanted, _state.drive_camera_blend - step, _state.drive_camera_blend + step);
  }

  if (_state.drive_camera_blend <= 0.001) {
    _drive_orbit.clear();
    const double size_target = _state.overview_size_target * _state.mobile_map_scale;
    // Perspective is given up only here, once the chase has faded out, so the blend itself runs in
    // one projection.
    if (camera->projection() != Camera3D::Projection::ORTHOGONAL) {
      set_orthographic(*camera, size_target);
    }
    const double e = ease_factor(3.6, delta);
    // Size and position share one factor, so zoom and travel progress together.
    camera->set_size(float(ease_toward(camera->size(), size_target, e)));
    camera->set_position(ease_toward(camera->position(), overview_position(), e));
    turn_toward(_state.overview_focus, ease_factor(4.0, delta));
    apply_view_offsets();
    return;
  }

  Node3D* van = _state.player.get();
  if (!van || !_state.board_root) return;
  const Transform3D van_frame = van->global_transform();
  const glm::vec3 p = view_point(van_frame.origin);
  // At the start of a chase the pivot snaps to the van; otherwise it would glide in from where the
  // last chase left it.
  if (!_drive_orbit.initialized) _drive_follow_pivot = p;
  _drive_follow_pivot = ease_toward(_drive_follow_pivot, p, ease_factor(9.0, delta));
  const glm::vec3 b = _drive_orbit.direction(view_direction(van_frame.basis[2]), delta);
  // b points out behind the van, so adding it places the camera at the back and subtracting it
  // below aims ahead of the van.
  const glm::vec3 follow = _drive_follow_pivot + 4.8f * b + 2.9f * UP;
  const double blend = _state.drive_camera_blend;
  const float e = float(3.0 * blend * blend - 2.0 * blend * blend * blend);
  // The same distance formula as in set_drive_camera, so at a blend near zero the perspective view
  // matches the overview's size.
  const double distance = camera->size() / (2.0 * std::tan(glm::radians(camera->fov()) * 0.5));
  const glm::vec3 overview = _state.overview_focus + OVERVIEW_DIRECTION * float(distance);
  camera->set_position(overview + (follow - overview) * e);
  // Comes after the new position, since the chase height is measured from the camera to the pivot.
  apply_view_offsets();
  const glm::vec3 aim = _drive_follow_pivot - 1.25f * b + 0.48f * UP;
  const double k = std::exp(-5.0 * delta);
  // The turn factor grows from plain easing to a full turn: at 60 frames per second k is about
  // 0.92, so e = 0.5 gives about 0.54 and e = 1 gives 1.
  aim_keeping_van_in_view(van_frame.origin, aim, e, (1.0 - k) + k * e);
}

bool BoardCameras::van_in_view(const glm::vec3& van_world) const {
  const Camera3D& camera = *_state.camera.get();
  // A point behind the camera can still project to coordinates inside the viewport, so it is ruled
  // out first.
  if (camera.is_position_behind(van_world)) return false;
  const glm::vec2 size = _state.viewport_size;
  const glm::vec2 p = camera.unproject_position(van_world, size);
  // On a 1280 by 720 viewport the margin is 72 pixels.
  const float margin = VAN_VIEW_MARGIN * std::min(size.x, size.y);
  const float side = float(_side_hud_fraction) * size.x;
  const float top = band_active() ? float(_hud_top) * size.y : 0.0f;
  const float bottom = band_active() ? float(_hud_bottom) * size.y : 0.0f;
  return p.x >= side + margin && p.x <= size.x - side - margin && p.y >= top + margin &&
         p.y <= size.y - bottom - margin;
}

void BoardCameras::aim_keeping_van_in_view(const glm::vec3& van_world, const glm::vec3& aim,
                                           double share, double factor) {
  Camera3D& camera = *_state.camera.get();
  const Transform3D start = camera.transform();
  const glm::vec3 focus = _state.overview_focus;
  // Each try really moves the camera, because van_in_view projects through it, and each begins
  // from the same start so that the turns do not add up.
  const auto aim_at = [&](double s, double turn) {
    const glm::vec3 look = focus + (aim - focus) * float(s);
    Transform3D turned =
        start.interpolate_with(start.looking_at(look, UP), float(std::clamp(turn, 0.0, 1.0)));
    turned.origin = start.origin;
    camera.set_transform(turned);
    return van_in_view(van_world);
  };
  // The look target slides from the map's focus to the van's as the chase blends in. Half-way
  // the camera stands low but still looks at a point between the two, which can leave the van at
  // the edge of the picture or beyond: then the target moves toward the van just enough, and
  // when the turn's lag alone would still lose it, the camera turns all the way at once.
  if (aim_at(share, factor) || share >= 1.0) return;
  // The eased turn is preferred. If even a full turn toward the aim loses the van, the camera
  // keeps that last try.
  for (double turn : {factor, 1.0}) {
    if (!aim_at(1.0, turn)) continue;
    double low = share, high = 1.0;  // the van shows at `high`
    // Twelve halvings narrow the gap to 1/4096 of its width while `high` stays a value that showed
    // the van.
    for (int i = 0; i < 12; ++i) {
      const double mid = 0.5 * (low + high);
      (aim_at(mid, turn) ? high : low) = mid;
    }
    // The last midpoint tried may have lost the van, so the camera is set once more to the value
    // known to show it.
    aim_at(high, turn);
    return;
  }
}

void BoardCameras::set_replay_camera(bool follow_car, double delta, bool camera_cut) {
  Camera3D* camera = _state.camera.get();
  if (!camera) return;
  Node3D* van = _state.player.get();
  if (follow_car && !_state.web_presentation && van) {
    // After a cut the old heading would swing the camera around, so the orbit starts afresh.
    if (camera_cut) _replay_orbit.clear();
    const Transform3D van_frame = van->global_transform();
    const glm::vec3 p = view_point(van_frame.origin);
    const glm::vec3 b = _replay_orbit.direction(view_direction(van_frame.basis[2]), delta);
    set_perspective(*camera, REPLAY_FOV);
    // Position and aim follow the van directly each frame; only the heading passes through the
    // orbit.
    place_looking_at(*camera, p + 5.8f * b + 4.7f * UP, p - 1.45f * b + 0.4f * UP);
    return;
  }
  // The whole-board view also serves web pages and a missing van; clearing here lets a later
  // follow begin from the van's own heading.
  _replay_orbit.clear();
  const double rows = board::level_rows(_state.level);
  const double cols = board::level_cols(_state.level);
  const double aspect =
      std::max(0.4, double(_state.viewport_size.x) / std::max(1.0, double(_state.viewport_size.y)));
  // Uses the full viewport, with no HUD share. Eight rows and columns at 1280 by 720 need 19.92 in
  // depth and 10.35 in width, so depth decides.
  const double size = std::max((rows * 2.0 * 0.9 + 2.2) * 1.2, (cols * 2.0 + 2.4) / aspect);
  set_orthographic(*camera, size);
  place_looking_at(*camera, REPLAY_FOCUS + REPLAY_OFFSET, REPLAY_FOCUS);
}

}  // namespace velmor
