/*
 * Fills the cells that hold obstacles, and adds landmarks, by turning style names from the level
 * data into models placed under the board root. A style is resolved to a model path through the
 * biome and city kit tables, and a path inside the kit's pack gets kit heights and its authored
 * scale, while other models in the general path are fitted to the cell. Obstacles wider than a
 * cell come from "wall_styles" entries, whose cells are worked out by one footprint rule shared by
 * the index and the builder. When a model cannot be had, single walls and landmarks fall back to
 * built-in shapes.
 */
#include "presentation/board/board_walls.h"

#include <algorithm>
#include <cstdlib>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/core/text_util.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/board_assets.h"
#include "presentation/board/board_primitives.h"
#include "scenes/obstacles/wall_obstacle.h"

namespace velmor {

using board::node_name;

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
std::string kit(std::string_view relative) {
  return std::string(CityKit::PACK) + std::string(relative);
}
bool is_two_slot_style(std::string_view style) {
  const auto& styles = CityKit::TWO_SLOT_OBSTACLE_STYLES;
  return std::find(styles.begin(), styles.end(), style) != styles.end();
}
Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// The id's length as text: a numeric id counts its JSON spelling.
int id_length(const Json& level) {
  auto it = level.find("id");
  if (it == level.end() || it->is_null()) return 0;
  std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  return int(text::utf8_length(text));
}

}  // namespace

// Any one of three signs is enough: more than one raw footprint entry, a style on the kit's
// two-slot list, or a tile path containing "Tiles_2x1/". The last two let an entry without a
// footprint count as wide.
bool BoardWalls::is_multi_cell(const Json& entry) {
  if (!entry.is_object()) return false;
  const std::string style = json::get_text(entry, "style");
  return json::get_array(entry, "footprint").size() > 1 || is_two_slot_style(style) ||
         contains(style, "Tiles_2x1/");
}

// Explicit footprint cells win, and entries that do not parse are dropped. If none is left, the
// result is the "at" cell and its east neighbour, or nothing when "at" is missing or unreadable.
std::vector<GridCell> BoardWalls::footprint(const Json& level, const Json& entry) {
  std::vector<GridCell> cells;
  for (const Json& v : json::get_array(entry, "footprint")) {
    if (auto c = board::cell(v)) cells.push_back(*c);
  }
  if (!cells.empty()) return cells;
  auto at_it = entry.find("at");
  if (at_it == entry.end()) return cells;
  auto at = board::cell(*at_it);
  if (!at) return cells;
  const int cols = board::level_cols(level);
  // In the last column the pair slides one column west to stay on the board: with 8 columns, "at"
  // column 7 gives columns 6 and 7.
  const int c = at->col >= cols - 1 ? cols - 2 : at->col;
  return {{at->row, c}, {at->row, c + 1}};
}

BoardWalls::MultiCellIndex BoardWalls::index_multi_cell(const Json& level) {
  MultiCellIndex index;
  const Json& styles = json::get_array(level, "wall_styles");
  for (size_t i = 0; i < styles.size(); ++i) {
    if (!is_multi_cell(styles[i])) continue;
    // The value is the entry's position in "wall_styles". Where footprints overlap, the later
    // entry takes the cell. Cells outside the board are not filtered here.
    for (GridCell c : footprint(level, styles[i])) index[c] = int(i);
  }
  return index;
}

// The pick depends on nothing but the cell, the id's length and the count, so rebuilding a level
// gives the same buildings. With an id of 5 characters and 4 candidates, cell (2, 3) gives 34 + 93
// + 5 = 132, index 0, and cell (2, 4) gives 163, index 3. The early return avoids a remainder by
// zero.
int BoardWalls::candidate_index(const Json& level, GridCell cell, int candidates) {
  if (candidates <= 0) return 0;
  return std::abs(cell.row * 17 + cell.col * 31 + id_length(level)) % candidates;
}

void BoardWalls::add_base_tile(GridCell cell, glm::vec3 center) {
  Node3D* root = _state.board_root.get();
  auto tile = _models.instantiate_model(std::string(board::BASE_TILE_SCENE),
                                        node_name("BaseTile_%d_%d", cell.row, cell.col));
  if (!root || !tile) return;
  tile->set_position(center);
  // Only the ground plan is stretched to the cell; the tile keeps its height, on which the fixed
  // lift of props relies.
  tile->set_scale({float(_state.tile_width / board::BASE_TILE_FOOTPRINT), 1.0f,
                   float(_state.tile_depth / board::BASE_TILE_FOOTPRINT)});
  root->add_child(std::move(tile));
}

