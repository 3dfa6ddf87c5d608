/*
 * Turns the run's block records into scene nodes. sync_blocks gives each new block an empty group
 * and queues a job; build_row then fills the group one row at a time, and finish_block adds the
 * pin and patrol car after the last row. The view's update_pose drives that queue a few rows per
 * frame, while a pending snap makes sync_blocks build everything at once. Markers and patrol cars
 * are children of their block's group, and the maps here hold references for later updates. A new
 * run calls reset first, then sync_blocks, then poses the view.
 */
#include "presentation/endless/endless_board.h"

#include <algorithm>

#include "domain/endless/endless_traffic.h"
#include "engine/core/numbers.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/endless/endless_board_models.h"
#include "scenes/tiles/road_tile.h"

namespace velmor {

namespace {

using F = EndlessFrames;
using Pieces = EndlessBoardPieces;

glm::vec3 to_float(const glm::dvec3& v) { return glm::vec3(v); }

glm::vec3 raised(const glm::dvec3& p, double height) {
  return {static_cast<float>(p.x), static_cast<float>(p.y + height), static_cast<float>(p.z)};
}

}  // namespace

// The view gets a reference to a board whose other members are not yet constructed, so its
// constructor may store the reference but not use it. The child nodes wait for enter_tree.
EndlessBoard::EndlessBoard() : Node3D(std::string(NODE_NAME)), _view(*this) {}
EndlessBoard::~EndlessBoard() = default;

// The flag keeps a board that enters the tree a second time from building a second sun, van and
// camera.
void EndlessBoard::enter_tree() {
  if (!_world_built) build_world();
}

void EndlessBoard::build_world() {
  _world_built = true;
  auto* environment = make_child<WorldEnvironment>("Environment");
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::COLOR;
  env->background_color = BACKGROUND;
  env->ambient_color = Color::from_rgb24(0xC7E6F6);
  env->ambient_energy = 0.65f;
  environment->environment = env;

  auto* sun = make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-55.0f, -26.0f, 0.0f});
  sun->color = Color::from_rgb24(0xFFE3BF);
  sun->energy = 1.15f;
  sun->shadow_enabled = true;

  // When the van model cannot be loaded, _van stays empty and the board works without it; the view
  // tests for null before moving or turning it.
  if (auto van = Pieces::model(Pieces::VAN_MODEL, "Van", true)) {
    van->set_scale(glm::vec3(static_cast<float>(Pieces::VEHICLE_SCALE)));
    van->set_motion_hint(MotionHint::MOVING);
    _van = add_child(std::move(van));
  }
  _view.build();
  // Runs after the van is added, since the facing is applied to that node. The two start angles
  // are the ones reset uses and differ by the quarter turn that set_horizontal applies.
  _view.set_van_facing(_horizontal ? 90.0 : 180.0);
}

Camera3D* EndlessBoard::camera() const {
  return dynamic_cast<Camera3D*>(find_child(EndlessBoardView::CAMERA_NODE));
}

Node3D* EndlessBoard::group(int64_t index) const {
  auto it = _groups.find(index);
  return it == _groups.end() ? nullptr : it->second.get();
}

Node3D* EndlessBoard::marker_at(const EndlessCell& cell) const {
  auto it = _markers.find(cell);
  return it == _markers.end() ? nullptr : it->second.get();
}

Node3D* EndlessBoard::patrol_car(int64_t index) const {
  auto it = _patrols.find(index);
  return it == _patrols.end() ? nullptr : it->second.car.get();
}

// Drops the groups and all the bookkeeping that refers to them, then clears the plan. The snap
// makes the next sync_blocks build all its rows at once and the next update_pose place the camera
// without easing.
void EndlessBoard::reset(bool use_horizontal) {
  _horizontal = use_horizontal;
  for (auto& [index, group] : _groups)
    if (Node3D* g = group.get()) g->queue_free();
  _groups.clear();
  _block_set.clear();
  _jobs.clear();
  _markers.clear();
  _patrols.clear();
  _spent.clear();
  _origin = 0;
  _view.set_plan({});
  _view.rebuild_plan();
  _view.set_van_facing(_horizontal ? 90.0 : 180.0);
  _view.set_snap();
}

bool EndlessBoard::set_horizontal(bool value) {
  if (value == _horizontal) return false;
  // Turns the van with the road, so its heading relative to the strip stays the same: 180 becomes
  // 90 on going horizontal, and 90 becomes 180 on the way back.
  _view.set_van_facing(_view.van_facing() + (value ? -90.0 : 90.0));
  _horizontal = value;
  // Tiles, props, markers and cars are placed in their group's own frame, so moving and turning
  // the group is enough. This and the plan rebuild read _horizontal, so it must already hold the
  // new value.
  for (auto& [index, group] : _groups)
    if (Node3D* g = group.get()) place_group(index, *g);
  _view.rebuild_plan();
  _view.set_snap();
  return true;
}

