/*
 * Draws the state of a delivery session onto the built board and keeps the picture moving between
 * updates. update_session reads the session, writes what it can place at once and leaves goals in
 * the shared BoardState: target yaw, turn lean, shake time, active target cell. step then turns
 * those goals into motion each frame without needing the session. The van is split between the
 * two: place_van writes x, z and the yaw along a lane, animate_van writes height, pitch, roll and
 * the turns at a standstill. Both entry points stop at busy() and run follow_board() before they
 * use the per-board sets.
 */
#include "presentation/board/board_session_drawing.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

#include "domain/game_session.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/settling_ease.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr float QUARTER_TURN = glm::half_pi<float>();
Color rgb(uint32_t v) { return Color::from_rgb24(v); }

using board::ease_factor;
using board::ease_toward;

double shortest_arc(double from, double to) {
  double a = std::fmod(to - from + PI, 2.0 * PI);
  if (a < 0.0) a += 2.0 * PI;
  return a - PI;
}

bool is_city(const BoardState& state) { return state.current_theme == "city"; }

}  // namespace

// Holds references to the view and its state, so the view must outlive this object.
BoardSessionDrawing::BoardSessionDrawing(VelmorBoardView& view)
    : _view(view), _state(view.state()), _occluders(view.state()) {}

// While this holds, update_session and step both return at once: the visual clock stops too, and
// session counters are not consumed, so a change made meanwhile is still new at the next update.
bool BoardSessionDrawing::busy() const {
  return _view.lifecycle().level_building() || _state.collision_replay_active || !_state.board_root;
}

// Board x is world x and board y is world z. A tangent of (0, -1) gives yaw 0, and (1, 0) gives
// -PI/2.
double BoardSessionDrawing::pose_yaw(const LanePose& pose) {
  return std::atan2(-pose.tangent_x, -pose.tangent_y);
}

// The root's own name is not tested, only names below it. A node is checked before its children,
// and the first match in child order wins.
Node3D* BoardSessionDrawing::find_suffix(Node& root, std::string_view suffix) {
  for (size_t i = 0; i < root.child_count(); ++i) {
    Node* child = root.child(i);
    const std::string& name = child->name();
    if (name.size() >= suffix.size() &&
        std::string_view(name).substr(name.size() - suffix.size()) == suffix) {
      // A matching name on a node that is no Node3D does not end the search; its children are
      // still looked through.
      if (auto* found = dynamic_cast<Node3D*>(child)) return found;
    }
    if (Node3D* deeper = find_suffix(*child, suffix)) return deeper;
  }
  return nullptr;
}

bool BoardSessionDrawing::is_trap_kind(std::string_view kind) {
  return kind == "hole" || kind == "oil" || kind == "barricade";
}

// A new board is recognised by its root pointer. The sets and heights are keyed by pickup index or
// cell, so entries kept from the old board would be taken for the new board's items. The collision
// and shield counts live in BoardState and are not reset here.
void BoardSessionDrawing::follow_board() {
  if (_drawn_root.get() == _state.board_root.get()) return;
  _drawn_root = _state.board_root.get();
  _confirmed_visual_checkpoints.clear();
  _finish_feedback_played = false;
  _carried_pickup_indices.clear();
  _carried_item_icons.clear();
  _delivered_pickup_indices.clear();
  _delivered_endpoint_cells.clear();
  _trail.clear();
  _item_heights.clear();
}

// Switches animate_van between its two modes: moving adds bob and pitch, standing lets the yaw
// ease toward the target.
void BoardSessionDrawing::set_vehicle_moving(bool active) { _state.vehicle_moving = active; }

// ---- update_session

