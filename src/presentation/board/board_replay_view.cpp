#include "presentation/board/board_replay_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "domain/game_session.h"
#include "domain/traffic_lanes.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/screen_box.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

namespace {

constexpr double SIM_DT = 0.12;  // seconds per simulation tick
constexpr const char* MOVING_CRASH = "veículo em movimento";

GridCell json_cell(const Json& value) { return board::cell(value).value_or(GridCell{}); }

// A vehicle state of a recorded contact: what its lane pose needs.
TrafficVehicleState contact_state(const Json& record) {
  TrafficVehicleState s;
  s.active = json::get_bool(record, "active", true);
  s.from = json_cell(record.value("from", Json()));
  s.to = json_cell(record.value("to", Json()));
  s.incoming = json_cell(record.value("incoming", Json()));
  s.next_heading = json_cell(record.value("next_heading", Json()));
  s.progress = json::get_real(record, "progress");
  return s;
}

LanePose contact_pose(const Json& record) {
  return {json::get_real(record, "x"), json::get_real(record, "y"),
          json::get_real(record, "tangent_x"), json::get_real(record, "tangent_y")};
}

Transform3D relative_to(const Node3D& node, const Node3D& root) {
  return root.global_transform().affine_inverse() * node.global_transform();
}

void set_relative(Node3D& node, const Node3D& root, const Transform3D& t) {
  node.set_global_transform(root.global_transform() * t);
}

}  // namespace

BoardReplayView::BoardReplayView(VelmorBoardView& view) : _view(view), _state(view.state()) {}

Transform3D BoardReplayView::pose_transform(const LanePose& pose, const glm::vec3& scale) const {
  const float yaw = float(std::atan2(-pose.tangent_x, -pose.tangent_y));
  return Transform3D::from_euler({0.0f, yaw, 0.0f}, _view.primitives().road_pose_position(pose),
                                 scale);
}

// ---- frames

ReplayFrame BoardReplayView::collision_replay_frame(const VelmorSession& session, bool impact,
                                                    bool whole_tick) const {
  ReplayFrame frame;
  Node3D* root = _state.board_root.get();
  Node3D* van = _state.player.get();
  if (_view.lifecycle().level_building() || !root || !van) return frame;
  frame.valid = true;
  frame.time = whole_tick ? double(session.sim_tick()) * SIM_DT
                          : (double(session.sim_tick()) + session.traffic_fraction()) * SIM_DT;
  frame.player = relative_to(*van, *root);
  for (const auto& ref : _state.traffic_nodes) {
    ReplayVehicle vehicle;
    if (Node3D* node = ref.get()) {
      vehicle.exists = true;
      vehicle.transform = relative_to(*node, *root);
      vehicle.visible = node->visible();
    }
    frame.traffic.push_back(vehicle);
  }
  frame.phase = session.phase();
  frame.queue = session.queue();
  frame.active = session.active_direction();
  frame.collected.assign(session.collected().begin(), session.collected().end());
  frame.checkpoints.assign(session.reached_checkpoints().begin(),
                           session.reached_checkpoints().end());
  frame.target = session.active_target_cell();
  frame.window = session.delivery_window_status();
  if (!impact) return frame;

  frame.time = double(session.sim_tick()) * SIM_DT;
  const Json& contact = session.last_traffic_contact();
  if (json::get_int(contact, "ordinal", -1) != session.collision_count() ||
      session.collision_kind() != MOVING_CRASH) {
    return frame;  // walls, the edge and barricades keep the live picture
  }
  // The instant of the contact itself: at most one tick back, the van flat on its lane.
  frame.time = json::get_real(contact, "time", frame.time);
  frame.player = pose_transform(contact_pose(json::get_object(contact, "pose")), van->scale());
  const Json& states = json::get_array(contact, "traffic");
  for (size_t i = 0; i < frame.traffic.size() && i < states.size(); ++i) {
    ReplayVehicle& vehicle = frame.traffic[i];
    if (!vehicle.exists || !states[i].is_object()) continue;
    const TrafficVehicleState state = contact_state(states[i]);
    vehicle.visible = state.active;
    if (!vehicle.visible) continue;
    Node3D* node = _state.traffic_nodes[i].get();
    vehicle.transform = pose_transform(TrafficLanes::traffic_pose(state), node->scale());
  }
  return frame;
}