// The group's origin is lane 2 of the block's first row, the middle of the five lanes, measured
// from the current render origin.
void EndlessBoard::place_group(int64_t index, Node3D& group) const {
  const glm::dvec3 at =
      F::world_point({2.0, static_cast<double>(F::LENGTH * index)}, _origin, _horizontal);
  group.set_position(to_float(at));
  group.set_rotation_degrees({0.0f, _horizontal ? -90.0f : 0.0f, 0.0f});
}

// Removes the block from the job queue, the marker and patrol maps and the scene. Pending rows
// have to go too, or the queue would keep work for a block that is no longer drawn.
void EndlessBoard::forget_block(int64_t index) {
  _jobs.erase(std::remove_if(_jobs.begin(), _jobs.end(),
                             [index](const Job& job) { return job.index == index; }),
              _jobs.end());
  // Markers are keyed by absolute row, so block 3 owns rows 3 * LENGTH up to, but not including, 4
  // * LENGTH.
  const int first = static_cast<int>(F::LENGTH * index);
  for (auto it = _markers.begin(); it != _markers.end();) {
    if (it->first.row >= first && it->first.row < first + F::LENGTH) {
      it = _markers.erase(it);
    } else {
      ++it;
    }
  }
  _patrols.erase(index);
  auto it = _groups.find(index);
  if (it != _groups.end()) {
    if (Node3D* g = it->second.get()) g->queue_free();
    _groups.erase(it);
  }
}

void EndlessBoard::sync_blocks(const std::map<int64_t, EndlessBlock>& blocks,
                               int64_t leading_block) {
  _block_set = blocks;
  // The indices are collected first because forget_block erases from _groups, which would
  // invalidate the iterator of a loop over that map.
  std::vector<int64_t> gone;
  for (const auto& [index, group] : _groups)
    if (blocks.count(index) == 0) gone.push_back(index);
  for (int64_t index : gone) forget_block(index);

  const int64_t origin = F::render_origin(leading_block);
  if (origin != _origin) {
    // Keeps the view on the same rows: the look point moves with the world.
    const glm::dvec3 now = F::world_point({2.0, static_cast<double>(origin)}, _origin, _horizontal);
    const glm::dvec3 before =
        F::world_point({2.0, static_cast<double>(_origin)}, _origin, _horizontal);
    // Both points are measured with the old origin, so their difference is how far the world is
    // about to shift. This must come before _origin changes, and the plan rebuild after it,
    // because the plan's vertices are computed from the new origin.
    _view.shift_look(-(now - before));
    _origin = origin;
    _view.rebuild_plan();
  }
  for (const auto& [index, block] : blocks) {
    Node3D* g = group(index);
    if (!g) {
      auto fresh = std::make_unique<Node3D>("Bairro_" + std::to_string(index));
      fresh->set_motion_hint(MotionHint::STATIC);
      g = add_child(std::move(fresh));
      _groups[index] = g;
      // The job holds its own copy of the record. An index that already has a group gets no second
      // job, and ascending map order queues the lower new blocks first.
      _jobs.push_back({index, block, 0});
    }
    // Runs for old groups as well as new ones, since the origin may have moved.
    place_group(index, *g);
  }
  if (_view.snap()) build_all_rows();
}

// With jobs pending, the answer is the row before the front job's next one: block 2 with next_row
// 3 gives 2 * LENGTH + 2. With none pending, it is the last row of the highest block.
double EndlessBoard::last_drawn_row() const {
  if (!_jobs.empty()) {
    const Job& first = _jobs.front();
    return static_cast<double>(F::LENGTH * first.index + first.next_row - 1);
  }
  double last = 0.0;
  bool any = false;
  for (const auto& [index, group] : _groups) {
    const double row = static_cast<double>(F::LENGTH * index + F::LENGTH - 1);
    last = any ? std::max(last, row) : row;
    any = true;
  }
  return last;
}

int EndlessBoard::build_rows(int rows) {
  int built = 0;
  while (built < rows && !_jobs.empty()) {
    build_row(_jobs.front());
    ++built;
  }
  return built;
}

void EndlessBoard::build_all_rows() {
  while (!_jobs.empty()) build_row(_jobs.front());
}

