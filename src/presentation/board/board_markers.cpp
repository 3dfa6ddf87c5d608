/*
 * Puts the playable layer of a level onto the board root held by the shared board state. Static
 * helpers work out cells, labels and badge sizes from the level record alone, and the build
 * methods turn those results into nodes. Each build method returns without effect when there is no
 * board root, so the root must exist and the state's level must be set before they run. What later
 * code has to find again, such as beacons, pickups, guide segments and the compass, is recorded in
 * the board state as it is placed. City kit models are used where the model cache supplies them,
 * with primitive shapes or a token scene in their place otherwise.
 */
#include "presentation/board/board_markers.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "domain/city_kit.h"
#include "domain/stop_letters.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/label_3d.h"
#include "presentation/board/board_assets.h"
#include "presentation/board/board_primitives.h"
#include "presentation/ui/velmor_ui.h"
#include "scenes/pickups/pickup_token.h"

namespace velmor {

namespace prim = primitives;
using board::node_name;
using P = BoardPrimitives;

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }
constexpr Color CREAM = Color::from_rgb24(0xFFFDF7);
constexpr Color OUTLINE = Color::from_rgb24(0x0E2A33);
constexpr float QUARTER_TURN = glm::half_pi<float>();

// The emission copies the base colour as passed in, so a caller that passes a faded colour has to
// set the emission again afterwards.
std::shared_ptr<StandardMaterial> glowing(const Color& c, float roughness, float energy) {
  auto m = board::material(c, roughness);
  m->emission = c;
  m->emission_energy = energy;
  return m;
}

// A missing key and a value that does not read as a cell both give nullopt, so callers fall back
// the same way in either case.
std::optional<GridCell> cell_at(const Json& record, std::string_view key) {
  auto it = record.find(key);
  return it == record.end() ? std::nullopt : board::cell(*it);
}

// The route's cells that read as cells, in order.
std::vector<GridCell> route_cells(const Json& level) {
  std::vector<GridCell> cells;
  for (const Json& v : json::get_array(level, "route")) {
    // An unreadable entry is dropped and its neighbours become adjacent: with cells 1, 2 and 3
    // where 2 is malformed, the route runs straight from 1 to 3.
    if (auto c = board::cell(v)) cells.push_back(*c);
  }
  return cells;
}

ui::Label3D* add_label(Node* parent, const std::string& name, const std::string& text,
                       int font_size, int outline, const Color& color, glm::vec3 at) {
  auto* label = parent->make_child<ui::Label3D>(name);
  // The text is shown exactly as given; stop letters and pickup marks are not run through
  // translation.
  label->set_auto_translate(false);
  label->set_text(text);
  label->set_font(VelmorUI::font_bold());
  label->set_font_size(font_size);
  label->set_pixel_size(0.011f);
  label->set_outline_size(outline);
  label->outline_modulate = OUTLINE;
  label->modulate = color;
  label->billboard = ui::BillboardMode::ENABLED;
  label->set_position(at);
  return label;
}

}  // namespace

// An explicit cell wins, then the route, then the middle of the last row. A level of 5 rows and 5
// columns with neither gives (4, 2), and goal_cell gives (0, 2) for it, so the two fall at
// opposite edges.
GridCell BoardMarkers::start_cell(const Json& level) {
  if (auto c = cell_at(level, "start")) return *c;
  std::vector<GridCell> route = route_cells(level);
  if (!route.empty()) return route.front();
  return {board::level_rows(level) - 1, board::level_cols(level) / 2};
}

GridCell BoardMarkers::goal_cell(const Json& level) {
  if (auto c = cell_at(level, "goal")) return *c;
  std::vector<GridCell> route = route_cells(level);
  if (!route.empty()) return route.back();
  return {0, board::level_cols(level) / 2};
}