// ---- the view

void BoardReplayView::save_visibility(Node3D* node) {
  if (!node) return;
  _saved_visibility.emplace(node, std::make_pair(NodeRef<Node3D>(node), node->visible()));
}

void BoardReplayView::hide_saving(Node3D* node) {
  if (!node) return;
  save_visibility(node);
  node->hide();
}

bool BoardReplayView::begin_collision_replay(const VelmorSession& session) {
  Camera3D* camera = _state.camera.get();
  if (is_open() || !camera) return false;
  ReplayFrame live = collision_replay_frame(session);
  if (live.empty()) return false;
  _live = LivePicture{std::move(live),     LifeHandle<const VelmorSession>(session),
                      camera->transform(), camera->size(),
                      camera->fov(),       camera->projection()};
  _state.collision_replay_active = true;

  hide_saving(_state.planning_grid.get());
  hide_saving(_state.target_compass_arrow.get());
  for (const auto& icon : _view.session_drawing().carried_item_icons()) hide_saving(icon.get());
  for (auto& [key, ring] : _state.powerup_rings) hide_saving(ring.get());
  for (const auto& segment : _state.trail_nodes) hide_saving(segment.get());
  for (const AmbientVehicle& car : _view.streets().ambient_traffic()) {
    hide_saving(car.vehicle.get());
  }
  for (const TrafficTelegraph& guide : _view.traffic().telegraphs()) {
    hide_saving(guide.arrow.get());
    hide_saving(guide.warning.get());
    hide_saving(guide.circuit.get());
    for (const auto& dot : guide.wake) hide_saving(dot.get());
  }
  for (auto& [index, pickup] : _state.pickup_nodes) save_visibility(pickup.get());

  Node3D* root = _state.board_root.get();
  auto ring_material = StandardMaterial::make(Color::from_rgb24(0xFF864A));
  ring_material->unshaded = true;
  ring_material->casts_shadow = false;
  auto* ring = root->make_child<MeshInstance3D>(
      IMPACT_NODE, primitives::make_mesh(primitives::torus(0.62f, 0.74f)));
  ring->material_override = ring_material;
  ring->cast_shadow = false;
  ring->set_motion_hint(MotionHint::MOVING);
  ring->hide();
  _impact = ring;

  // The tag's words may step aside from a stop's badge; its arrow stays on the van, so the tag
  // always says which vehicle is the player's.
  const auto make_tag = [&](const char* name, const char* text) {
    auto* label = root->make_child<ui::Label3D>(name);
    label->set_text(text);
    label->set_font(VelmorUI::font_bold());
    label->set_font_size(33);
    label->set_outline_size(10);
    label->set_pixel_size(0.008f);
    label->modulate = Color::from_rgb24(0xA4F7FF);
    label->billboard = ui::BillboardMode::ENABLED;
    label->no_depth_test = true;
    label->set_motion_hint(MotionHint::MOVING);
    return label;
  };
  _player_tag = make_tag(PLAYER_TAG_NODE, PLAYER_TAG_TEXT);
  ui::Label3D* pointer = make_tag(PLAYER_POINTER_NODE, PLAYER_POINTER_TEXT);
  pointer->set_auto_translate(false);
  _player_pointer = pointer;
  return true;
}