// Builds one row of the front job, or drops the job when its group is gone. Either way the queue
// gets shorter or next_row advances, so the loops that call this end. The job reference may be
// dead on return.
void EndlessBoard::build_row(Job& job) {
  Node3D* g = group(job.index);
  if (!g) {
    _jobs.pop_front();
    return;
  }
  const int y = job.next_row;
  for (int lane = 0; lane < F::WIDTH; ++lane) {
    const EndlessCell local{lane, y};
    const int mask = job.block.mask_at(local);
    const glm::dvec3 at = F::group_point({static_cast<double>(lane), static_cast<double>(y)});
    if (mask != 0) {
      const int turned = F::turned_mask(mask);
      auto* tile =
          g->make_child<VelmorRoadTile>("Road_" + std::to_string(lane) + "_" + std::to_string(y));
      tile->set_position(to_float(at));
      tile->configure(turned, true);
      auto feature = job.block.features.find(local);
      if (feature != job.block.features.end()) {
        if (auto marker = Pieces::marker(feature->second, turned)) {
          marker->set_position(raised(at, Pieces::MARKER_Y));
          // Features are stored by row within the block, but _markers and _spent use rows of the
          // whole run: row 3 of block 2 becomes 2 * LENGTH + 3.
          const EndlessCell absolute{lane, static_cast<int>(F::LENGTH * job.index + y)};
          // A feature can be spent before its row is drawn, so the marker checks _spent at birth;
          // set_spent_features covers the markers that already exist.
          marker->set_visible(_spent.count(absolute) == 0);
          _markers[absolute] = g->add_child(std::move(marker));
        }
      }
    } else if (F::prop_at(lane, y, job.index)) {
      const bool tree = F::tree_at(lane, y, job.index);
      if (auto prop = Pieces::model(tree ? Pieces::TREE_MODEL : Pieces::HOUSE_MODEL,
                                    tree ? "Tree" : "House", true)) {
        prop->set_position(raised(at, Pieces::PROP_Y));
        prop->set_scale(glm::vec3(static_cast<float>(Pieces::PROP_SCALE)));
        g->add_child(std::move(prop));
      }
    }
  }
  job.next_row += 1;
  if (job.next_row >= F::LENGTH) {
    // The reference points into the deque, so the job is moved out before pop_front destroys it;
    // finish_block still needs its index and block.
    Job done = std::move(job);
    _jobs.pop_front();
    finish_block(done, *g);
  }
}

void EndlessBoard::finish_block(const Job& job, Node3D& group) {
  auto pin = Pieces::checkpoint_pin(job.index);
  const EndlessCell c = job.block.checkpoint;
  pin->set_position(raised(
      F::group_point({static_cast<double>(c.lane), static_cast<double>(c.row)}), Pieces::PIN_Y));
  group.add_child(std::move(pin));
  if (!job.block.patrol.present) return;
  auto car = Pieces::patrol_car();
  if (!car) return;
  car->set_motion_hint(MotionHint::MOVING);
  Patrol entry;
  entry.patrol = job.block.patrol;
  entry.beacon = dynamic_cast<MeshInstance3D*>(car->find_child(Pieces::BEACON_NODE));
  entry.car = group.add_child(std::move(car));
  _patrols[job.index] = entry;
  update_traffic(0.0);
}

void EndlessBoard::set_spent_features(const std::set<EndlessCell>& cells) {
  _spent = cells;
  for (auto& [cell, marker] : _markers)
    if (Node3D* m = marker.get()) m->set_visible(_spent.count(cell) == 0);
}

void EndlessBoard::update_traffic(double elapsed) {
  for (auto& [index, entry] : _patrols) {
    Node3D* car = entry.car.get();
    if (!car) continue;
    const EndlessPatrol& p = entry.patrol;
    const EndlessPoint at = EndlessTraffic::position_at(p, elapsed);
    car->set_position(raised(F::group_point(at), Pieces::VEHICLE_Y));
    EndlessCell step = p.b - p.a;
    // A phase above 1.0 reverses the direction from a-to-b into b-to-a, so the car faces the way
    // it drives back.
    if (EndlessTraffic::phase(p, elapsed) > 1.0) step = EndlessCell{-step.lane, -step.row};
    // In the group's frame lane + 1 is -x and row + 1 is -z.
    const double facing =
        F::facing_degrees({-static_cast<double>(step.lane), -static_cast<double>(step.row)});
    car->set_rotation_degrees({0.0f, static_cast<float>(facing), 0.0f});
    if (MeshInstance3D* beacon = entry.beacon.get())
      beacon->set_visible(Pieces::beacon_lit(elapsed, EndlessTraffic::is_parked(p, elapsed)));
  }
}

}  // namespace velmor