void BoardSessionDrawing::update_session(const VelmorSession& session) {
  if (busy() || _view.cameras().city_menu_composition()) return;
  // Must come before the drawing below, which records into the sets that this clears on a new
  // board.
  follow_board();
  const SessionPhase phase = session.phase();
  if (Node3D* grid = _state.planning_grid.get()) grid->set_visible(phase == SessionPhase::PLANNING);

  draw_collisions(session);
  draw_pings(session);

  // Kept in the state because animate_compass and pulse_markers need the target on frames where no
  // session is at hand.
  _state.active_target_cell = session.active_target_cell();
  paint_endpoint_status(session.reached_checkpoints(), _state.active_target_cell,
                        session.delivery_window_status());
  extend_trail(session.history());

  if (Node3D* compass = _state.target_compass_arrow.get()) {
    compass->set_visible((phase == SessionPhase::PREVIEW || phase == SessionPhase::PLANNING) &&
                         session.position() != _state.active_target_cell);
  }
  const std::pair<const char*, bool> rings[] = {
      {"shield", session.shield_charges() > 0},
      {"obstacle_pass", session.obstacle_pass_charges() > 0},
      {"multiplier", session.multiplier_seconds() > 0.0}};
  // The keys must match those of powerup_rings; a key without a ring is skipped.
  for (auto [key, shown] : rings) {
    auto it = _state.powerup_rings.find(key);
    if (it != _state.powerup_rings.end() && it->second) it->second->set_visible(shown);
  }

  place_van(session);
  draw_pickups(session);
  take_up_items(session);
  deliver_items(session);

  // Traffic and signal lamps are drawn from one snapshot, so both show the same moment.
  const std::vector<TrafficVehicleState> states = session.traffic_states();
  _view.traffic().update_traffic(states, session.paused());
  _view.traffic().update_signal_lamps(states, session.sim_tick(), session.traffic_fraction());
}

void BoardSessionDrawing::draw_collisions(const VelmorSession& session) {
  // Several new collisions all show at the latest collision cell.
  while (_state.previous_collision_count < session.collision_count()) {
    ++_state.previous_collision_count;
    // The time is set, not added, so several crashes in one update shake no longer than one.
    // animate_van and shake_camera divide it by 0.28, so a city shake starts at about 0.16 / 0.28
    // = 57% of full strength.
    _state.collision_shake_time = is_city(_state) ? 0.16 : 0.28;
    _view.effects().spawn_collision_effect(session.collision_cell());
  }
}

void BoardSessionDrawing::draw_pings(const VelmorSession& session) {
  auto& fx = _view.effects();
  // The stored count jumps straight to the session's, so several new blocks give a single ping at
  // the latest block cell.
  if (session.shield_block_count() > _state.previous_shield_block_count) {
    _state.previous_shield_block_count = session.shield_block_count();
    fx.spawn_city_ping(_state.world(session.shield_block_cell()), rgb(0x83DBFF), 1.55f, 0.36f);
  }
  if (session.phase() == SessionPhase::WON && !_finish_feedback_played) {
    _finish_feedback_played = true;
    _state.victory_celebration_time = CELEBRATION_SECONDS;
    if (is_city(_state)) {
      fx.spawn_city_ping(_state.world(session.position()), rgb(0xFFE4AA), 2.15f, 0.55f);
    }
  }
  // Outside the city theme checkpoints are neither pinged nor recorded as confirmed.
  if (!is_city(_state)) return;
  for (GridCell cell : session.reached_checkpoints()) {
    if (_confirmed_visual_checkpoints.insert(cell).second) {
      fx.spawn_city_ping(_state.world(cell), rgb(0x8DBBFF), 1.92f, 0.45f);
    }
  }
}

