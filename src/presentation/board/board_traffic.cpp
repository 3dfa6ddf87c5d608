/*
 * Builds the rule-driven vehicles of a level with their guides (arrow, warning ring, wake dots,
 * circuit) and stop posts, then poses and colours them from the session's states. The vehicle's
 * index in the level's traffic list ties everything together: the nodes, guides, states and the
 * hovered and selected indexes all use it, so the build adds an entry for each vehicle even when
 * its node is missing. Crosswalk walkers, crossing lenses and stop posts share one list of lamp
 * records, filled while the board is built and run through by update_signal_lamps. Pointer input
 * only sets the hovered and selected index; the next update_traffic shows the circuit.
 */
#include "presentation/board/board_traffic.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

#include "domain/city_kit.h"
#include "domain/traffic_gates.h"
#include "domain/traffic_lanes.h"
#include "domain/traffic_pathfinder.h"
#include "engine/core/text_util.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {

namespace prim = primitives;
using board::node_name;

namespace {

// Width of a traffic circuit's dashes, in board units (a cell is about one unit wide).
constexpr float CIRCUIT_WIDTH = 0.18f;

// Whether the material blends is settled here from the starting alpha. Later updates change only
// the colour, so a guide that is to fade must start with an alpha below 1, as the warning ring
// does.
std::shared_ptr<StandardMaterial> guide_material(const Color& albedo, float roughness) {
  auto m = StandardMaterial::make(albedo);
  m->roughness = roughness;
  if (albedo.a < 1.0f) m->transparency = Transparency::ALPHA;
  m->casts_shadow = false;
  return m;
}

MeshInstance3D* guide_mesh(Node* parent, const std::string& name, MeshArrays shape,
                           std::shared_ptr<Material> material, glm::vec3 at) {
  auto* n = parent->make_child<MeshInstance3D>(name, prim::make_mesh(std::move(shape)));
  n->material_override = std::move(material);
  n->cast_shadow = false;
  n->set_position(at);
  return n;
}

glm::vec3 direction_vector(GridCell d) { return {float(d.col), 0.0f, float(d.row)}; }

// The yaw that turns a node's front (-z) along a plane direction.
float yaw_along(double x, double z) { return float(std::atan2(-x, -z)); }

bool is_gate_wait(TrafficWait wait) {
  return wait == TrafficWait::SIGNAL || wait == TrafficWait::CROSSWALK;
}

// Amber lenses answer to "yellow", the word the lens colour is compared with in light_lens. Any
// name with neither amber nor green in it counts as red.
std::string lens_colour_of(const std::string& mesh_name) {
  std::string lower = text::to_lower(mesh_name);
  if (lower.find("amber") != std::string::npos) return "yellow";
  if (lower.find("green") != std::string::npos) return "green";
  return "red";
}

// Goes through the whole subtree, children of a match included, but does not test the node it
// starts from. A mesh counts when its name begins with the prefix.
void collect_lens_meshes(Node* node, std::vector<MeshInstance3D*>& out) {
  for (size_t i = 0; i < node->child_count(); ++i) {
    Node* child = node->child(i);
    if (auto* mi = dynamic_cast<MeshInstance3D*>(child);
        mi && mi->name().rfind(CityKit::SIGNAL_MATERIAL_PREFIX, 0) == 0) {
      out.push_back(mi);
    }
    collect_lens_meshes(child, out);
  }
}

}  // namespace

BoardTraffic::BoardTraffic(VelmorBoardView& view) : _view(view), _state(view.state()) {}

// The vehicle nodes live in the shared state and are not cleared here. They must be emptied along
// with these lists, or the indexes of the next level no longer match.
void BoardTraffic::reset_level() {
  _signal_lamps.clear();
  _telegraphs.clear();
  _circuits.clear();
}

TrafficSignal BoardTraffic::stop_post_signal(const TrafficVehicleState& state) {
  // The post belongs to the vehicle's own timed stop; a gate ahead does not turn it red.
  if (is_gate_wait(state.wait_reason)) return TrafficSignal::GREEN;
  return state.signal;
}

