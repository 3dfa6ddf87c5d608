/*
 * Lays the road of an open cell, with any tree or feature model that goes on it, and moves the
 * pedestrians and the decorative cars. The neighbour mask and the finish are worked out once per
 * cell and handed to the tree, feature and streetlamp steps, so these agree with the tile. A
 * crosswalk's walker is given to the view's traffic part, which calls back here to pose it; the
 * decorative cars are kept and moved here. Poses come from the clock values passed in, not from
 * the last pose; the one thing carried between frames is how long a car has waited.
 */
#include "presentation/board/board_streets.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

#include "domain/city_kit.h"
#include "domain/decorative_traffic.h"
#include "domain/traffic_gates.h"
#include "domain/traffic_lanes.h"
#include "engine/core/numbers.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/board/velmor_board_view.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {

namespace prim = primitives;
using board::node_name;

namespace {

std::string kit(std::string_view relative) {
  return std::string(CityKit::PACK) + std::string(relative);
}

// A level may name the bare finish for a mask that is not in this list. The callers therefore test
// the mask as well as the finish before they treat the road as bare.
bool has_bare_model(int mask) {
  const auto& masks = VelmorRoadTile::WITHOUT_SIDEWALK_MASKS;
  return std::find(masks.begin(), masks.end(), mask) != masks.end();
}

// Columns run along +x and rows along +z, so a step north, one row less, points to -z.
glm::vec3 plane(GridCell d) { return {float(d.col), 0.0f, float(d.row)}; }

// The meshes and the skin and trouser materials every pedestrian shares.
struct PedestrianParts {
  std::shared_ptr<Mesh> torso = prim::make_mesh(prim::capsule(0.115f, 0.46f, 7, 3));
  std::shared_ptr<Mesh> head = prim::make_mesh(prim::sphere(0.12f, 0.24f, 8, 4));
  std::shared_ptr<Mesh> leg = prim::make_mesh(prim::capsule(0.045f, 0.28f, 6, 3));
  std::shared_ptr<StandardMaterial> skin = board::material(Color::from_rgb24(0xe6b58b), 0.84f);
  std::shared_ptr<StandardMaterial> trousers = board::material(Color::from_rgb24(0x39464c), 0.88f);
};
// Built on the first call and kept until the program ends, so every board shares these parts.
// Changing one of the materials would change all pedestrians at once.
const PedestrianParts& pedestrian_parts() {
  static const PedestrianParts parts;
  return parts;
}
// One shirt material per colour, so the pedestrians of a board draw together.
std::shared_ptr<StandardMaterial> shirt(const Color& color) {
  static std::map<std::tuple<float, float, float, float>, std::shared_ptr<StandardMaterial>> shirts;
  // A colour not seen before gets an empty entry here, which the next line fills through the
  // reference. Entries are never removed, so the map grows by one material for each distinct
  // colour.
  std::shared_ptr<StandardMaterial>& m = shirts[{color.r, color.g, color.b, color.a}];
  if (!m) m = board::material(color, 0.82f);
  return m;
}

// The corners a tree may stand on, in the order they are tried: the two bits that must be open
// and the tree's offset from the cell's centre.
struct Corner {
  int bits;
  glm::vec3 offset;
};
constexpr float CORNER = 0.79f;
// The order decides where several corners are open: mask 15 gets the north-east corner, while mask
// 12 (south and west) fails the first two entries and takes the third.
const Corner CORNERS[] = {
    {board::NORTH | board::EAST, {CORNER, float(board::PROP_Y), -CORNER}},
    {board::EAST | board::SOUTH, {CORNER, float(board::PROP_Y), CORNER}},
    {board::SOUTH | board::WEST, {-CORNER, float(board::PROP_Y), CORNER}},
    {board::WEST | board::NORTH, {-CORNER, float(board::PROP_Y), -CORNER}},
};

}  // namespace