// For the pad, reached green wins over the window colour, which wins over the beacon's base
// colour. Only checkpoints not yet reached take the window colour.
void BoardSessionDrawing::paint_endpoint_status(const std::set<GridCell>& reached, GridCell target,
                                                const Json& window) {
  const bool window_shown = window.is_object() && !window.empty();
  // Any state other than "open" shows the orange colour, as long as the record is a non-empty
  // object.
  const bool window_open = json::get_text(window, "state") == "open";
  for (const EndpointBeacon& beacon : _state.endpoint_beacons) {
    const bool checkpoint = beacon.kind == "checkpoint";
    const bool is_reached = checkpoint && reached.count(beacon.cell) > 0;
    const bool active = beacon.cell == target;
    const bool timed = checkpoint && !is_reached && window_shown;
    const Color color = timed ? (window_open ? rgb(0x50CA8F) : rgb(0xF4AE4C)) : beacon.base_color;
    if (beacon.pad_mat) {
      const Color pad = is_reached ? rgb(0x2FBF71) : color;
      // Only the colour changes; the material keeps its own alpha, here and on the beam.
      beacon.pad_mat->albedo = pad.with_alpha(beacon.pad_mat->albedo.a);
      beacon.pad_mat->emission = pad;
      beacon.pad_mat->emission_energy = active ? 0.55f : is_reached ? 0.12f : 0.25f;
    }
    Node3D* beam = beacon.beam.get();
    if (!beam) continue;
    beam->set_visible(!is_reached);
    // Only timed beams are recoloured, and only through a StandardMaterial in material_override;
    // other beams keep the look they have.
    if (!timed) continue;
    auto* mesh = dynamic_cast<MeshInstance3D*>(beam);
    auto mat =
        mesh ? std::dynamic_pointer_cast<StandardMaterial>(mesh->material_override) : nullptr;
    if (!mat) continue;
    mat->emission = color;
    mat->albedo = color.with_alpha(mat->albedo.a);
    mat->emission_energy = active ? 0.85f : 0.3f;
  }
}

// Handles two cases: driving between cells, where position and yaw follow the lane pose exactly,
// and resting on a cell, where only a target yaw is set. A paused session leaves the van where it
// was last drawn.
void BoardSessionDrawing::place_van(const VelmorSession& session) {
  Node3D* van = _state.player.get();
  if (!van || session.paused()) return;
  const glm::vec3 now = van->position();
  const glm::vec3 rotation = van->rotation();
  if (session.phase() == SessionPhase::DRIVING && session.visual_target() != session.position()) {
    // Between ticks the van advances with the fed fraction of the current one.
    const double p = session.movement_progress();
    const LanePose pose = session.travel_pose(p);
    const glm::vec3 at = _view.primitives().road_pose_position(pose);
    const double yaw = pose_yaw(pose);
    van->set_position({at.x, now.y, at.z});  // the height is the per-frame step's (bob)
    van->set_rotation({rotation.x, float(yaw), rotation.z});
    // With the target equal to the drawn yaw, animate_van has no leftover arc to ease when the van
    // stops.
    _state.player_target_yaw = yaw;
    _state.player_yaw_initialized = true;
    // Tangents a little behind and ahead give the signed bend as atan2(cross, dot). A bend of 0.2
    // rad leans the van by -0.084, and beyond about 0.286 rad the lean stays at its 0.12 limit.
    // Near either end of a step the samples ask for progress outside 0 to 1.
    const LanePose before = session.travel_pose(p - 0.04);
    const LanePose after = session.travel_pose(p + 0.04);
    const double turn =
        std::atan2(before.tangent_x * after.tangent_y - before.tangent_y * after.tangent_x,
                   before.tangent_x * after.tangent_x + before.tangent_y * after.tangent_y);
    _state.vehicle_turn_lean = std::clamp(-0.42 * turn, -0.12, 0.12);
    return;
  }
  const GridCell lane_heading = BoardPrimitives::player_lane_heading(session);
  const glm::vec3 at =
      _state.world(session.position()) + BoardPrimitives::lane_offset(lane_heading);
  van->set_position({at.x, now.y, at.z});
  _state.vehicle_turn_lean = 0.0;
  const GridCell heading = session.heading();
  // Without a heading the van keeps its last target yaw. atan2 on two negative zeros would return
  // -PI and turn the van around.
  if (heading.row == 0 && heading.col == 0) return;
  _state.player_target_yaw = std::atan2(-double(heading.col), -double(heading.row));
  if (!_state.player_yaw_initialized) {
    // The first placement faces the heading at once; later turns ease in the per-frame step.
    _state.player_yaw_initialized = true;
    van->set_rotation({rotation.x, float(_state.player_target_yaw), rotation.z});
  }
}

// ---- the per-frame step