// Sources are tried in order: a biome model, the kit's special obstacles, a city style, and last a
// candidate picked by the cell. Rocks and crates take their own route, and the procedural wall
// stands in when the chosen path gives no model.
void BoardWalls::build_wall(GridCell cell, glm::vec3 center, const std::string& style) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  const glm::vec3 kit_tile_y(0.0f, float(board::KIT_TILE_Y), 0.0f);

  std::string biome_path;
  if (starts_with(style, BiomeProfiles::STYLE_PREFIX)) {
    biome_path = BiomeProfiles::asset_path(style);
    if (!biome_path.empty()) {
      // A biome piece that loads is finished here, with no base tile or fitting. If it does not
      // load, biome_path keeps its value and is used again below.
      if (auto node =
              _models.instantiate_model(biome_path, node_name("Biome_%d_%d", cell.row, cell.col))) {
        node->set_position(center + kit_tile_y);
        _models.apply_city_vehicle_material(node.get());
        root->add_child(std::move(node));
        return;
      }
    }
  }

  std::string model_path;
  if (std::string_view special = CityKit::special_obstacle_model(style); !special.empty()) {
    model_path = kit(special);
  } else if (starts_with(style, CityKit::STYLE_PREFIX)) {
    model_path = CityKit::resolve_city_style(style).value_or("");
  } else {
    model_path = biome_path;
  }
  const CityKit::StyleCandidates* candidates = CityKit::obstacle_candidates(style);
  // Styles without candidates borrow those of "building", so a fallback path exists for every
  // style. The kit must keep listing "building", because the pointer is dereferenced next.
  if (!candidates) candidates = CityKit::obstacle_candidates("building");
  const std::string chosen =
      kit(candidates->models[size_t(candidate_index(_state.level, cell, candidates->count))]);

  // These are small props on a base tile, so they use the candidate model directly and ignore
  // model_path. The 0.13 lifts the prop above the tile's origin, and the tile stays even if the
  // prop cannot be loaded.
  if (style == "rock" || style == "crates") {
    add_base_tile(cell, center);
    if (auto prop = _models.instantiate_model(
            chosen, node_name("ObstacleProp_%d_%d", cell.row, cell.col))) {
      prop->set_position(center + glm::vec3(0.0f, 0.13f, 0.0f));
      prop->set_scale(glm::vec3(style == "crates" ? 0.42f : 0.48f));
      root->add_child(std::move(prop));
    }
    return;
  }

  const std::string name =
      node_name("Obstacle_%d_%d_%s", cell.row, cell.col, board::name_part(style).c_str());
  const std::string path = model_path.empty() ? chosen : model_path;
  std::unique_ptr<Node3D> node = _models.instantiate_model(path, name);
  const bool procedural = !node;
  // The scene behind WALL_SCENE must have a VelmorWallObstacle as its root, since the static cast
  // further down relies on it. It is created without a name, which is why the name is set again
  // afterwards.
  if (procedural) node = board::instantiate_piece(board::WALL_SCENE);
  node->set_name(name);
  node->set_position(center);
  const bool from_kit = !procedural && starts_with(path, CityKit::PACK);
  if (!procedural && !from_kit) fit_obstacle_to_cell(*node);
  if (from_kit) {
    // Styles from these two folders get a separate ground tile at the kit's tile height, and the
    // piece itself moves to the prop height. Other kit pieces stand directly at tile height.
    if (contains(style, "/Props/") || contains(style, "/Obstaculos/")) {
      if (auto ground = _models.instantiate_model(kit(CityKit::GROUND_TILE),
                                                  node_name("Ground_%d_%d", cell.row, cell.col))) {
        ground->set_position(center + kit_tile_y);
        root->add_child(std::move(ground));
      }
      node->set_position(center + glm::vec3(0.0f, float(board::PROP_Y), 0.0f));
    } else {
      node->set_position(center + kit_tile_y);
    }
  }
  // The house variant follows the piece's position, so it is configured where it stands.
  if (procedural) static_cast<VelmorWallObstacle*>(node.get())->configure(style);
  root->add_child(std::move(node));
}