void BoardTraffic::build_traffic() {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  const Json& level = _state.level;
  const Json& traffic = json::get_array(level, "traffic");
  const Json& types = json::get_array(level, "traffic_types");
  const Json& stops = json::get_array(level, "traffic_stops");
  const TrafficGateMap gates = TrafficGates::road_gates(level);
  for (size_t i = 0; i < traffic.size(); ++i) {
    std::string type = i < types.size() && types[i].is_string() ? types[i].get<std::string>() : "";
    // A missing, non-text or unknown type falls back to a car, so each entry asks for a model the
    // kit has.
    if (CityKit::vehicle_model(type).empty()) type = "car";
    const int index = int(i);
    Node3D* vehicle = _view.vehicles().build_vehicle(board::TRAFFIC_NEUTRAL_COLORS[i % 4],
                                                     node_name("Traffic_%d", index), type, false);
    // Stands in for an entry that is not a list. Its guides are still built, which keeps the later
    // vehicles at their own index.
    static const Json NO_CYCLE = Json::array();
    const Json& raw = traffic[i].is_array() ? traffic[i] : NO_CYCLE;
    std::optional<GridCell> first = raw.empty() ? std::nullopt : board::cell(raw[0]);
    if (vehicle && first) {
      GridCell toward{};
      if (raw.size() > 1) {
        if (auto second = board::cell(raw[1])) toward = *second - *first;
      }
      glm::vec3 at = _state.world(*first) + BoardPrimitives::lane_offset(toward);
      at.y = float(board::VEHICLE_RIDE_Y);
      vehicle->set_position(at);
      if (i < stops.size() && stops[i].is_object()) {
        auto at_it = stops[i].find("at");
        // A stop without a readable cell is taken to be at the vehicle's first cell.
        GridCell stop_cell = *first;
        if (at_it != stops[i].end()) {
          if (auto c = board::cell(*at_it)) stop_cell = *c;
        }
        auto gate = gates.find(stop_cell);
        // A cell with a signal gate already shows lights of its own, so a post there would be a
        // second set. Any other kind of gate still gets the post.
        if (gate == gates.end() || gate->second.kind != "signal") build_stop_post(index, stop_cell);
      }
    }
    // Added even when null: skipping it would shift every later vehicle against its state and
    // guides.
    _state.traffic_nodes.push_back(vehicle);
    build_guides(index, raw);
  }
}

void BoardTraffic::build_stop_post(int vehicle, GridCell cell) {
  Node3D* root = _state.board_root.get();
  auto* holder = root->make_child<Node3D>(node_name("TrafficSignal_%d", vehicle));
  holder->set_position(_state.world(cell) + glm::vec3(float(0.34 * _state.tile_width), 0.0f,
                                                      float(-0.34 * _state.tile_depth)));
  auto dark = board::material(Color::from_rgb24(0x26363a), 0.82f);
  BoardPrimitives::mesh_cylinder(holder, {0.0f, 0.32f, 0.0f}, 0.035f, 0.64f, dark, "SignalPole");
  BoardPrimitives::mesh_box(holder, {0.0f, 0.67f, 0.0f}, {0.2f, 0.44f, 0.13f}, dark,
                            "SignalHousing");
  StopPostLamp post;
  post.vehicle = vehicle;
  post.colors = {COLOR_SIGNAL_RED, COLOR_SIGNAL_AMBER, COLOR_SIGNAL_GREEN};
  // From the top down red, amber, green at heights 0.82, 0.67 and 0.52, the same order
  // light_stop_post counts in. Each lamp needs its own material because they are lit one at a
  // time; the tiny emission is the unlit look.
  for (int k = 0; k < 3; ++k) {
    auto m = board::material(post.colors[size_t(k)], 0.32f);
    m->emission = post.colors[size_t(k)];
    m->emission_energy = 0.015f;
    auto* lamp = holder->make_child<MeshInstance3D>(
        node_name("SignalLamp_%d", k), prim::make_mesh(prim::sphere(0.055f, 0.11f, 10, 5)));
    lamp->material_override = m;
    lamp->set_position({0.0f, 0.82f - 0.15f * float(k), 0.075f});
    post.materials[size_t(k)] = m;
  }
  _signal_lamps.push_back(std::move(post));
}