void BoardSessionDrawing::step(double delta) {
  // The order matters: the clock and timers advance first, the van moves before the compass reads
  // its position, and the camera moves before pulse_markers measures from it.
  if (busy()) return;
  follow_board();
  _state.visual_time += delta;
  _state.collision_shake_time = std::max(0.0, _state.collision_shake_time - delta);
  _state.victory_celebration_time = std::max(0.0, _state.victory_celebration_time - delta);
  animate_van(delta);
  animate_compass();
  animate_rings(delta);
  shake_camera(delta);
  _occluders.update();
  fade_trail(delta);
  pulse_markers();
  float_pickups(delta);
  lay_out_carried_icons(delta);
  _view.streets().update_ambient_traffic(_state.visual_time);
}

void BoardSessionDrawing::animate_van(double delta) {
  Node3D* van = _state.player.get();
  if (!van) return;
  const double t = _state.visual_time;
  glm::vec3 rotation = van->rotation();
  if (!_state.vehicle_moving && _state.player_yaw_initialized) {
    // `left` is the arc still open after this frame. Once it is within SETTLE_ANGLE the whole arc
    // is taken, so the turn ends instead of creeping on. The yaw may then differ from the target
    // by a full turn, which looks the same.
    const double arc = shortest_arc(rotation.y, _state.player_target_yaw);
    const double left = arc * (1.0 - ease_factor(5.5, delta));
    rotation.y += float(std::fabs(left) <= board::SETTLE_ANGLE ? arc : arc - left);
  }
  double bob = _state.vehicle_moving ? std::sin(20.0 * t) * 0.018 : 0.0;
  // The absolute value makes the celebration a row of upward hops, up to 0.22 high before easing.
  if (_state.victory_celebration_time > 0.0) bob += std::fabs(std::sin(10.5 * t)) * 0.22;
  const double shake_roll = _state.collision_shake_time > 0.0
                                ? std::sin(52.0 * t) * 0.16 * (_state.collision_shake_time / 0.28)
                                : 0.0;
  const double pitch = _state.vehicle_moving ? std::sin(10.0 * t) * 0.012 : 0.0;
  glm::vec3 position = van->position();
  // Height, roll and pitch ease toward their goals, so the van sinks back to rest when driving,
  // shake or celebration ends rather than snapping.
  position.y =
      float(ease_toward(position.y, BoardState::vehicle_base_y + bob, ease_factor(12.0, delta)));
  rotation.z = float(ease_toward(rotation.z, _state.vehicle_turn_lean + shake_roll,
                                 ease_factor(12.0, delta), board::SETTLE_ANGLE));
  rotation.x = float(ease_toward(rotation.x, pitch, ease_factor(6.0, delta), board::SETTLE_ANGLE));
  van->set_position(position);
  van->set_rotation(rotation);
}

void BoardSessionDrawing::animate_compass() {
  Node3D* compass = _state.target_compass_arrow.get();
  Node3D* van = _state.player.get();
  if (!compass || !van || !compass->visible()) return;
  const glm::vec3 at{van->position().x, 0.0f, van->position().z};
  compass->set_position(at);
  // A negative row means no target: the arrow still follows the van but keeps its direction.
  if (_state.active_target_cell.row < 0) return;
  const glm::vec3 target = _state.world(_state.active_target_cell);
  const glm::vec3 offset{target.x - at.x, 0.0f, target.z - at.z};
  // This close to the target the direction would swing with tiny moves and has no value at zero
  // distance, so the last yaw stays.
  if (glm::length(offset) <= 0.4f) return;
  compass->set_rotation({0.0f, std::atan2(-offset.x, -offset.z), 0.0f});
}

void BoardSessionDrawing::animate_rings(double delta) {
  const double t = _state.visual_time;
  for (auto& [key, ref] : _state.powerup_rings) {
    Node3D* ring = ref.get();
    if (!ring || !ring->visible()) continue;
    // The key's length serves as a phase offset (6, 10 and 13 for the three keys), so the rings do
    // not pulse in step.
    const float s = float(1.0 + std::sin(7.0 * t + double(key.size())) * 0.045);
    const double rate = key == "multiplier" ? 1.0 : 0.55;
    glm::vec3 rotation = ring->rotation();
    rotation.y += float(rate * delta);
    ring->set_rotation(rotation);
    ring->set_scale({s, 1.0f, 1.35f * s});
  }
}