void BoardWalls::build_multi_slot_wall(const Json& entry) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  // The default covers a missing style and the next line an empty one. "at" is required even when
  // a footprint is given, because the anchor's row and column go into the node's name.
  std::string style = json::get_text(entry, "style", "farm_01");
  if (style.empty()) style = "farm_01";
  auto at_it = entry.find("at");
  std::optional<GridCell> anchor = at_it == entry.end() ? std::nullopt : board::cell(*at_it);
  if (!anchor) return;
  const int rows = board::level_rows(_state.level), cols = board::level_cols(_state.level);
  glm::vec3 sum(0.0f);
  int on_board = 0;
  for (GridCell c : footprint(_state.level, entry)) {
    // Cells off the board get no tile and do not pull the average, so the obstacle is centred on
    // the part that is really there.
    if (c.row < 0 || c.col < 0 || c.row >= rows || c.col >= cols) continue;
    const glm::vec3 center = _state.world(c);
    add_base_tile(c, center);
    sum += center;
    ++on_board;
  }
  // With fewer than two cells on the board no wide model is placed, but the base tile already laid
  // for a single cell remains.
  if (on_board < 2) return;
  const glm::vec3 center = sum / float(on_board);
  std::string path;
  // City styles are resolved before the special table is asked, the reverse of the order in
  // build_wall.
  if (starts_with(style, CityKit::STYLE_PREFIX)) {
    path = CityKit::resolve_city_style(style).value_or("");
  } else if (std::string_view special = CityKit::special_obstacle_model(style); !special.empty()) {
    path = kit(special);
  }
  // A wide obstacle has no procedural stand-in: its base tiles remain.
  auto node =
      _models.instantiate_model(path, node_name("WideObstacle_%d_%d_%s", anchor->row, anchor->col,
                                                board::name_part(style).c_str()));
  if (!node) return;
  node->set_position(center);
  if (starts_with(path, CityKit::PACK)) {
    // Kit models of two cells are authored along x, the default footprint's direction.
    node->set_position(center + glm::vec3(0.0f, float(board::KIT_TILE_Y), 0.0f));
  } else {
    // Fitting must come first because it overwrites the scale. It sizes the model for one cell,
    // and x is then multiplied by the cell count: a fitted scale of 0.5 over two cells becomes 1.0
    // along x and stays 0.5 on the other axes.
    fit_obstacle_to_cell(*node);
    glm::vec3 s = node->scale();
    s.x *= float(on_board);
    node->set_scale(s);
  }
  root->add_child(std::move(node));
}

namespace {

void merge_mesh_bounds(const Node* node, Aabb& box) {
  if (auto* mi = dynamic_cast<const MeshInstance3D*>(node); mi && mi->mesh()) {
    // Each mesh node's own box, through its own transform (relative to its parent).
    box = box.merged(mi->mesh()->aabb().transformed(mi->transform()));
  }
  // Nodes without a mesh add no box of their own, but their children are still visited.
  for (size_t i = 0; i < node->child_count(); ++i) merge_mesh_bounds(node->child(i), box);
}

}  // namespace

void BoardWalls::fit_obstacle_to_cell(Node3D& root) const {
  Aabb box;
  merge_mesh_bounds(&root, box);
  // Without a usable box, or with one almost flat in x or z, the scale is left alone; dividing by
  // such a size would blow the model up.
  if (!box.valid || box.size.x <= 0.01f || box.size.z <= 0.01f) return;
  // The smaller ratio wins, so the model fits both ways with a 12 percent margin. On a 1 by 1
  // cell, a box 2 wide and 4 deep gives 0.44 and 0.22; the scale 0.22 makes it 0.44 by 0.88.
  // Height shrinks by the same factor.
  const float s = std::min(float(_state.tile_width * 0.88 / box.size.x),
                           float(_state.tile_depth * 0.88 / box.size.z));
  root.set_scale(glm::vec3(s));
}

// Entries that are not objects or have no readable "at" are skipped. A missing "asset" means
// "signpost".
void BoardWalls::build_landmarks() {
  for (const Json& entry : json::get_array(_state.level, "landmarks")) {
    if (!entry.is_object()) continue;
    auto at_it = entry.find("at");
    std::optional<GridCell> cell = at_it == entry.end() ? std::nullopt : board::cell(*at_it);
    if (!cell) continue;
    std::string kind = json::get_text(entry, "asset", "signpost");
    const glm::vec3 center = _state.world(*cell);
    if (!build_landmark_asset(center, kind)) {
      // Toward the cell's south-east corner, clear of the road's middle.
      build_landmark(center + glm::vec3(0.37f, 0.25f, 0.3f), kind);
    }
  }
}