// The goal's letter comes from the full length of the checkpoint array, including entries left
// out. With three entries of which the second is malformed, the stops ask for letters 0 and 2 and
// the goal for destination 3. A checkpoint may be an object with "at" or a bare cell.
std::vector<BoardMarkers::MarkerPlan> BoardMarkers::marker_plan(const Json& level) {
  std::vector<MarkerPlan> plan = {{start_cell(level), "A", "start"}};
  const Json& checkpoints = json::get_array(level, "checkpoints");
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const Json& entry = checkpoints[i];
    std::optional<GridCell> cell = entry.is_object() ? cell_at(entry, "at") : board::cell(entry);
    if (!cell) continue;  // a malformed entry is left out; the others keep their numbers
    plan.push_back({*cell, StopLetters::checkpoint(i), "checkpoint"});
  }
  plan.push_back({goal_cell(level), StopLetters::destination(checkpoints.size()), "goal"});
  return plan;
}

float BoardMarkers::badge_scale(const Json& level) {
  // The fitted view shrinks with the board's larger side; past eight cells the badges grow with
  // it, so the letters of the 13 x 13 finale still read at 1280 x 800.
  const int side = std::max(board::level_rows(level), board::level_cols(level));
  // A side of 8 or less gives 1.0, 13 gives 1.625, and from 14 on the factor stays at 1.7.
  return std::clamp(float(side) / 8.0f, 1.0f, 1.7f);
}

// The match is exact, and an unlisted kind counts as harmless. In build_pickups the answer decides
// only whether a pad is laid under the pickup.
bool BoardMarkers::is_hazard(std::string_view kind) {
  return kind == "trap" || kind == "score_penalty" || kind == "fuel_drain" ||
         kind == "time_penalty" || kind == "move_limit";
}

std::string BoardMarkers::endpoint_model_path(std::string_view kind) {
  return std::string(CityKit::PACK) + std::string(CityKit::marker_model(kind));
}

void BoardMarkers::build_markers() {
  for (const MarkerPlan& m : marker_plan(_state.level)) {
    // marker_plan produces just these three kinds, so whatever is neither start nor checkpoint is
    // the goal.
    const Color& c = m.kind == "start"        ? START_COLOR
                     : m.kind == "checkpoint" ? CHECKPOINT_COLOR
                                              : GOAL_COLOR;
    build_endpoint(m.cell, c, m.label, m.kind);
  }
}