void BoardSessionDrawing::shake_camera(double delta) {
  // Runs on every frame, shake or not, and before the shake, because translate adds its offset to
  // whatever pose the camera has at that point.
  _view.cameras().update_drive_camera(delta);
  Camera3D* camera = _state.camera.get();
  if (!camera || _state.collision_shake_time <= 0.0) return;
  const double t = _state.visual_time;
  const double a = 0.14 * (_state.collision_shake_time / 0.28);
  camera->translate({float(std::sin(68.0 * t) * a), float(std::cos(54.0 * t) * a * 0.6), 0.0f});
}

void BoardSessionDrawing::pulse_markers() {
  const double t = _state.visual_time;
  // How the camera meets the markers: where it stands, which way it looks back, how far the van
  // is from it on the ground and how far the chase view has blended in.
  const Camera3D* camera = _state.camera.get();
  const Node3D* van = _state.player.get();
  const auto ground_distance = [](const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  };
  glm::vec3 eye(0.0f), back(0.0f, 0.0f, 1.0f);
  // Stays 0 without a camera or a van, which switches the folding below off.
  float van_reach = 0.0f;
  if (camera) {
    const Transform3D g = camera->global_transform();
    eye = g.origin;
    back = g.basis[2];
    if (van) van_reach = ground_distance(eye, van->global_position());
  }
  const bool perspective = camera && camera->projection() == Camera3D::Projection::PERSPECTIVE;
  const double b = _state.drive_camera_blend;
  // Smooths the blend so that the folding starts and ends gently: 0.25 becomes about 0.156, while
  // 0, 0.5 and 1 stay as they are.
  const float chase = float(3.0 * b * b - 2.0 * b * b * b);

  for (size_t i = 0; i < _state.endpoint_beacons.size(); ++i) {
    const EndpointBeacon& beacon = _state.endpoint_beacons[i];
    Node3D* root = beacon.root.get();
    if (!root) continue;
    const bool active = beacon.cell == _state.active_target_cell;
    const double f = active ? 3.6 : 2.1;
    const double a = active ? 0.085 : 0.03;
    // The active marker pulses faster and wider. The index times PI puts neighbouring beacons in
    // opposite phase.
    float scale = float(1.0 + std::sin(f * t + double(i) * PI) * a);
    const glm::vec3 at = root->global_position();
    // A marker the chase camera comes near (one the van has just left) folds into the road,
    // so that its badge and posts never fill the view.
    if (chase > 0.0f && van_reach > 0.0f) {
      // Markers at least as far away as the van keep full size, and those within 70% of that
      // distance fold completely. With the van at 10 and full chase, a marker at 8.5 is halved.
      // The floor of 0.001 keeps the scale above zero, since the basis is inverted below and a
      // zero scale has no inverse.
      const float near = glm::smoothstep(0.7f * van_reach, van_reach, ground_distance(eye, at));
      scale *= std::max(0.001f, 1.0f - chase * (1.0f - near));
    }
    root->set_scale(glm::vec3(scale));
    if (!camera) continue;
    // Facing the camera: its view direction for the overview's parallel view, the direction to
    // it for the chase view. Seen from the overview this is the authored orientation.
    const glm::vec3 toward = perspective ? eye - at : back;
    // Takes the direction into the marker's own frame, so the yaw allows for any rotation of the
    // root. The uniform scale just set does not change the angle.
    const glm::vec3 local = glm::inverse(root->global_transform().basis) * toward;
    // Seen from straight above there is no horizontal direction to face, so the parts keep their
    // last yaw.
    if (glm::length(glm::vec2(local.x, local.z)) < 1e-4f) continue;
    const float yaw = std::atan2(local.x, local.z);
    if (Node3D* disc = beacon.badge_disc.get()) disc->set_rotation({QUARTER_TURN, yaw, 0.0f});
    if (Node3D* model = beacon.facing_model.get()) model->set_rotation({0.0f, yaw, 0.0f});
  }
}

}  // namespace velmor