// False tells the caller to build the shape from primitives. It covers a missing board root, a
// kind the kit does not list and a model that cannot be loaded.
bool BoardWalls::build_landmark_asset(glm::vec3 center, const std::string& kind) {
  Node3D* root = _state.board_root.get();
  const CityKit::LandmarkModel* row = CityKit::landmark_model(kind);
  if (!root || !row) return false;
  std::string_view model = row->model;
  if (kind == "tree") {
    // Trees vary by position yet stay the same on every rebuild: x 1.5 and z 2.0 give 10 + 26 =
    // 36, tree 0, while x 2.5 gives 17 + 26 = 43, tree 1. The absolute value keeps the index valid
    // for negative coordinates. The scale still comes from the "tree" row.
    const int pick = std::abs(int(center.x * 7.0f) + int(center.z * 13.0f)) % 3;
    model = CityKit::DECOR_TREES[size_t(pick)];
  }
  auto node = _models.instantiate_model(kit(model), "Decor_" + board::name_part(kind));
  if (!node) return false;
  node->set_position(center + glm::vec3(0.0f, 0.12f, 0.0f));
  node->set_scale(glm::vec3(float(row->scale)));
  root->add_child(std::move(node));
  return true;
}

// The centre passed in is already shifted and raised by the caller, and the heights below are
// measured from it.
void BoardWalls::build_landmark(glm::vec3 center, const std::string& kind) {
  Node3D* root = _state.board_root.get();
  if (!root) return;
  using P = BoardPrimitives;
  auto wood = board::material(rgb(0x9c7150), 0.94f);
  auto trim = board::material(rgb(0xf3d279), 0.76f);
  auto teal = board::material(rgb(0x4c9fac), 0.48f);
  // The board's shared white is preferred; a new one is made when it is not set.
  auto white =
      _state.materials.white ? _state.materials.white : board::material(rgb(0xf1f0d9), 0.55f);
  auto at = [&](float x, float y, float z) { return center + glm::vec3(x, y, z); };
  if (kind == "gazebo") {
    for (float x : {-0.13f, 0.13f}) {
      for (float z : {-0.13f, 0.13f}) {
        P::mesh_box(root, at(x, 0.25f, z), {0.055f, 0.48f, 0.055f}, wood, "GazeboPost");
      }
    }
    P::mesh_cone(root, at(0, 0.6f, 0), 0.39f, 0.32f, board::material(rgb(0xe69b6d), 0.72f),
                 "GazeboRoof");
  } else if (kind == "station") {
    // The pump's top is at 0.24 + 0.21 = 0.45, exactly where the sign's underside begins, so
    // changing one height means moving the other.
    P::mesh_box(root, at(0, 0.24f, 0), {0.24f, 0.42f, 0.21f}, board::material(rgb(0xe25f4f), 0.7f),
                "FuelPump");
    P::mesh_box(root, at(0, 0.5f, 0), {0.17f, 0.1f, 0.15f}, white, "PumpSign");
  } else if (kind == "lighthouse") {
    P::mesh_cylinder(root, at(0, 0.37f, 0), 0.15f, 0.67f, white, "Lighthouse");
    P::mesh_cylinder(root, at(0, 0.72f, 0), 0.18f, 0.12f, board::material(rgb(0xe77b5d), 0.7f),
                     "Beacon");
  } else if (kind == "market_stall" || kind == "bakery") {
    P::mesh_box(root, at(0, 0.2f, 0), {0.46f, 0.09f, 0.28f}, wood, "StallCounter");
    P::mesh_box(root, at(0, 0.44f, 0), {0.5f, 0.12f, 0.34f}, board::material(rgb(0xe98b6c), 0.75f),
                "Awning");
  } else if (kind == "fountain") {
    P::mesh_cylinder(root, at(0, 0.12f, 0), 0.29f, 0.12f, trim, "FountainBasin");
    P::mesh_cylinder(root, at(0, 0.27f, 0), 0.1f, 0.22f, teal, "FountainWater");
  } else if (kind == "bus_stop") {
    P::mesh_cylinder(root, at(0, 0.25f, 0), 0.035f, 0.5f, wood, "StopPole");
    P::mesh_box(root, at(0, 0.48f, 0), {0.24f, 0.17f, 0.08f}, teal, "StopSign");
  } else {
    // Every kind not named above ends here as a signpost. The pole reaches 0.54, inside a board
    // spanning 0.39 to 0.55, and the board's 0.09 depth hides the pole's 0.07 thickness.
    P::mesh_cylinder(root, at(0, 0.27f, 0), 0.035f, 0.54f, wood, "SignPole");
    P::mesh_box(root, at(0, 0.47f, 0), {0.32f, 0.16f, 0.09f}, trim, "SignBoard");
  }
}

}  // namespace velmor