// Makes one set of guides and adds it to both lists, whatever the route holds. The arrow, ring and
// circuit materials are made per vehicle, so recolouring one leaves the others as they are.
void BoardTraffic::build_guides(int i, const Json& raw_cycle) {
  Node3D* root = _state.board_root.get();
  TrafficTelegraph t;

  auto* arrow = root->make_child<Node3D>(node_name("TrafficArrow_%d", i));
  t.arrow_mat = guide_material(ARROW_COLOR, 0.3f);
  t.arrow_mat->emission = Color::from_rgb24(0xFF6347);
  t.arrow_mat->emission_energy = 0.55f;
  auto* head = guide_mesh(arrow, "ArrowHead", prim::cylinder(0.0f, 0.14f, 0.24f, 8), t.arrow_mat,
                          {0.0f, 0.39f, -0.62f});
  // The cylinder with no top radius is a cone pointing up; the quarter turn lays its tip along -z,
  // the front that yaw_along turns. The scale then flattens it in height, as the cone's own z axis
  // now stands upright.
  head->set_rotation({-glm::half_pi<float>(), 0.0f, 0.0f});
  head->set_scale({1.0f, 1.0f, 0.25f});
  t.arrow = arrow;

  t.warning_mat = guide_material(Color(0.9f, 0.28f, 0.3f, 0.38f), 0.35f);
  t.warning_mat->emission = Color::from_rgb24(0xE5484D);
  t.warning_mat->emission_energy = 0.45f;
  t.warning = guide_mesh(root, node_name("TrafficWarning_%d", i), prim::torus(0.54f, 0.65f),
                         t.warning_mat, {0.0f, 0.378f, 0.0f});

  // The second dot is smaller and fainter, radius 0.06 against 0.08 and alpha 0.32 against 0.5, so
  // the wake seems to fade with distance.
  for (int k = 0; k < 2; ++k) {
    auto m = guide_material(Color(0.95f, 0.58f, 0.44f, 0.5f - 0.18f * float(k)), 0.5f);
    const float r = 0.08f - 0.02f * float(k);
    t.wake[size_t(k)] = guide_mesh(root, node_name("TrafficWake_%d_%d", i, k),
                                   prim::cylinder(r, r, 0.02f, 10), m, {0.0f, 0.38f, 0.0f});
  }

  // The circuit must read over asphalt by day and at night, from the overview camera of a 13 x 13
  // board on a phone: a broad, nearly opaque dash that glows a little.
  auto* circuit = root->make_child<Node3D>(node_name("TrafficCircuit_%d", i));
  auto leg_mat = guide_material(Color(0.95f, 0.33f, 0.36f, 0.9f), 0.35f);
  leg_mat->emission = Color::from_rgb24(0xFF6B6B);
  leg_mat->emission_energy = 0.6f;
  const std::vector<GridCell> cycle = TrafficPathfinder::normalize_cycle(_state.level, raw_cycle);
  // The index wraps, so the last leg leads back to the first cell: with 4 cells, leg 3 joins cell
  // 3 to cell 0.
  for (size_t k = 0; k < cycle.size(); ++k) {
    const glm::vec3 a = _state.world(cycle[k]);
    const glm::vec3 b = _state.world(cycle[(k + 1) % cycle.size()]);
    // Each bar covers the middle 70 percent of its leg. The gaps left around the cell centres make
    // the dashes.
    glm::vec3 from = a + (b - a) * 0.15f, to = a + (b - a) * 0.85f;
    from.y = to.y = 0.388f;
    auto* bar = BoardPrimitives::add_segment(circuit, from, to, CIRCUIT_WIDTH, leg_mat,
                                             node_name("CircuitLeg_%d", int(k)));
    bar->cast_shadow = false;
  }
  circuit->hide();
  t.circuit = circuit;

  // The guides wait, hidden, for the first session update to place them at their vehicles.
  for (Node3D* n : {t.arrow.get(), t.warning.get(), t.wake[0].get(), t.wake[1].get()}) {
    // The guides follow their vehicle, so they must not be taken for still geometry and merged
    // into the board.
    n->set_motion_hint(MotionHint::MOVING);
    n->hide();
  }
  _telegraphs.push_back(std::move(t));
  _circuits.push_back(circuit);
}