void BoardReplayView::place_vehicles(const ReplayFrame& left, const ReplayFrame& right,
                                     double weight) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  const float w = float(std::clamp(weight, 0.0, 1.0));
  if (Node3D* van = _state.player.get()) {
    set_relative(*van, *root, left.player.interpolate_with(right.player, w));
  }
  const size_t count =
      std::min({_state.traffic_nodes.size(), left.traffic.size(), right.traffic.size()});
  for (size_t i = 0; i < count; ++i) {
    Node3D* node = _state.traffic_nodes[i].get();
    const ReplayVehicle& a = left.traffic[i];
    const ReplayVehicle& b = right.traffic[i];
    if (!node || !a.exists || !b.exists) continue;
    // A vehicle appearing or leaving jumps at the end of the blend instead of sliding.
    node->set_visible(w < 1.0f ? a.visible : b.visible);
    const Transform3D t = a.visible && b.visible ? a.transform.interpolate_with(b.transform, w)
                          : w < 1.0f             ? a.transform
                                                 : b.transform;
    set_relative(*node, *root, t);
  }
}

void BoardReplayView::draw_signals(const VelmorSession& session, double ticks) {
  const double whole = std::floor(ticks);
  _view.traffic().update_signal_lamps(session.traffic_at_replay(ticks), int64_t(whole),
                                      ticks - whole);
}

void BoardReplayView::show_collision_replay_frame(const ReplaySample& sample, bool follow_car,
                                                  double camera_delta, bool camera_cut) {
  if (!is_open()) return;
  const ReplayFrame& left = sample.left;
  place_vehicles(left, sample.right, sample.weight);

  if (Node3D* ring = impact_marker()) {
    ring->set_visible(sample.impact.has_value());
    if (sample.impact) {
      ring->set_position(_state.world(sample.impact->cell) +
                         glm::vec3(0.0f, float(board::ROAD_SURFACE_Y + 0.1), 0.0f));
    }
  }
  for (auto& [index, pickup] : _state.pickup_nodes) {
    if (Node3D* node = pickup.get()) {
      node->set_visible(std::find(left.collected.begin(), left.collected.end(), index) ==
                        left.collected.end());
    }
  }
  // The signals are read from the session; one that is gone leaves them as they stand.
  if (const VelmorSession* session = _live->session.get())
    draw_signals(*session, sample.time / SIM_DT);
  _view.session_drawing().paint_endpoint_status(
      std::set<GridCell>(left.checkpoints.begin(), left.checkpoints.end()), left.target,
      left.window);
  _view.cameras().set_replay_camera(follow_car, camera_delta, camera_cut);
  place_player_tag();
}