// Only references are kept, so the view and its state must outlive this object.
BoardStreets::BoardStreets(VelmorBoardView& view) : _view(view), _state(view.state()) {}

int BoardStreets::open_mask(const Json& level, GridCell cell, const std::set<GridCell>& walls) {
  return TrafficGates::open_mask(cell, board::level_rows(level), board::level_cols(level), walls);
}

// The first entry on the cell ends the search even when its kind is empty; the biome's default can
// then still apply. An entry that names a kind always wins over the biome.
std::string BoardStreets::road_finish(const Json& level, GridCell cell, int mask,
                                      const std::string& biome) {
  std::string finish;
  for (const Json& entry : json::get_array(level, "road_finishes")) {
    if (!entry.is_object()) continue;
    auto at = entry.find("at");
    // An "at" that cannot be read as a cell compares unequal to every cell, so such an entry is
    // passed over.
    if (at == entry.end() || board::cell(*at) != cell) continue;
    finish = json::get_text(entry, "kind");
    break;
  }
  if (biome == "campo" && finish.empty() && has_bare_model(mask)) finish = "without_sidewalk";
  return finish;
}

void BoardStreets::build_road_tile(GridCell cell, glm::vec3 center,
                                   const std::set<GridCell>& walls) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  const int mask = open_mask(_state.level, cell, walls);
  const std::string finish = road_finish(_state.level, cell, mask, _state.current_biome);
  auto piece = board::instantiate_piece(board::ROAD_TILE_SCENE);
  // The cast is not checked at run time: the road tile scene must have a VelmorRoadTile as its
  // root.
  auto* tile = static_cast<VelmorRoadTile*>(piece.get());
  tile->configure(mask, _state.current_theme == "city", finish, _state.biome_road_material);
  tile->set_name(node_name("Road_%d_%d", cell.row, cell.col));
  tile->set_position(center);
  // Ownership goes to the board here, but the node itself does not move, so `tile` stays usable
  // for the feature step below.
  root->add_child(std::move(piece));
  build_corner_tree(cell, center, mask, finish);
  build_road_feature(cell, center, mask, *tile);
  _view.stage().build_city_night_streetlamp(cell, center, mask, finish);
}

void BoardStreets::build_corner_tree(GridCell cell, glm::vec3 center, int mask,
                                     const std::string& finish) {
  if (!_state.current_biome.empty()) return;
  // Picks about a third of the cells by a fixed pattern, so a level gets the same trees on every
  // build. The test holds where row and column leave the same remainder by 3: cell (2, 5) gives 69
  // and passes, cell (2, 4) gives 58 and does not.
  if ((cell.row * 7 + cell.col * 11) % 3 != 0) return;
  if (finish == "without_sidewalk" && has_bare_model(mask)) return;
  for (const Corner& corner : CORNERS) {
    // Both sides of the corner must be open. A straight road, mask 5 or 10, has no such pair and
    // so never gets a tree.
    if ((mask & corner.bits) != corner.bits) continue;
    // Only the first open corner is tried; a tree that cannot be made leaves it empty.
    const auto tree = size_t(std::abs(cell.row + cell.col) % 3);
    // The index stays within 0 to 2; cell (2, 5) takes tree 1, since 7 % 3 is 1.
    auto node = _view.models().instantiate_model(kit(CityKit::DECOR_TREES[tree]),
                                                 node_name("CornerTree_%d_%d", cell.row, cell.col));
    if (!node) return;
    node->set_position(center + corner.offset);
    node->set_scale(glm::vec3(CORNER_TREE_SCALE));
    _state.board_root->add_child(std::move(node));
    return;
  }
}