// Places vehicles and guides afresh from the states on each call. It must keep running while the
// game is paused for the pause to show the circuits.
void BoardTraffic::update_traffic(const std::vector<TrafficVehicleState>& states, bool is_paused) {
  // The shortest list sets the limit, so a call with fewer states than vehicles leaves the rest
  // untouched.
  const size_t n = std::min({_state.traffic_nodes.size(), states.size(), _telegraphs.size()});
  const double t = _state.visual_time;
  for (size_t i = 0; i < n; ++i) {
    Node3D* vehicle = _state.traffic_nodes[i].get();
    if (!vehicle) continue;
    const TrafficVehicleState& s = states[i];
    TrafficTelegraph& g = _telegraphs[i];
    // An inactive vehicle disappears with all its guides. When it becomes active again, the lines
    // below show each guide anew as its state asks.
    vehicle->set_visible(s.active);
    if (!s.active) {
      for (Node3D* node :
           {g.arrow.get(), g.warning.get(), g.circuit.get(), g.wake[0].get(), g.wake[1].get()}) {
        if (node) node->hide();
      }
      continue;
    }
    const GridCell leg = s.to - s.from;
    // Without a step leading into the leg, as at a start, the leg itself is used, which puts the
    // wake straight behind.
    const GridCell incoming = s.incoming.is_zero() ? leg : s.incoming;
    const LanePose pose = TrafficLanes::traffic_pose(s);
    const glm::vec3 at = _view.primitives().road_pose_position(pose);
    vehicle->set_position(at);
    vehicle->set_rotation({0.0f, yaw_along(pose.tangent_x, pose.tangent_y), 0.0f});

    const bool yellow = s.signal == TrafficSignal::YELLOW;
    if (Node3D* arrow = g.arrow.get()) {
      arrow->show();
      arrow->set_position({at.x, 0.0f, at.z});
      // The arrow takes the direction of the leg while the body above follows the tangent of its
      // path, so in a bend the arrow already shows where the vehicle is heading.
      arrow->set_rotation({0.0f, yaw_along(leg.col, leg.row), 0.0f});
      const Color c = yellow ? ARROW_YELLOW_COLOR : ARROW_COLOR;
      g.arrow_mat->albedo = c;
      g.arrow_mat->emission = c;
    }
    if (Node3D* warning = g.warning.get()) {
      // The ring marks the cell the vehicle is moving into. It is hidden while the vehicle waits,
      // except on yellow, when it pulses to announce the start.
      warning->set_visible(!s.waiting || yellow);
      glm::vec3 to = _state.world(s.to);
      warning->set_position({to.x, 0.378f, to.z});
      if (yellow) {
        // Runs between 0 and 1, so the alpha goes from 0.25 to 0.6 about every 0.7 units of visual
        // time. Adding the index keeps several rings from pulsing in step.
        const double p = 0.5 + 0.5 * std::sin(9.0 * t + double(i));
        g.warning_mat->albedo.a = float(0.25 + 0.35 * p);
        g.warning_mat->emission_energy = 0.75f;
      } else {
        // The ring grows stronger as the vehicle comes nearer: alpha 0.22 at the start of the leg,
        // 0.34 halfway, 0.46 at its end.
        g.warning_mat->albedo.a = float(0.22 + 0.24 * s.progress);
        g.warning_mat->emission_energy = 0.4f;
      }
    }
    // The dots lie along the step the vehicle came by, not the one it takes next, 0.58 and 0.92
    // units behind it.
    const glm::vec3 back = direction_vector(incoming);
    for (size_t k = 0; k < 2; ++k) {
      Node3D* dot = g.wake[k].get();
      if (!dot) continue;
      dot->set_visible(!s.waiting);
      dot->set_position(glm::vec3(at.x, 0.38f, at.z) - back * (0.58f + 0.34f * float(k)));
    }
    // Any one of the four reasons is enough. An index of -1 for hovered or selected matches no
    // vehicle.
    if (Node3D* circuit = g.circuit.get()) {
      const int index = int(i);
      circuit->set_visible(_state.show_all_traffic_circuits || is_paused ||
                           index == _state.hovered_traffic_index ||
                           index == _state.selected_traffic_index);
    }
  }
}

