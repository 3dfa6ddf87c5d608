/*
 * Assembles the board for the level held in the view's state, either in one call or as a coroutine
 * spread over frames. Both ways run the same order: claim prewarmed models, lay the ground, index
 * walls, build cells, add markers, routes, pickups and traffic, merge static meshes, then add the
 * van and compass. begin_board fills the wall sets that build_cell reads, so it has to come first.
 * Prewarming is a separate step ahead of a build, tied to it by a key computed from the level.
 */
#include "presentation/board/board_level_build.h"

#include <algorithm>
#include <chrono>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/board/board_occluders.h"
#include "presentation/board/board_static_batch.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/board/web_visual_profile.h"
#include "scenes/kit_materials.h"

namespace velmor {

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }
Color hex_or(std::string_view text, Color fallback) {
  return Color::from_hex(text).value_or(fallback);
}
// substr shortens itself to the text's length, so a text shorter than the prefix compares unequal
// and needs no length check.
bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The display base's colours: the floor's own warm paper, the biome's, replaced on the city at
// night.
struct BaseColors {
  Color paper = rgb(0xE7DDC4), edge = rgb(0xB9A98A), shadow = rgb(0x344656);
  Color trim = rgb(0xD5BD93), base = rgb(0x766957);
};

}  // namespace

BoardLevelBuild::BoardLevelBuild(VelmorBoardView& view)
    : _view(view), _clock(&BoardLevelBuild::steady_microseconds) {}

// A steady clock never goes back, so a slice's elapsed time cannot turn negative when the system
// time is changed.
int64_t BoardLevelBuild::steady_microseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- prewarm

std::vector<std::string> BoardLevelBuild::prewarm_level_paths(const Json& level) {
  // The order of candidates is their priority, because the list is cut at a limit below: the van
  // and the endpoints come first.
  std::vector<std::string> candidates = {BoardVehicles::vehicle_model_path("van"),
                                         BoardMarkers::endpoint_model_path("start"),
                                         BoardMarkers::endpoint_model_path("goal")};
  if (!json::get_array(level, "checkpoints").empty()) {
    candidates.push_back(BoardMarkers::endpoint_model_path("checkpoint"));
  }
  const Json& types = json::get_array(level, "traffic_types");
  const size_t traffic = json::get_array(level, "traffic").size();
  for (size_t i = 0; i < traffic; ++i) {
    // Types pair with traffic entries by index. A missing or non-text type becomes empty, and a
    // type without a kit model then counts as a car.
    std::string type = i < types.size() && types[i].is_string() ? types[i].get<std::string>() : "";
    if (CityKit::vehicle_model(type).empty()) type = "car";
    candidates.push_back(BoardVehicles::vehicle_model_path(type));
  }
  for (const Json& pickup : json::get_array(level, "pickups")) {
    // Both an absent kind and an empty one end up as coins; the default here covers only the first
    // case, the next line the second.
    std::string kind = json::get_text(pickup, "kind", "coins");
    if (std::string_view model = CityKit::item_model(kind.empty() ? "coins" : kind);
        !model.empty()) {
      candidates.push_back(std::string(CityKit::PACK) + std::string(model));
    }
  }
  const Json& walls = json::get_array(level, "walls");
  for (const Json& entry : json::get_array(level, "wall_styles")) {
    if (!entry.is_object()) continue;
    auto at = entry.find("at");
    std::optional<GridCell> cell = at == entry.end() ? std::nullopt : board::cell(*at);
    // A style counts only when its anchor is also listed as a wall; entries with a missing or
    // malformed anchor are dropped as well.
    if (!cell || !board::has_cell(walls, *cell)) continue;
    const std::string style = json::get_text(entry, "style");
    // Prefixed styles are resolved to a full path, others are looked up as special obstacles and
    // need the pack prefix added. A style that neither finds adds nothing.
    if (starts_with(style, CityKit::STYLE_PREFIX)) {
      if (auto path = CityKit::resolve_city_style(style)) candidates.push_back(*path);
    } else if (std::string_view model = CityKit::special_obstacle_model(style); !model.empty()) {
      candidates.push_back(std::string(CityKit::PACK) + std::string(model));
    }
  }
  std::vector<std::string> paths;
  for (const std::string& p : candidates) {
    // Keeps pack models only, each once at its first place: four cars ask for one path.
    if (!starts_with(p, CityKit::PACK)) continue;
    if (std::find(paths.begin(), paths.end(), p) != paths.end()) continue;
    paths.push_back(p);
    // Tested right after the push, so the list stops at exactly the limit.
    if (int(paths.size()) == BOARD_PREWARM_MODEL_LIMIT) break;
  }
  return paths;
}