// Returns true once a model stands in for the tile. An entry that does not suit the mask, or whose
// model cannot be made, is skipped and the search goes on, so a later entry on the same cell can
// still be used.
bool BoardStreets::build_road_feature(GridCell cell, glm::vec3 center, int mask, Node3D& road) {
  for (const Json& entry : json::get_array(_state.level, "road_features")) {
    if (!entry.is_object()) continue;
    auto at = entry.find("at");
    if (at == entry.end() || board::cell(*at) != cell) continue;
    const std::string kind = json::get_text(entry, "kind");
    // Masks 5 and 10 are the north-south and east-west straights, 15 is the full crossing. On a
    // bend or a T-junction neither kind applies and the plain tile stays.
    const bool crosswalk = kind == "crosswalk" && (mask == 5 || mask == 10);
    const bool signal = kind == "signal" && mask == 15;
    if (!crosswalk && !signal) continue;
    auto model = _view.models().instantiate_model(
        kit(crosswalk ? CityKit::ROAD_CROSSWALK : CityKit::ROAD_SIGNAL),
        node_name("RoadFeature_%d_%d", cell.row, cell.col));
    if (!model) continue;
    if (_state.biome_road_material) {
      _view.models().apply_city_vehicle_material(model.get(), _state.biome_road_material);
    }
    model->set_position(center + glm::vec3(0.0f, float(board::KIT_TILE_Y), 0.0f));
    // The crosswalk is authored on a north-south straight.
    if (crosswalk && mask == 10) model->set_rotation({0.0f, glm::half_pi<float>(), 0.0f});
    // The tile is hidden only now that the model exists; hiding it earlier would leave a hole in
    // the road when the model fails to load.
    road.hide();
    Node3D* placed = _state.board_root->add_child(std::move(model));
    if (signal) {
      _view.traffic().register_authored_signal(*placed, cell);
    } else {
      register_crosswalk(cell, mask);
    }
    return true;
  }
  return false;
}

// The caller receives the figure through `figure` and owns it. The walker returned only refers to
// its nodes, so the figure must be put in a tree, or kept otherwise, for the walker to have
// something to move.
CrosswalkWalker BoardStreets::create_pedestrian(const Color& color, const std::string& name,
                                                std::unique_ptr<Node3D>& figure) {
  const PedestrianParts& parts = pedestrian_parts();
  figure = std::make_unique<Node3D>(name);
  // Marks the whole figure as moving, which keeps its meshes out of the board's merged still
  // geometry.
  figure->set_motion_hint(MotionHint::MOVING);
  // The bob of the walk is applied to this inner node and the place on the road to the root, so
  // neither overwrites the other.
  auto* stride = figure->make_child<Node3D>("WalkCycle");
  auto* torso = stride->make_child<MeshInstance3D>("Torso", parts.torso);
  torso->material_override = shirt(color);
  torso->set_position({0.0f, 0.38f, 0.0f});
  auto* head = stride->make_child<MeshInstance3D>("Head", parts.head);
  head->material_override = parts.skin;
  head->set_position({0.0f, 0.7f, 0.0f});
  CrosswalkWalker walker;
  walker.crosswalk = figure.get();
  walker.stride = stride;
  int k = 0;
  for (float side : {-1.0f, 1.0f}) {
    auto* leg = stride->make_child<MeshInstance3D>(k == 0 ? "LeftLeg" : "RightLeg", parts.leg);
    leg->material_override = parts.trousers;
    leg->set_position({side * 0.065f, 0.13f, 0.0f});
    // Index 0 is the left leg and 1 the right; animate_crosswalk swings them in opposite
    // directions by this index.
    walker.legs[size_t(k++)] = leg;
  }
  return walker;
}

void BoardStreets::register_crosswalk(GridCell cell, int mask) {
  std::unique_ptr<Node3D> figure;
  CrosswalkWalker walker = create_pedestrian(
      PEDESTRIAN_SHIRT, node_name("CrosswalkPedestrian_%d_%d", cell.row, cell.col), figure);
  figure->set_scale(glm::vec3(PEDESTRIAN_SCALE));
  walker.cell = cell;
  // The walker crosses the road, not along it: a north-south road (mask 5) is crossed along the
  // columns, an east-west one along the rows.
  walker.axis = mask == 5 ? GridCell{0, 1} : GridCell{1, 0};
  _state.board_root->add_child(std::move(figure));
  // Posed before it is handed over, since the walker is moved away on the next line and the figure
  // should not be seen at the board's origin.
  animate_crosswalk(walker, {}, 0, 0.0);
  _view.traffic().add_crosswalk(std::move(walker));
}

