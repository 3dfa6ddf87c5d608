/*
 * Moves the camera, van, ground and overlays of the board and turns screen points back into road
 * cells. build creates the nodes once; update_pose then runs per frame, first letting the board
 * build pending rows, then easing the van and the look point, and last placing the ground and
 * fading the grid. Positions go through the board's render origin and orientation, so a change of
 * either calls for rebuild_plan. While a snap is pending the camera has no valid pose yet, and
 * cell_at answers MISS.
 */
#include "presentation/endless/endless_board_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/render/camera3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_board_models.h"
#include "presentation/endless/endless_frames.h"

namespace velmor {

namespace {

using F = EndlessFrames;

// Eases stop within this distance of their target, so a still view is still.
constexpr double SNAP_EPSILON = 1e-4;

glm::vec3 to_float(const glm::dvec3& v) { return glm::vec3(v); }

// The angle from `from` to `to` along the shorter arc, in (-180, 180].
double shorter_arc(double from, double to) {
  // fmod leaves a value between -360 and 360, and one correction brings it into range. From 350 to
  // 10 it gives -340, then 20; from 10 to 350 it gives 340, then -20. An exact half turn comes out
  // as 180.
  double d = std::fmod(to - from, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

}  // namespace

EndlessBoardView::EndlessBoardView(EndlessBoard& board) : _board(board) {}
EndlessBoardView::~EndlessBoardView() = default;

void EndlessBoardView::build() {
  auto* camera = _board.make_child<Camera3D>(std::string(CAMERA_NODE));
  camera->set_projection(Camera3D::Projection::ORTHOGONAL);
  // A provisional size, since the viewport may not be known yet; update_pose sets the real one on
  // each call.
  camera->set_orthogonal(static_cast<float>(F::camera_size(1.6, true)), 0.05f, 200.0f);
  camera->make_current();
  _camera = camera;

  auto ground_material = StandardMaterial::make(Color::from_rgb24(0x716455));
  ground_material->roughness = 1.0f;
  ground_material->specular = false;
  // A plane of one by one unit, so the scale set in place_ground is directly its size in the
  // world. The grid uses the same trick.
  auto* ground = _board.make_child<MeshInstance3D>(
      std::string(GROUND_NODE),
      primitives::make_mesh(primitives::plane({1.0f, 1.0f}), ground_material));
  ground->cast_shadow = false;
  _ground = ground;

  std::string why;
  _grid_material = ShaderMaterial::load(std::string(EndlessBoardPieces::SLOT_GRID_SHADER), &why);
  if (!_grid_material) log::warning("Endless board: no slot grid: " + why);
  auto* grid = _board.make_child<MeshInstance3D>(
      std::string(GRID_NODE), primitives::make_mesh(primitives::plane({1.0f, 1.0f})));
  // Without its shader the grid stays hidden, and update_pose skips it by the same test; otherwise
  // it would appear as a plain plane over the road.
  if (_grid_material) {
    _grid_material->casts_shadow = false;
    _grid_material->set_param("opacity", static_cast<float>(_planning_weight));
    grid->material_override = _grid_material;
  } else {
    grid->set_visible(false);
  }
  grid->cast_shadow = false;
  _grid = grid;

  auto* plan = _board.make_child<MeshInstance3D>(std::string(PLAN_NODE));
  plan->cast_shadow = false;
  _plan_mesh = plan;
  // Draws a plan that was set before the node existed; until then set_plan could store the cells
  // but had no mesh to fill.
  rebuild_plan();
}

// The angle is remembered even when there is no van, because the easing in update_pose continues
// from it.
void EndlessBoardView::set_van_facing(double degrees) {
  _van_facing = degrees;
  if (Node3D* van = _board.van())
    van->set_rotation_degrees({0.0f, static_cast<float>(degrees), 0.0f});
}

double EndlessBoardView::camera_size() const {
  return F::camera_size(F::aspect(_viewport.x, _viewport.y), _board.horizontal());
}

void EndlessBoardView::update_pose(const EndlessPoint& at, const EndlessCell& direction,
                                   double delta) {
  // Comes first so that last_drawn_row, read below for the camera target, already counts the rows
  // built in this frame.
  _board.build_rows(F::LOAD_ROWS_PER_FRAME);
  const bool horizontal = _board.horizontal();
  const int64_t origin = _board.render_origin();

  if (Node3D* van = _board.van()) {
    glm::dvec3 p = F::world_point(at, origin, horizontal);
    p.y += EndlessBoardPieces::VEHICLE_Y;
    van->set_position(to_float(p));
  }
  // A zero direction has no angle, so a standing van keeps its last facing.
  if (direction.lane != 0 || direction.row != 0) {
    const glm::ivec2 screen = _board.from_canonical(direction);
    const double target = F::facing_degrees(glm::dvec2(screen));
    const double turn = shorter_arc(_van_facing, target);
    // Exponential easing covers the same share of the remaining turn in the same time, whatever
    // the frame rate. With rate times delta at 0.1 the share is about 0.095, so a 90 degree turn
    // advances about 8.6 degrees. The turn takes the shorter arc, and a zero delta changes
    // nothing.
    double facing = _van_facing + turn * (1.0 - std::exp(-VAN_TURN_RATE * delta));
    if (std::abs(shorter_arc(facing, target)) < SNAP_EPSILON) facing = target;
    set_van_facing(facing);
  } else {
    set_van_facing(_van_facing);
  }

  const double a = F::aspect(_viewport.x, _viewport.y);
  const double size = F::camera_size(a, horizontal);
  const double t =
      F::target_row(at.row, _board.last_drawn_row(), size, a, horizontal, _board.floating_pad);
  const glm::dvec3 target = F::world_point({2.0, t}, origin, horizontal);
  // After a reset or a change of orientation the old look point means nothing, so the camera jumps
  // to its target once. Clearing the flag below also lets cell_at answer again.
  if (_snap) {
    _look = target;
  } else {
    _look += (target - _look) * (1.0 - std::exp(-CAMERA_RATE * delta));
    if (glm::length(target - _look) < SNAP_EPSILON) _look = target;
  }
  _snap = false;

  if (Camera3D* camera = _camera.get()) {
    camera->set_size(static_cast<float>(size));
    const glm::vec3 look = to_float(_look);
    camera->look_at_from_position(look + F::CAMERA_OFFSET, look, {0.0f, 1.0f, 0.0f});
  }
  place_ground(at.row, size);

  const double goal = _planning ? 1.0 : 0.0;
  const double step = PLANNING_FADE_RATE * std::max(0.0, delta);
  // A linear fade clamped at its goal: a weight of 0.95 with a step of 0.1 ends at exactly 1.0.
  // Ending at exactly 0.0 matters too, since the grid is hidden by comparing with zero.
  _planning_weight = _planning_weight < goal ? std::min(goal, _planning_weight + step)
                                             : std::max(goal, _planning_weight - step);
  if (_grid_material) {
    _grid_material->set_param("opacity", static_cast<float>(_planning_weight));
    if (MeshInstance3D* grid = _grid.get()) grid->set_visible(_planning_weight > 0.0);
  }
  // The plan does not fade; it appears and disappears with the planning state itself.
  if (MeshInstance3D* plan = _plan_mesh.get()) plan->set_visible(_planning);
}

void EndlessBoardView::place_ground(double row, double size) {
  const bool horizontal = _board.horizontal();
  // Divides by at least 1, so a viewport without height cannot cause a division by zero.
  const double raw = _viewport.x / std::max(1.0f, _viewport.y);
  const F::Span span = F::ground_span(row, size, raw, horizontal);
  glm::dvec3 centre =
      F::world_point({2.0, (span.start + span.finish) / 2.0}, _board.render_origin(), horizontal);
  // For a span from row 4 to row 20 the centre is row 12 and the length 2.0 * 16 = 32. The long
  // side lies along x when the road is horizontal and along z otherwise.
  const float along = static_cast<float>(2.0 * (span.finish - span.start));
  const float across = static_cast<float>(F::TILE * F::WIDTH);
  const glm::vec3 scale =
      horizontal ? glm::vec3(along, 1.0f, across) : glm::vec3(across, 1.0f, along);
  // Ground and grid share position and scale and differ in height, so the grid always covers the
  // same strip.
  for (auto [node, height] : {std::pair{_ground.get(), GROUND_Y}, {_grid.get(), F::GRID_Y}}) {
    if (!node) continue;
    node->set_position(
        {static_cast<float>(centre.x), static_cast<float>(height), static_cast<float>(centre.z)});
    node->set_scale(scale);
  }
}

void EndlessBoardView::set_plan(const std::vector<EndlessCell>& cells) {
  // An unchanged plan returns early, so callers may pass it each frame without the mesh being
  // rebuilt.
  if (cells == _plan) return;
  _plan = cells;
  rebuild_plan();
}

// Writes the squares into one mesh in world coordinates. That is why a new origin or orientation
// needs another call, even with the same cells. An empty plan removes the mesh, which plan_visible
// also tests.
void EndlessBoardView::rebuild_plan() {
  MeshInstance3D* node = _plan_mesh.get();
  if (!node) return;
  _plan_squares = 0;
  if (_plan.empty()) {
    node->set_mesh(nullptr);
    return;
  }
  MeshArrays arrays;
  const bool horizontal = _board.horizontal();
  for (size_t i = 0; i < _plan.size(); ++i) {
    // The last cell takes its own size and colour to mark where the plan ends.
    const bool last = i + 1 == _plan.size();
    const float half = static_cast<float>(last ? PLAN_END_HALF : PLAN_HALF);
    const glm::vec4 colour = last ? PLAN_END_COLOR : PLAN_COLOR;
    glm::vec3 c = to_float(
        F::world_point({static_cast<double>(_plan[i].lane), static_cast<double>(_plan[i].row)},
                       _board.render_origin(), horizontal));
    c.y = static_cast<float>(PLAN_Y);
    // Two triangles that share a diagonal, without an index list: a plan of 3 cells gives 18
    // vertices. Culling is off below, so their winding does not matter.
    const glm::vec3 corners[6] = {{c.x - half, c.y, c.z - half}, {c.x + half, c.y, c.z - half},
                                  {c.x + half, c.y, c.z + half}, {c.x - half, c.y, c.z - half},
                                  {c.x + half, c.y, c.z + half}, {c.x - half, c.y, c.z + half}};
    for (const glm::vec3& p : corners) {
      arrays.positions.push_back(p);
      arrays.normals.push_back({0.0f, 1.0f, 0.0f});
      arrays.colors.push_back(colour);
    }
    ++_plan_squares;
  }
  auto material = std::make_shared<StandardMaterial>();
  material->vertex_color = true;
  material->unshaded = true;
  material->transparency = Transparency::ALPHA;
  material->cull_mode = CullMode::DISABLED;
  material->render_priority = 10;
  material->casts_shadow = false;
  node->set_mesh(primitives::make_mesh(std::move(arrays), material, "EndlessPlan"));
}

bool EndlessBoardView::plan_visible() const {
  const MeshInstance3D* node = _plan_mesh.get();
  return node && node->visible() && node->mesh() != nullptr;
}

bool EndlessBoardView::grid_visible() const {
  const MeshInstance3D* node = _grid.get();
  return node && node->visible();
}

Node3D* EndlessBoardView::ground() const { return _ground.get(); }
Node3D* EndlessBoardView::slot_grid() const { return _grid.get(); }

// Casts a ray from the screen point onto the plane at GRID_Y and converts the hit to a cell. MISS
// covers points outside the viewport, rays that never reach the plane, cells off the strip and
// blocks the run does not hold.
EndlessCell EndlessBoardView::cell_at(const glm::vec2& point) const {
  const Camera3D* camera = _camera.get();
  if (_snap || !camera) return F::MISS;
  const glm::vec2 size(std::max(1.0f, _viewport.x), std::max(1.0f, _viewport.y));
  if (point.x < 0 || point.y < 0 || point.x > _viewport.x || point.y > _viewport.y) return F::MISS;
  const glm::vec3 origin = camera->project_ray_origin(point, size);
  const glm::vec3 normal = camera->project_ray_normal(point, size);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(normal.y) < 1e-6f) return F::MISS;
  // A ray that starts 10 above the plane with normal.y -0.5 meets it at distance 20. A negative
  // distance means the plane lies behind the ray.
  const double distance = (F::GRID_Y - origin.y) / normal.y;
  if (distance < 0) return F::MISS;
  const glm::dvec3 hit = glm::dvec3(origin) + glm::dvec3(normal) * distance;
  const EndlessCell cell = F::cell_at_world(hit, _board.render_origin(), _board.horizontal());
  if (cell.lane < 0 || cell.lane >= F::WIDTH || cell.row < 0) return F::MISS;
  // The row belongs to the whole run, so dividing by LENGTH gives its block: row LENGTH + 2 lies
  // in block 1. A held block counts even when its rows are not drawn yet.
  if (!_board.holds_block(floor_div(cell.row, F::LENGTH))) return F::MISS;
  return cell;
}

}  // namespace velmor