// The key joins id, rows, cols and the path list. Defaults are filled in, so a level without rows
// has the same key as one that says 5. The request and the later build must both make their key
// here, or the prewarmed models would not be matched.
Json BoardLevelBuild::prewarm_level_key(const Json& level, const std::vector<std::string>& paths) {
  auto value_or = [&](const char* key, Json fallback) {
    auto it = level.find(key);
    return it == level.end() ? fallback : *it;
  };
  return Json::array({value_or("id", ""), value_or("rows", 5), value_or("cols", 5), paths});
}

// The level is taken by value, so the coroutine owns its copy across suspension. An empty or
// non-object level cancels the current prewarm instead.
Task<void> BoardLevelBuild::request_level_prewarm(Json level) {
  if (!level.is_object() || level.empty()) {
    _view.models().cancel_level_prewarm();
    co_return;
  }
  std::vector<std::string> paths = prewarm_level_paths(level);
  // The key copies the paths, so it is made before they are moved away in the next statement.
  Json key = prewarm_level_key(level, paths);
  co_await _view.models().prewarm_models(std::move(key), std::move(paths));
}

// ---- ground and display base

glm::vec3 BoardLevelBuild::board_size() const {
  const BoardState& s = _view.state();
  const int rows = board::level_rows(s.level), cols = board::level_cols(s.level);
  // The span between the first and last cell centres plus one whole tile: 5 columns give 4
  // spacings plus tile_width.
  return {float((cols - 1) * board::TILE_CENTER_SPACING + s.tile_width),
          float(board::GROUND_THICKNESS),
          float((rows - 1) * board::TILE_CENTER_SPACING + s.tile_depth)};
}

void BoardLevelBuild::build_ground(glm::vec3 size) {
  BoardState& s = _view.state();
  Node3D* root = s.board_root.get();
  if (!root) return;
  const BiomeProfiles::Palette* biome = BiomeProfiles::palette(s.current_biome);
  Color ground = _view.stage().theme_colors().ground;
  // The biome's colour replaces the theme's; a colour text that does not parse leaves the theme's
  // in place.
  if (biome) ground = hex_or(biome->ground, ground);
  std::shared_ptr<Material> material;
  if (s.current_theme == "city") {
    // Cut stone under the city, biome or not.
    auto stone = board::material(rgb(0x9A8B71), 0.96f);
    stone->unshaded = true;
    material = stone;
  } else {
    material = board::grass_surface(ground);
  }
  glm::vec3 at(0.0f, float(board::GROUND_Y), 0.0f);
  // A biome changes thickness and height together, from 0.42 at -0.27 to 0.75 at -0.11. The size
  // parameter is a copy, so the caller's value, used next for the display base, keeps the plain
  // thickness.
  if (biome) {
    size.y = float(board::BIOME_GROUND_THICKNESS);
    at.y = float(board::BIOME_GROUND_Y);
  }
  auto* node = BoardPrimitives::mesh_box(root, at, size, material, "DioramaGround");
  node->cast_shadow = false;
}