// The pose depends only on the arguments and the walker's cell and axis, so the clock may jump or
// run back without leaving anything to undo.
void BoardStreets::animate_crosswalk(CrosswalkWalker& walker,
                                     const std::vector<TrafficVehicleState>& states, int64_t tick,
                                     double frac) const {
  Node3D* figure = walker.crosswalk.get();
  if (!figure) return;
  bool walking = TrafficGates::pedestrian_crossing_at(walker.cell, tick);
  double p = TrafficGates::pedestrian_position_at(walker.cell, tick, frac);
  if (walking) {
    const bool blocked = std::any_of(states.begin(), states.end(), [&](const auto& s) {
      return s.active && s.cell == walker.cell;
    });
    // Rounding turns the earlier position into a whole kerb value, 0 or 1, so a blocked walker
    // stands at an end of the crossing and never on the road. Clearing `walking` also stills the
    // legs.
    if (blocked) {
      // Back at the kerb this crossing started from, until the crossing is clear.
      p = std::round(
          TrafficGates::pedestrian_position_at(walker.cell, tick - TrafficGates::WALK_TICKS));
      walking = false;
    }
  }
  const glm::vec3 axis = plane(walker.axis);
  // Looks towards where the clock takes the walker next. When the position does not change, the
  // comparison is equal and the walker faces along the positive axis.
  const glm::vec3 facing =
      TrafficGates::pedestrian_position_at(walker.cell, tick + 1) >= p ? axis : -axis;
  // Maps the crossing onto the road's width around the cell's centre: 0 gives -0.84, 0.5 gives 0
  // and 1 gives 0.84.
  glm::vec3 at = _state.world(walker.cell) + axis * float(-0.84 + 1.68 * p);
  at.y = float(board::ROAD_SURFACE_Y + 0.025);
  figure->set_position(at);
  figure->set_rotation({0.0f, std::atan2(-facing.x, -facing.z), 0.0f});
  // One full swing takes about 5 ticks (2 pi / 1.25). The fraction keeps it smooth between ticks,
  // and the absolute value below makes the body rise twice per swing, once for each leg.
  const double s = walking ? std::sin((double(tick) + frac) * 1.25) : 0.0;
  if (Node3D* stride = walker.stride.get()) {
    stride->set_position({0.0f, float(std::fabs(s) * 0.024), 0.0f});
  }
  for (size_t k = 0; k < 2; ++k) {
    if (Node3D* leg = walker.legs[k].get()) {
      leg->set_rotation({float((k == 0 ? s : -s) * 0.36), 0.0f, 0.0f});
    }
  }
}

// Adds to the list without emptying it, so reset_level must run before a board is built again. A
// record is kept even when its vehicle could not be made; the update skips it.
void BoardStreets::build_ambient_traffic() {
  const std::vector<Json> records = DecorativeTraffic::resolve(_state.level);
  for (size_t j = 0; j < records.size(); ++j) {
    const Json& r = records[j];
    AmbientVehicle a;
    for (const Json& v : json::get_array(r, "route")) {
      if (auto c = board::cell(v)) a.path.push_back(*c);
    }
    a.speed = json::get_real(r, "speed", DecorativeTraffic::DEFAULT_SPEED);
    a.phase = json::get_real(r, "phase", 0.0);
    // Anything negative becomes -1 and everything else, zero included, becomes 1, so the route
    // arithmetic can step by exactly one cell.
    a.direction = json::get_int(r, "direction", 1) < 0 ? -1 : 1;
    Node3D* vehicle = _view.vehicles().build_vehicle(board::AMBIENT_TRAFFIC_COLORS[j % 2],
                                                     node_name("AmbientTraffic_%d", int(j)),
                                                     json::get_text(r, "kind", "sedan"), false);
    // A starting place only: the first update moves the car to its phase on the loop. A car whose
    // route has a single cell is never moved and stays here, with no lane direction.
    if (vehicle && !a.path.empty()) {
      const GridCell toward = a.path.size() > 1 ? a.path[1] - a.path[0] : GridCell{};
      glm::vec3 at = _state.world(a.path[0]) + BoardPrimitives::lane_offset(toward);
      at.y = float(board::VEHICLE_RIDE_Y);
      vehicle->set_position(at);
    }
    a.vehicle = vehicle;
    _ambient_traffic.push_back(std::move(a));
  }
}