// Builds one marker under its own root and registers it twice in the state: the root in
// endpoint_nodes and the parts to animate in endpoint_beacons. Both lists grow by one in the same
// call, so their order matches the order of the calls.
void BoardMarkers::build_endpoint(GridCell cell, const Color& color, const std::string& text,
                                  const std::string& kind) {
  Node3D* board = _state.board_root.get();
  if (!board) return;
  auto* root = board->make_child<Node3D>("Marker" + text);
  root->set_position(_state.world(cell));
  // The markers pulse every frame.
  root->set_motion_hint(MotionHint::MOVING);
  bool has_model = false;
  NodeRef<Node3D> facing_model;
  if (auto model = _models.instantiate_model(endpoint_model_path(kind), "CityMarker")) {
    model->set_position({0.0f, float(board::MARKER_MODEL_Y), 0.0f});
    Node3D* placed = root->add_child(std::move(model));
    // Only the goal's model is remembered as facing_model; for other kinds, or when no model was
    // supplied, the reference stays empty and readers of the beacon must allow for that.
    if (kind == "goal") facing_model = placed;
    has_model = true;
  }
  // This one material is shared by the pad and the badge disc and is also kept in the beacon, so a
  // change made through the beacon shows on both. It is needed even when a model hides the pad.
  auto pad_mat = glowing(color, 0.35f, 0.25f);
  auto* pad = P::mesh_cylinder(root, {0.0f, float(board::MARKER_PAD_Y), 0.0f}, 0.44f, 0.06f,
                               pad_mat, "MarkerPad");
  auto* ring =
      root->make_child<MeshInstance3D>("MarkerRing", prim::make_mesh(prim::torus(0.44f, 0.52f)));
  ring->material_override = glowing(CREAM, 0.28f, 0.35f);
  ring->set_position({0.0f, float(board::MARKER_RING_Y), 0.0f});
  pad->cast_shadow = ring->cast_shadow = false;
  pad->set_visible(!has_model);
  ring->set_visible(!has_model);

  NodeRef<Node3D> beam;
  if (kind != "start") {
    auto beam_mat =
        glowing(color.with_alpha(_state.current_theme == "city" ? 0.12f : 0.24f), 0.25f, 0.55f);
    // The material was made from the faded colour, so the emission is put back to the marker's own
    // colour.
    beam_mat->emission = color;
    beam_mat->transparency = Transparency::ALPHA;
    beam_mat->casts_shadow = false;
    auto* b = P::mesh_cylinder(root, {0.0f, 1.55f, 0.0f}, 0.16f, 2.2f, beam_mat, "MarkerBeam");
    b->cast_shadow = false;
    beam = b;
  }
  if (kind == "goal" && !has_model) {
    auto post = board::material(CREAM, 0.35f);
    for (float x : {-0.52f, 0.52f}) {
      P::mesh_cylinder(root, {x, 0.92f, 0.0f}, 0.055f, 1.05f, post, "GoalPost")->cast_shadow =
          false;
    }
    for (int k = 0; k < 4; ++k) {
      // The centres lie at x = -0.36, -0.12, 0.12 and 0.36, one piece width of 0.24 apart, so the
      // four pieces join into one banner between the posts, alternating dark and cream.
      auto* flag = P::mesh_box(root, {-0.36f + 0.24f * float(k), 1.44f, 0.0f}, {0.24f, 0.16f, 0.1f},
                               board::material(k % 2 == 0 ? rgb(0x233136) : CREAM, 0.35f),
                               node_name("GoalBanner_%d", k));
      flag->cast_shadow = false;
    }
  }
  const float badge_y = float(kind == "start" ? board::START_BADGE_Y : board::BADGE_Y);
  auto* disc = root->make_child<MeshInstance3D>(
      "BadgeDisc", prim::make_mesh(prim::cylinder(0.28f, 0.28f, 0.08f, 20)));
  disc->material_override = pad_mat;
  disc->set_position({0.0f, badge_y, 0.0f});
  // A quarter turn about x stands the disc upright, so that its round face, not its rim, looks
  // along z.
  disc->set_rotation({QUARTER_TURN, 0.0f, 0.0f});
  const float badge = badge_scale(_state.level);
  disc->set_scale(glm::vec3(badge));
  disc->cast_shadow = false;
  auto* label = add_label(root, "BadgeLabel", text, 54, 10, CREAM, {0.0f, badge_y, 0.0f});
  // The label grows through its pixel size by the same factor as the disc, which keeps the letter
  // in proportion: at a factor of 1.625 the size goes from 0.011 to about 0.0179.
  label->set_pixel_size(label->pixel_size() * badge);
  // The letter sits at the centre of the disc, so with depth testing the disc itself would cover
  // it.
  label->no_depth_test = true;

  _state.endpoint_nodes.push_back(root);
  EndpointBeacon beacon;
  beacon.root = root;
  beacon.cell = cell;
  beacon.kind = kind;
  beacon.label = text;
  beacon.pad_mat = pad_mat;
  beacon.beam = beam;
  beacon.base_color = color;
  beacon.badge_disc = disc;
  beacon.facing_model = facing_model;
  _state.endpoint_beacons.push_back(std::move(beacon));
}