void BoardLevelBuild::build_city_display_base(glm::vec3 size) {
  BoardState& s = _view.state();
  Node3D* root = s.board_root.get();
  if (!root) return;
  BaseColors colors;
  if (const BiomeProfiles::Palette* biome = BiomeProfiles::palette(s.current_biome)) {
    colors.paper = hex_or(biome->paper, colors.paper);
    colors.edge = hex_or(biome->edge, colors.edge);
    colors.trim = hex_or(biome->trim, colors.trim);
    colors.base = hex_or(biome->base, colors.base);
  }
  // Applied after the biome, so night colours win over all of the biome's.
  if (_view.stage().is_night_lit()) {
    colors.paper = rgb(0x62738B);
    colors.edge = rgb(0x29394F);
    colors.shadow = rgb(0x1D263B);
    colors.trim = rgb(0x9A91A3);
    colors.base = rgb(0x534F68);
  }
  auto* trim = BoardPrimitives::mesh_box(root, {0.0f, float(board::STONE_TRIM_Y), 0.0f},
                                         {size.x + 0.22f, 0.09f, size.z + 0.22f},
                                         board::material(colors.trim, 0.87f), "CityStoneTrim");
  auto* plinth = BoardPrimitives::mesh_box(
      root, {0.0f, float(board::PLINTH_Y), 0.0f}, {size.x + 0.15f, 0.19f, size.z + 0.15f},
      board::material(colors.base, 0.92f), "CityDioramaPlinth");
  trim->cast_shadow = plinth->cast_shadow = false;
  auto floor = KitMaterials::make_shader_material(KitMaterials::CITY_FLOOR_SHADER);
  // Without the floor shader the trim and plinth already built remain, and only the floor plane is
  // left out.
  if (!floor) return;
  floor->set_param("board_half", glm::vec2(size.x * 0.5f, size.z * 0.5f));
  floor->set_param("paper_center", colors.paper);
  floor->set_param("paper_edge", colors.edge);
  floor->set_param("shadow_color", colors.shadow);
  // The floor is a square sized by the longer side, so it reaches well past the board: a 10 by 8
  // board gets 10 * 7 + 80 = 150.
  const float side = std::max(size.x, size.z) * 7.0f + 80.0f;
  auto* plane = root->make_child<MeshInstance3D>(
      "CityDioramaFloor", primitives::make_mesh(primitives::plane({side, side})));
  plane->material_override = floor;
  plane->set_position({0.0f, float(board::DIORAMA_FLOOR_Y), 0.0f});
  plane->cast_shadow = false;
}

// ---- the build

void BoardLevelBuild::take_prewarmed_models() {
  BoardModelCache& models = _view.models();
  // A null key means there is no prewarm to claim, which also spares gathering the paths again.
  if (models.prewarm_key().is_null()) return;
  const Json& level = _view.state().level;
  // The key is computed again from the level about to be built, so models prewarmed under another
  // key are not asked for.
  models.take_prewarmed_models(prewarm_level_key(level, prewarm_level_paths(level)));
}

void BoardLevelBuild::begin_board() {
  BoardState& s = _view.state();
  const glm::vec3 size = board_size();
  build_ground(size);
  if (s.current_theme == "city" || !s.current_biome.empty()) build_city_display_base(size);
  _multi_cells = BoardWalls::index_multi_cell(s.level);
  // Cleared first, or walls of a previous level would stay in the set. It must be complete before
  // the first cell, since road tiles receive the whole set and not just their own cell.
  _walls.clear();
  for (const Json& v : json::get_array(s.level, "walls")) {
    if (auto c = board::cell(v)) _walls.insert(*c);
  }
}

void BoardLevelBuild::build_cell(GridCell cell) {
  BoardState& s = _view.state();
  // A wall entry may cover several cells but is built once, at its anchor. If it covers (1,1) and
  // (1,2) and is anchored at (1,1), the second cell returns here with neither road nor wall.
  if (auto it = _multi_cells.find(cell); it != _multi_cells.end()) {
    const Json& entry = json::get_array(s.level, "wall_styles")[size_t(it->second)];
    auto at = entry.find("at");
    if (at != entry.end() && board::cell(*at) == cell) _view.walls().build_multi_slot_wall(entry);
    return;
  }
  const glm::vec3 center = s.world(cell);
  if (!_walls.contains(cell)) {
    _view.streets().build_road_tile(cell, center, _walls);
  } else {
    _view.walls().build_wall(cell, center, board::wall_style(s.level, cell));
  }
}

// Returns whether the caller should run the static merge. Where roads are batched for the web,
// that replaces both the ambient traffic and the merge. True also guarantees a board root, which
// the callers then dereference.
bool BoardLevelBuild::build_street_life() {
  Node3D* root = _view.state().board_root.get();
  if (root && WebVisualProfile::should_batch_roads(_view.web_page())) {
    WebVisualProfile::batch_static_roads(*root);
    return false;
  }
  _view.streets().build_ambient_traffic();
  return root != nullptr;
}

std::set<const Node*> BoardLevelBuild::kept_apart() {
  // What the game shows and hides later stays out of the merged meshes.
  BoardState& s = _view.state();
  // References whose nodes are gone put a null into the set, which matches no real node.
  std::set<const Node*> apart = {s.planning_grid.get()};
  using Nodes = std::vector<NodeRef<Node3D>>;
  const Nodes* lists[] = {&s.route_nodes, &s.branch_nodes, &_view.traffic().circuits()};
  for (const Nodes* list : lists) {
    for (const NodeRef<Node3D>& n : *list) apart.insert(n.get());
  }
  // The scenery the chase view cuts away from in front of the van.
  if (Node3D* root = s.board_root.get()) {
    // Only direct children of the root are tested, by name.
    for (size_t i = 0; i < root->child_count(); ++i)
      if (BoardOccluders::is_scenery(root->child(i)->name())) apart.insert(root->child(i));
  }
  return apart;
}