void BoardTraffic::hide_guides_of(const TrafficTelegraph& g) {
  for (Node3D* n :
       {g.arrow.get(), g.warning.get(), g.circuit.get(), g.wake[0].get(), g.wake[1].get()}) {
    if (n) n->hide();
  }
}

// Lasts only until the next update_traffic, which shows the guides of active vehicles again.
void BoardTraffic::hide_guides() {
  for (const TrafficTelegraph& g : _telegraphs) hide_guides_of(g);
}

// Each kind of record is driven by something else: a walker by tick, fraction and vehicles, a lens
// by the tick alone, and a post by the state of its own vehicle.
void BoardTraffic::update_signal_lamps(const std::vector<TrafficVehicleState>& states, int64_t tick,
                                       double frac) {
  for (SignalLampRecord& record : _signal_lamps) {
    if (auto* walker = std::get_if<CrosswalkWalker>(&record)) {
      _view.streets().animate_crosswalk(*walker, states, tick, frac);
    } else if (auto* lens = std::get_if<SignalLens>(&record)) {
      light_lens(*lens, tick);
    } else if (auto* post = std::get_if<StopPostLamp>(&record)) {
      light_stop_post(*post, states);
    }
  }
}

void BoardTraffic::light_lens(SignalLens& lens, int64_t tick) {
  const std::string lit(TrafficGates::signal_color_at(lens.gate_cell, lens.heading, tick));
  // Most ticks change nothing, so the material is written only when the colour changes. Lenses
  // sharing a material each keep their own last colour, but they write the same values, so their
  // order does not matter.
  if (lit == lens.last_color) return;
  lens.last_color = lit;
  lens.lens->emission = lens.lit_color;
  if (lit == lens.lens_color) {
    lens.lens->albedo = lens.lit_color;
    lens.lens->emission_energy = 0.9f;
  } else {
    // An unlit lens keeps a dark shade of its own colour and a trace of glow, so red, yellow and
    // green can still be told apart.
    lens.lens->albedo = lens.lit_color.darkened(0.76f);
    lens.lens->emission_energy = 0.015f;
  }
}

void BoardTraffic::light_stop_post(StopPostLamp& post,
                                   const std::vector<TrafficVehicleState>& states) {
  // A post may name a vehicle the given states do not cover; its lamps then stay as they were.
  if (post.vehicle < 0 || size_t(post.vehicle) >= states.size()) return;
  const TrafficSignal shown = stop_post_signal(states[size_t(post.vehicle)]);
  // Whatever is neither red nor yellow lights the green lamp, so exactly one of the three is
  // always lit.
  const int lit = shown == TrafficSignal::RED ? 0 : shown == TrafficSignal::YELLOW ? 1 : 2;
  for (int k = 0; k < 3; ++k) {
    StandardMaterial& m = *post.materials[size_t(k)];
    const Color& c = post.colors[size_t(k)];
    m.albedo = k == lit ? c.lightened(0.25f) : c;
    m.emission_energy = k == lit ? 0.85f : 0.015f;
  }
}

// Gives the lenses of a placed crossing model materials the lamps can recolour. A lens mesh is
// skipped when its parent is not a Node3D, as the facing is read from it, or when it has no
// standard material to copy.
void BoardTraffic::register_authored_signal(Node3D& tile, GridCell cell) {
  std::vector<MeshInstance3D*> meshes;
  collect_lens_meshes(&tile, meshes);
  // Lenses of one colour facing one axis always show alike: they share one material, so the
  // crossing's heads draw together.
  std::map<std::pair<int, std::string>, std::shared_ptr<StandardMaterial>> shared;
  for (MeshInstance3D* mesh : meshes) {
    auto* head = dynamic_cast<Node3D*>(mesh->parent());
    if (!head || !mesh->mesh() || mesh->mesh()->surface_count() == 0) continue;
    auto source = std::dynamic_pointer_cast<StandardMaterial>(mesh->mesh()->surface_material(0));
    if (!source) continue;
    // The head looks along its own -z; a head facing north or south serves that axis.
    const glm::vec3 forward = head->transform().basis * glm::vec3(0.0f, 0.0f, -1.0f);
    SignalLens record;
    record.gate_cell = cell;
    // Only the axis counts: heads facing north and south both get the row heading, those facing
    // east and west the column heading. An exact diagonal goes to the columns.
    record.heading = std::fabs(forward.z) > std::fabs(forward.x) ? GridCell{-1, 0} : GridCell{0, 1};
    record.lens_color = lens_colour_of(mesh->name());
    record.lit_color = record.lens_color == "yellow"  ? COLOR_SIGNAL_AMBER
                       : record.lens_color == "green" ? COLOR_SIGNAL_GREEN
                                                      : COLOR_SIGNAL_RED;
    // The row is -1 for one axis and 0 for the other, which is enough to tell them apart. With
    // three colours a crossing needs at most six materials.
    std::shared_ptr<StandardMaterial>& lens = shared[{record.heading.row, record.lens_color}];
    // Works on a copy set as an override on this mesh instance, so the material that belongs to
    // the mesh keeps its colours.
    if (!lens) lens = std::static_pointer_cast<StandardMaterial>(source->duplicate());
    mesh->set_surface_override_material(0, lens);
    record.lens = lens;
    // Lit for tick 0 before the record is moved into the list, so the crossing shows a proper
    // state before the first update.
    light_lens(record, 0);
    _signal_lamps.push_back(std::move(record));
  }
}