// Draws each step between neighbouring route cells as four dashes and an arrowhead, grouped under
// one guide node per step. The guide keeps its default position, so the segments inside it are
// given in board coordinates.
void BoardMarkers::build_route() {
  Node3D* board = _state.board_root.get();
  if (!board) return;
  const std::vector<GridCell> route = route_cells(_state.level);
  const float y = float(board::ROUTE_GUIDE_Y);
  // Written as i + 1 < size because size() - 1 would wrap around on an empty route.
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    glm::vec3 start = _state.world(route[i]), end = _state.world(route[i + 1]);
    // Both ends are put at one height, which keeps the direction level and makes the side vector
    // below a unit vector at right angles to it.
    start.y = end.y = y;
    const glm::vec3 delta = end - start;
    const float length = glm::length(delta);
    // Two equal cells in a row give a zero length, and dividing by it would produce invalid
    // directions.
    if (length <= 0.0f) continue;
    const glm::vec3 dir = delta / length;
    const glm::vec3 side(dir.z, 0.0f, -dir.x);
    auto* guide = board->make_child<Node3D>("SuggestedRouteGuide");
    _state.route_nodes.push_back(guide);
    for (int k = 0; k < 4; ++k) {
      // The dashes start at 1/8, 3/8, 5/8 and 7/8 of the step, so their spacing follows its length
      // while each dash stays 0.19 long.
      const glm::vec3 from = start + dir * (length * (float(k) + 0.5f) / 4.0f);
      P::add_segment(guide, from, from + dir * 0.19f, 0.085f, _state.materials.route, "RoutePulse");
    }
    // The arrow stops 0.2 short of the cell centre. For a step along x from 0 to 1 the tip is at x
    // = 0.8 and the two strokes start at x = 0.62, with z = -0.13 for the left and 0.13 for the
    // right.
    const glm::vec3 tip = end - dir * 0.2f;
    P::add_segment(guide, tip - dir * 0.18f + side * 0.13f, tip, 0.075f, _state.materials.teal,
                   "RouteArrowLeft");
    P::add_segment(guide, tip - dir * 0.18f - side * 0.13f, tip, 0.075f, _state.materials.teal,
                   "RouteArrowRight");
  }
}

void BoardMarkers::build_branches() {
  Node3D* board = _state.board_root.get();
  if (!board) return;
  const float y = float(board::BRANCH_GUIDE_Y);
  for (const Json& branch : json::get_array(_state.level, "branches")) {
    if (!branch.is_object()) continue;
    std::vector<GridCell> path;
    for (const Json& v : json::get_array(branch, "path")) {
      if (auto c = board::cell(v)) path.push_back(*c);
    }
    // A path with fewer than two readable cells draws nothing.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      glm::vec3 a = _state.world(path[i]), b = _state.world(path[i + 1]);
      a.y = b.y = y;
      auto* seg = P::add_segment(board, a, b, 0.09f, _state.materials.branch, "OptionalBranch");
      _state.branch_nodes.push_back(seg);
    }
  }
}