// A car's place follows from the visual time less the seconds it has waited, so waiting shifts it
// back along its loop instead of changing its speed.
void BoardStreets::update_ambient_traffic(double visual_time) {
  const Node3D* van = _state.player.get();
  // Distance on the ground, height left out. It reads the van without a check, so each use below
  // first makes sure there is one.
  const auto apart = [van](const glm::vec3& p) {
    return std::hypot(p.x - van->position().x, p.z - van->position().z);
  };
  for (AmbientVehicle& a : _ambient_traffic) {
    Node3D* vehicle = a.vehicle.get();
    const auto n = int64_t(a.path.size());
    if (!vehicle || n < 2) continue;
    // A clock that went back (a new attempt's drawing) forgets the waiting.
    double dt = a.last_time < 0.0 ? 0.0 : visual_time - a.last_time;
    // The first update counts as no time passed as well, so a car is placed on its loop before it
    // can be made to wait.
    if (dt < 0.0) {
      a.waited = 0.0;
      dt = 0.0;
    }
    a.last_time = visual_time;
    // Finds the leg and the progress on it. With 4 cells and s = 5.25, a forward car is a quarter
    // of the way from cell 1 to cell 2; a backward one goes from cell 3 to cell 2. The floored
    // division keeps the indexes in range when the count is negative, and the cells before and
    // after the leg let the pose take the bends.
    const auto pose_at = [&](double waited) {
      const double s = (visual_time - waited) * a.speed + a.phase;
      const double k = std::floor(s);
      const double progress = s - k;
      const int64_t d = a.direction;
      const auto whole = int64_t(k);
      const int64_t from = d > 0 ? floor_mod(whole, n) : floor_mod(-whole, n);
      const int64_t to = floor_mod(from + d, n);
      const int64_t previous = floor_mod(from - d, n);
      const int64_t next = floor_mod(to + d, n);
      const auto at = [&](int64_t i) { return a.path[size_t(i)]; };
      return TrafficLanes::pose(at(from), at(to), at(from) - at(previous), progress,
                                at(next) - at(to), true);
    };
    LanePose pose = pose_at(a.waited);
    // The car holds only if the new place is both too near and nearer than the present one. Going
    // from 1.2 to 1.1 it waits; going from 1.0 to 1.05 it drives on, since otherwise a car already
    // close could never get away.
    if (van && dt > 0.0) {
      const float now = apart(vehicle->position());
      const float then = apart(_view.primitives().road_pose_position(pose));
      // Closing in on the van: the car holds where it stands this frame.
      if (then < KEEP_CLEAR && then < now) {
        // Adding the whole frame cancels the time that passed, so the pose worked out again is
        // that of the frame before.
        a.waited += dt;
        pose = pose_at(a.waited);
      }
    }
    const glm::vec3 position = _view.primitives().road_pose_position(pose);
    vehicle->set_position(position);
    vehicle->set_rotation({0.0f, float(std::atan2(-pose.tangent_x, -pose.tangent_y)), 0.0f});
    // Waiting does not help when the van itself drives into the car, so the car is hidden until
    // they are apart again.
    vehicle->set_visible(!van || apart(position) >= OVERLAP);
  }
}

}  // namespace velmor