void BoardLevelBuild::build_van_and_compass() {
  BoardState& s = _view.state();
  // When no van is built, the player reference is left as it was.
  if (Node3D* van =
          _view.vehicles().build_vehicle(board::HERO_VAN_COLOR, "PlayerVan", "van", true)) {
    van->set_position(s.world(BoardMarkers::start_cell(s.level)) +
                      glm::vec3(0.0f, float(board::VEHICLE_RIDE_Y), 0.0f));
    s.player = van;
  }
  _view.markers().build_target_compass();
}

// Builds everything without yielding. The merge follows the markers, routes and traffic because
// kept_apart reads their node lists, and precedes the van and compass so that these stay separate,
// movable nodes. A change of order here belongs in build_board_incremental too.
bool BoardLevelBuild::build_board_now() {
  BoardState& s = _view.state();
  take_prewarmed_models();
  begin_board();
  const int rows = board::level_rows(s.level), cols = board::level_cols(s.level);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) build_cell({r, c});
  }
  _view.primitives().build_grid_overlay(rows, cols);
  _view.markers().build_markers();
  _view.walls().build_landmarks();
  _view.markers().build_route();
  _view.markers().build_branches();
  _view.markers().build_pickups();
  _view.traffic().build_traffic();
  // Everything that stands still draws in a few merged meshes.
  if (build_street_life()) BoardStaticBatch::merge(*s.board_root.get(), kept_apart());
  build_van_and_compass();
  return true;
}

Task<bool> BoardLevelBuild::wait_frame(int generation) {
  // The routine may outlive the board view: nothing is touched after the wait unless it lives.
  const std::weak_ptr<void> life = _view.life_token();
  co_await next_frame();
  // This test must come before any use of the view, because the object itself may be gone after
  // the wait. Only then is the generation compared; false means that this build is no longer the
  // current one.
  if (life.expired()) co_return false;
  co_return _view.lifecycle().is_current_level_build(generation);
}

// Returns true only for a finished build. After each wait a false result ends the routine at once,
// without touching the state again, and leaves the board as far as it got.
Task<bool> BoardLevelBuild::build_board_incremental(int generation) {
  BoardState& s = _view.state();
  take_prewarmed_models();
  // Started before begin_board, so the ground and wall indexing count towards the first slice.
  int64_t slice_start = _clock();
  begin_board();
  const int rows = board::level_rows(s.level), cols = board::level_cols(s.level);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // One cell is the unit of work: the budget is tested between cells only.
      if (_clock() - slice_start >= BOARD_BUILD_BUDGET_USEC) {
        if (!co_await wait_frame(generation)) co_return false;
        // Restarted after the wait, so that time spent by the rest of the frame is not charged to
        // the next slice.
        slice_start = _clock();
      }
      build_cell({r, c});
    }
  }
  _view.primitives().build_grid_overlay(rows, cols);
  // From here the waits are fixed: each group of work gets a fresh frame, however little time the
  // last one took.
  if (!co_await wait_frame(generation)) co_return false;
  _view.markers().build_markers();
  _view.walls().build_landmarks();
  _view.markers().build_route();
  _view.markers().build_branches();
  if (!co_await wait_frame(generation)) co_return false;
  _view.markers().build_pickups();
  _view.traffic().build_traffic();
  if (!co_await wait_frame(generation)) co_return false;
  // Set before the street life, so building ambient traffic uses up part of the first merge slice.
  slice_start = _clock();
  if (build_street_life()) {
    // The merge goes a piece at a time, with room left in each frame for the piece that runs
    // over and for the frame's own work.
    BoardStaticBatch batch(*s.board_root.get(), kept_apart());
    while (!batch.done()) {
      // The budget is tested before a step, never during one, so a slice can overrun by up to one
      // piece.
      if (_clock() - slice_start >= MERGE_BUDGET_USEC) {
        if (!co_await wait_frame(generation)) co_return false;
        slice_start = _clock();
      }
      batch.step();
    }
    // Reached only once all pieces are done; a build abandoned during the merge returns without
    // finishing the batch.
    batch.finish();
    if (!co_await wait_frame(generation)) co_return false;
  }
  build_van_and_compass();
  co_return true;
}

}  // namespace velmor