void BoardMarkers::build_pickups() {
  Node3D* board = _state.board_root.get();
  if (!board) return;
  const Json& pickups = json::get_array(_state.level, "pickups");
  for (size_t n = 0; n < pickups.size(); ++n) {
    const Json& entry = pickups[n];
    if (!entry.is_object()) continue;
    std::optional<GridCell> cell = cell_at(entry, "at");
    if (!cell) continue;
    // The index is the entry's place in the level's array, so a skipped entry leaves its number
    // unused and the numbers of the others do not shift.
    const int i = int(n);
    std::string kind = json::get_text(entry, "kind", "coins");
    // The default above covers a missing kind; this covers one that is present but empty.
    if (kind.empty()) kind = "coins";
    const std::string_view model = CityKit::item_model(kind);
    const std::string name = node_name("Pickup_%d_%s", i, board::name_part(kind).c_str());
    std::unique_ptr<Node3D> node;
    if (!model.empty()) {
      node = _models.instantiate_model(std::string(CityKit::PACK) + std::string(model), name);
    }
    // Reached both when the kind has no model and when the cache returned none. The cast is
    // unchecked: the root node of PICKUP_SCENE has to be a VelmorPickupToken.
    if (!node) {
      node = board::instantiate_piece(board::PICKUP_SCENE);
      node->set_name(name);
      static_cast<VelmorPickupToken*>(node.get())
          ->configure(kind, json::get_real(entry, "value", 0.0));
    }
    const glm::vec3 center = _state.world(*cell);
    const float lift = float(model.empty() ? board::PICKUP_TOKEN_Y : board::PICKUP_MODEL_Y);
    const glm::vec3 at = center + glm::vec3(0.0f, lift, 0.0f);
    node->set_position(at);
    // Pickups float and turn every frame.
    node->set_motion_hint(MotionHint::MOVING);
    // Ownership passes to the board here and node is empty afterwards, so everything below works
    // through placed.
    Node3D* placed = board->add_child(std::move(node));
    _state.pickup_nodes[i] = placed;
    // The resting position is stored beside the node because the node itself moves every frame.
    _state.pickup_origins[i] = at;

    if (is_hazard(kind)) {
      auto pad_mat = board::material(Color(0.9f, 0.28f, 0.3f, 0.5f), 0.7f);
      pad_mat->casts_shadow = false;
      // The pad hangs on the board rather than on the pickup, so it stays flat on its cell while
      // the pickup floats and turns. The light, halos and mark below are children of the pickup
      // and move with it.
      auto* pad = P::mesh_box(board, center + glm::vec3(0.0f, float(board::HAZARD_PAD_Y), 0.0f),
                              {0.95f, 0.02f, 0.95f}, pad_mat, node_name("HazardPad_%d", i));
      pad->set_rotation({0.0f, glm::quarter_pi<float>(), 0.0f});
      pad->cast_shadow = false;
    }

    const Color color = board::pickup_color(kind);
    auto* glow = placed->make_child<OmniLight3D>(node_name("PickupGlow_%d", i));
    glow->set_position({0.0f, 0.34f, 0.0f});
    glow->color = color;
    glow->energy = 0.22f;
    glow->range = 1.45f;
    glow->shadow_enabled = false;
    auto halo_mat = glowing(color, 0.28f, 0.48f);
    auto* halo = placed->make_child<MeshInstance3D>(node_name("PickupHalo_%d", i),
                                                    prim::make_mesh(prim::torus(0.27f, 0.34f)));
    halo->material_override = halo_mat;
    halo->set_position({0.0f, -0.07f, 0.0f});
    halo->set_scale({1.0f, 1.0f, 1.15f});
    halo->cast_shadow = false;
    // A faint copy of the ring drawn over the scenery: a pickup behind a building still shows
    // its place, not only its mark. Seen in the open it lies on its own ring.
    auto through = StandardMaterial::make(color.with_alpha(0.55f));
    through->unshaded = true;
    through->no_depth_test = true;
    through->transparency = Transparency::ALPHA;
    through->casts_shadow = false;
    through->render_priority = 1;
    auto* ghost = placed->make_child<MeshInstance3D>(node_name("PickupHaloThrough_%d", i),
                                                     prim::make_mesh(prim::torus(0.27f, 0.34f)));
    ghost->material_override = through;
    // Mesh, offset and scale repeat those of the halo; change them together or the two rings come
    // apart in the open.
    ghost->set_position({0.0f, -0.07f, 0.0f});
    ghost->set_scale({1.0f, 1.0f, 1.15f});
    ghost->cast_shadow = false;
    // The mark reads through the scenery, so a pickup behind a tall building still shows where
    // it is and what it is.
    add_label(placed, node_name("PickupMark_%d", i), board::pickup_mark(kind), 28, 8,
              color.lightened(0.32f), {0.0f, 0.62f, 0.0f})
        ->no_depth_test = true;
  }
}

// The arrow is a lone cone set 0.78 forward of its parent's origin, so turning the parent swings
// the tip around that origin. The parent is left unplaced here and handed over through the state.
void BoardMarkers::build_target_compass() {
  Node3D* board = _state.board_root.get();
  if (!board) return;
  auto* compass = board->make_child<Node3D>("TargetCompassArrow");
  compass->set_motion_hint(MotionHint::MOVING);
  auto* tip = P::mesh_cone(compass, {0.0f, 0.38f, -0.78f}, 0.15f, 0.28f,
                           glowing(rgb(0x22E0D0), 0.25f, 0.72f), "CompassTip");
  // Tip toward -z.
  tip->set_rotation({-QUARTER_TURN, 0.0f, 0.0f});
  tip->cast_shadow = false;
  _state.target_compass_arrow = compass;
}

}  // namespace velmor
