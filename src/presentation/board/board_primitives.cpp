/*
 * Builds small board parts as child nodes of a given parent or of the board root, and works out
 * where and which way a vehicle stands on its lane. The box, cylinder, cone and grid builders
 * share one helper that makes a mesh, sets its material and places it. Segments and pickup bursts
 * reuse meshes instead: one unit box for the segments, and one sphere per packed colour for the
 * bursts. The lane functions map the plane's y axis to the world's z axis.
 */
#include "presentation/board/board_primitives.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "domain/game_session.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/primitive_meshes.h"

namespace velmor {

namespace prim = primitives;

namespace {

// Clamps and rounds the channels to bytes, red highest: (1, 0.5, 0, 1) gives 0xFF8000FF. Colours
// that round to the same bytes share one burst mesh.
uint32_t pack(const Color& c) {
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

MeshInstance3D* add_mesh(Node* parent, MeshArrays shape, std::shared_ptr<Material> material,
                         const std::string& name, glm::vec3 at) {
  auto* node = parent->make_child<MeshInstance3D>(name, prim::make_mesh(std::move(shape)));
  node->material_override = std::move(material);
  node->set_position(at);
  return node;
}

std::string numbered(const char* prefix, int n) {
  char text[48];
  // snprintf cuts a name that does not fit, so the buffer cannot overflow; "GridRow" with 3 gives
  // "GridRow_3".
  std::snprintf(text, sizeof text, "%s_%d", prefix, n);
  return text;
}

}  // namespace

void BoardPrimitives::spawn_pickup_burst(glm::vec3 at, const Color& color, Node* effect_parent) {
  Node* parent = effect_parent;
  if (!parent) parent = _state.board_root.get();
  if (!parent) return;
  // A reference into the map: a new colour starts as a null entry, and the assignment below fills
  // it for later bursts.
  std::shared_ptr<Mesh>& mesh = _burst_meshes[pack(color)];
  if (!mesh) {
    auto m = StandardMaterial::make(color.lightened(0.2f));
    m->emission = color;
    m->emission_energy = 0.28f;
    mesh = prim::make_mesh(prim::sphere(0.08f, 0.16f, 6, 3), m);
  }
  auto* burst = parent->make_child<CpuParticles3D>("PickupBurst");
  burst->set_position(at + glm::vec3(0.0f, 0.45f, 0.0f));
  burst->mesh = mesh;
  // The web presentation gets 4 particles instead of 26.
  burst->amount = _state.web_presentation ? WEB_BURST_PARTICLES : BURST_PARTICLES;
  burst->lifetime = 0.62f;
  burst->one_shot = true;
  burst->explosiveness = 0.92f;
  burst->direction = {0.0f, 1.0f, 0.0f};
  burst->spread_degrees = 180.0f;
  burst->initial_velocity_min = 1.0f;
  burst->initial_velocity_max = 2.8f;
  burst->gravity = {0.0f, -1.8f, 0.0f};
  burst->scale_min = 0.035f;
  burst->scale_max = 0.085f;
  burst->color = burst->color_end = color.lightened(0.25f);
  // Connected before the restart, so the end of the burst finds its handler. The node is queued
  // for freeing rather than deleted at once, as it is still emitting the signal at that moment.
  burst->finished.connect_forever([burst] { burst->queue_free(); });
  burst->restart();
}

Node3D* BoardPrimitives::build_grid_overlay(int rows, int cols) {
  Node3D* root = _state.board_root.get();
  if (!root) return nullptr;
  auto* grid = root->make_child<Node3D>("PlanningGrid");
  grid->hide();
  auto line = StandardMaterial::make(Color::from_rgb24(0xC2F0E2));
  line->roughness = 0.82f;
  line->unshaded = true;
  line->casts_shadow = false;
  const float extent_x = float(cols * board::TILE_CENTER_SPACING);
  const float extent_z = float(rows * board::TILE_CENTER_SPACING);
  const float y = float(board::PLANNING_GRID_Y);
  // Borders number one more than cells, hence the <=. With 3 columns and a spacing of 2 the extent
  // is 6 and the strips stand at x -3, -1, 1 and 3. The step of 2 written here has to equal
  // TILE_CENTER_SPACING, or the last strip misses the far edge.
  for (int c = 0; c <= cols; ++c) {
    auto* n = add_mesh(grid, prim::box({0.036f, 0.006f, extent_z}), line, numbered("GridColumn", c),
                       {-extent_x / 2 + 2.0f * c, y, 0.0f});
    n->cast_shadow = false;
  }
  // The same for rows, with strips along x stepping through z.
  for (int r = 0; r <= rows; ++r) {
    auto* n = add_mesh(grid, prim::box({extent_x, 0.006f, 0.036f}), line, numbered("GridRow", r),
                       {0.0f, y, -extent_z / 2 + 2.0f * r});
    n->cast_shadow = false;
  }
  _state.planning_grid = grid;
  return grid;
}

MeshInstance3D* BoardPrimitives::add_segment(Node* parent, glm::vec3 start, glm::vec3 finish,
                                             float width, std::shared_ptr<Material> material,
                                             const std::string& node_name) {
  // Every segment scales one shared flat box, so a board's guides draw as a few instanced calls.
  static const std::shared_ptr<Mesh> unit = prim::make_mesh(prim::box({1.0f, 0.035f, 1.0f}));
  // The box's z side is stretched to the length and turned onto the line. From (0, 0, 0) to (3, 0,
  // 4) the centre is (1.5, 0, 2), the yaw atan2(3, 4), about 37 degrees, and the length 5. Only
  // yaw is set, so points at different heights give a level strip at their mean height; equal
  // points give a strip of zero length.
  glm::vec3 d = finish - start;
  auto* n = parent->make_child<MeshInstance3D>(node_name, unit);
  n->material_override = std::move(material);
  n->set_position((start + finish) * 0.5f);
  n->set_rotation({0.0f, std::atan2(d.x, d.z), 0.0f});
  n->set_scale({width, 1.0f, glm::length(d)});
  return n;
}

MeshInstance3D* BoardPrimitives::mesh_box(Node* parent, glm::vec3 at, glm::vec3 size,
                                          std::shared_ptr<Material> material,
                                          const std::string& node_name) {
  return add_mesh(parent, prim::box(size), std::move(material), node_name, at);
}

MeshInstance3D* BoardPrimitives::mesh_cylinder(Node* parent, glm::vec3 at, float radius,
                                               float height, std::shared_ptr<Material> material,
                                               const std::string& node_name) {
  return add_mesh(parent, prim::cylinder(radius, radius, height, 10), std::move(material),
                  node_name, at);
}

MeshInstance3D* BoardPrimitives::mesh_cone(Node* parent, glm::vec3 at, float radius, float height,
                                           std::shared_ptr<Material> material,
                                           const std::string& node_name) {
  // A cylinder with a radius of zero at one end is a cone.
  return add_mesh(parent, prim::cylinder(0.0f, radius, height, 8), std::move(material), node_name,
                  at);
}

glm::vec3 BoardPrimitives::lane_offset(GridCell cell_direction) {
  PlaneVector o = TrafficLanes::offset(cell_direction);
  return {float(o.x), 0.0f, float(o.y)};
}

glm::vec3 BoardPrimitives::road_pose_position(const LanePose& pose) const {
  // The pose is measured from the centre of cell (0, 0), so the result moves with that cell's
  // world position.
  return _state.world({0, 0}) +
         glm::vec3(float(pose.x), float(board::VEHICLE_RIDE_Y), float(pose.y));
}

GridCell BoardPrimitives::player_lane_heading(GridCell heading, const Json& route,
                                              int route_cursor) {
  if (!heading.is_zero()) return heading;
  // A route that is not an array counts as empty and leads to the zero heading at the end.
  const int n = route.is_array() ? int(route.size()) : 0;
  const int i = route_cursor;
  // A route entry that cannot be read as a cell becomes (0, 0); the range tests below keep k
  // inside the route.
  auto at = [&](int k) { return board::cell(route[size_t(k)]).value_or(GridCell{}); };
  // In a route of 4 cells, cursor 1 gives cell 2 minus cell 1. Cursor 3 has no next cell, so the
  // line below gives cell 3 minus cell 2. A single-cell route has no step and gives zero.
  if (i >= 0 && i + 1 < n) return at(i + 1) - at(i);
  if (i > 0 && i < n) return at(i) - at(i - 1);
  return {};
}

GridCell BoardPrimitives::player_lane_heading(const VelmorSession& session) {
  return player_lane_heading(session.heading(), json::get_array(session.level(), "route"),
                             session.route_cursor());
}

}  // namespace velmor