bool BoardTraffic::busy() const {
  return _view.lifecycle().level_building() || _view.collision_replay_open();
}

// Follows the pointer's ray to a level plane at picking height and takes the nearest shown vehicle
// around that point. Returns its index, or -1 when there is none or nothing may be picked now.
int BoardTraffic::pick_traffic_vehicle(glm::vec2 pointer) const {
  Camera3D* camera = _state.camera.get();
  Node3D* root = _state.board_root.get();
  if (busy() || !camera || !root) return -1;
  const glm::vec3 origin = camera->project_ray_origin(pointer, _state.viewport_size);
  const glm::vec3 normal = camera->project_ray_normal(pointer, _state.viewport_size);
  // A ray almost level with the board would meet the plane extremely far away or not at all, and
  // the division below would break down.
  if (std::fabs(normal.y) < 0.001f) return -1;
  const float plane_y = root->global_position().y + PICK_HEIGHT;
  const float distance = (plane_y - origin.y) / normal.y;
  // The plane lies behind the camera. For a ray looking down the distance is positive: from 10
  // units above the plane with a slope of -0.5 it is 20.
  if (distance < 0.0f) return -1;
  const glm::vec3 hit = origin + normal * distance;
  int best = -1;
  // Starting from the radius makes it the limit of the search. The comparison is strict, so a
  // vehicle exactly at the radius is not picked and the first of two equally near ones wins.
  float best_distance = PICK_RADIUS;
  for (size_t i = 0; i < _state.traffic_nodes.size(); ++i) {
    Node3D* vehicle = _state.traffic_nodes[i].get();
    if (!vehicle || !vehicle->is_visible_in_tree()) continue;
    const glm::vec3 p = vehicle->global_position();
    const float d = std::hypot(p.x - hit.x, p.z - hit.z);
    if (d < best_distance) {
      best_distance = d;
      best = int(i);
    }
  }
  return best;
}

// With vehicle 2 selected, tapping it again clears the selection, tapping vehicle 3 selects that
// one, and tapping empty road gives -1, which clears it too.
void BoardTraffic::tap_traffic_vehicle(glm::vec2 pointer) {
  const int picked = pick_traffic_vehicle(pointer);
  _state.selected_traffic_index = picked == _state.selected_traffic_index ? -1 : picked;
}

void BoardTraffic::handle_pointer(const InputEvent& event) {
  if (busy() || _state.headless || !_state.camera || _state.traffic_nodes.empty()) return;
  // Mouse events made from a touch are dropped, so a finger leaves no hovered vehicle behind and
  // its tap is not taken as a click here.
  if (event.made_from_touch) return;
  if (event.type == InputEventType::MOUSE_MOTION) {
    // Becomes -1 as soon as the pointer is over no vehicle, so a circuit shown only by hovering
    // goes away at the next update.
    _state.hovered_traffic_index = pick_traffic_vehicle(event.position);
  } else if (event.type == InputEventType::MOUSE_BUTTON && event.button == MouseButton::LEFT &&
             event.pressed) {
    tap_traffic_vehicle(event.position);
  }
}

}  // namespace velmor