void BoardReplayView::place_player_tag() {
  auto* tag = dynamic_cast<ui::Label3D*>(_player_tag.get());
  Node3D* van = _state.player.get();
  if (!tag || !van) return;
  if (Node3D* pointer = _player_pointer.get()) {
    pointer->set_position(van->position() + glm::vec3(0.0f, PLAYER_POINTER_HEIGHT, 0.0f));
  }
  tag->set_position(van->position() + glm::vec3(0.0f, PLAYER_TAG_HEIGHT, 0.0f));
  const Camera3D* camera = _state.camera.get();
  if (!camera) return;
  // A stop's badge stands in the tag's band while the van is on or beside that stop (the start's
  // always, as every review begins there). The tag then steps aside along the screen's right (left
  // at the screen's edge) until it stands next to the letter; rising above it would run under the
  // review's top bar on a top-row stop. It comes back as the van moves off sideways, over one
  // badge width, so it glides instead of jumping.
  const glm::vec2 viewport = _state.viewport_size;
  if (!tag->is_visible_in_tree()) return;
  ScreenBox at_rest;
  add_label_to_box(at_rest, *tag, *camera, viewport);
  if (at_rest.empty()) return;
  constexpr float GAP = 3.0f;  // pixels between the tag and the badge
  glm::vec2 shift(0.0f);
  for (const EndpointBeacon& beacon : _state.endpoint_beacons) {
    Node3D* root = beacon.root.get();
    if (!root || !root->is_visible_in_tree()) continue;
    auto* letter = dynamic_cast<const ui::Label3D*>(root->find_child("BadgeLabel"));
    auto* disc = dynamic_cast<const MeshInstance3D*>(beacon.badge_disc.get());
    // A badge the follow camera has passed projects to nonsense (it threw the tag thousands of
    // pixels off): only one in front of the camera counts, and only its part on the screen.
    const auto behind = [&](const Node3D* part) {
      return part && camera->is_position_behind(part->global_position());
    };
    if (behind(letter) || behind(disc)) continue;
    ScreenBox badge;
    if (letter && letter->is_visible_in_tree()) add_label_to_box(badge, *letter, *camera, viewport);
    if (disc && disc->is_visible_in_tree()) add_mesh_to_box(badge, *disc, *camera, viewport);
    if (badge.empty()) continue;
    badge.lo = glm::max(badge.lo, glm::vec2(0.0f));
    badge.hi = glm::min(badge.hi, viewport);
    if (badge.empty()) continue;
    // The tag's bottom is below the badge's top and its top above the badge's bottom.
    if (at_rest.hi.y + GAP <= badge.lo.y || at_rest.lo.y >= badge.hi.y + GAP) continue;
    const float side_gap = std::max(badge.lo.x - at_rest.hi.x, at_rest.lo.x - badge.hi.x);
    const float weight =
        std::clamp(1.0f - side_gap / std::max(badge.hi.x - badge.lo.x, 1.0f), 0.0f, 1.0f);
    if (weight <= 0.0f) continue;
    const float right = badge.hi.x - at_rest.lo.x + GAP;
    const float left = -(at_rest.hi.x - badge.lo.x + GAP);
    // A badge close to the follow camera can span the screen: then the tag stays where it is
    // rather than leave the screen.
    glm::vec2 away(0.0f);
    if (at_rest.hi.x + right <= viewport.x - GAP) {
      away.x = right;
    } else if (at_rest.lo.x + left >= GAP) {
      away.x = left;
    }
    away *= weight;
    if (glm::length(away) > glm::length(shift)) shift = away;
  }
  if (shift == glm::vec2(0.0f)) return;
  // Screen pixels back to world units along the camera's own axes, at the tag.
  const Transform3D eye = camera->eye_transform();
  const glm::vec3 right = glm::normalize(eye.basis[0]), up = glm::normalize(eye.basis[1]);
  const glm::vec3 from = tag->global_position();
  const glm::vec2 at = camera->unproject_position(from, viewport);
  const float px_right = glm::length(camera->unproject_position(from + right, viewport) - at);
  const float px_up = glm::length(camera->unproject_position(from + up, viewport) - at);
  if (px_right <= 0.0f || px_up <= 0.0f) return;
  tag->set_global_position(from + right * (shift.x / px_right) - up * (shift.y / px_up));
}

void BoardReplayView::end_collision_replay() {
  if (!is_open()) return;
  LivePicture live = std::move(*_live);
  _live.reset();
  place_vehicles(live.frame, live.frame, 0.0);
  _view.session_drawing().paint_endpoint_status(
      std::set<GridCell>(live.frame.checkpoints.begin(), live.frame.checkpoints.end()),
      live.frame.target, live.frame.window);
  if (const VelmorSession* session = live.session.get()) {
    _view.traffic().update_signal_lamps(session->traffic_states(), session->sim_tick(),
                                        session->traffic_fraction());
  }
  if (Camera3D* camera = _state.camera.get()) {
    camera->set_projection(live.projection);
    camera->set_size(live.camera_size);
    camera->set_fov(live.camera_fov);
    camera->set_transform(live.camera_transform);
  }
  for (auto& [raw, saved] : _saved_visibility) {
    if (Node3D* node = saved.first.get()) node->set_visible(saved.second);
  }
  _saved_visibility.clear();
  _view.cameras().clear_replay_follower();
  for (NodeRef<Node3D>* made : {&_impact, &_player_tag, &_player_pointer}) {
    if (Node3D* node = made->get()) {
      node->hide();
      node->queue_free();
    }
    made->reset();
  }
  _state.collision_replay_active = false;
}

}  // namespace velmor
