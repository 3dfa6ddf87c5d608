/*
 * Builds the boards that a viewer draws: a hand-laid sample with a bit of everything, the
 * design-time preview and a packaged level. Each builder makes a scene tree, hangs one board view
 * in it, fills the view's state and returns both, with named probe points where it has them. The
 * sample is laid in a fixed order: level and look, ground, roads, wall cells, pickups, vehicles,
 * camera. Houses, trees and kit pieces share the wall cells through one used list, so a cell taken
 * by an earlier pass is skipped by the later ones.
 */
#include "showcase.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "domain/level_catalog.h"
#include "domain/packaged_maps.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "presentation/board/editor_board_preview.h"
#include "scenes/kit_materials.h"
#include "scenes/obstacles/wall_obstacle.h"
#include "scenes/pickups/pickup_token.h"
#include "scenes/props/tree_prop.h"
#include "scenes/tiles/road_tile.h"

namespace velmor::board_demo {

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// Works on a copy of the look, so the stage stays unchanged. The column count comes from the first
// row, so rows of unequal length would break both this and is_wall; the present map gives 9 by 9.
Json level_of(const Stage& stage) {
  Json level = stage.look;
  const auto& map = showcase_map();
  level["id"] = "board_showcase";
  level["rows"] = int(map.size());
  level["cols"] = int(map[0].size());
  return level;
}

// Cells off the board count as walls, so road_mask can look past an edge without a bounds test and
// roads end at the border.
bool is_wall(int r, int c) {
  const auto& map = showcase_map();
  if (r < 0 || c < 0 || r >= int(map.size()) || c >= int(map[0].size())) return true;
  return map[r][c] == '#';
}

// Sets one bit for each side whose neighbour is road. Cell (0, 0) has road to the east and south
// and gets EAST | SOUTH; (0, 8) is shut in by the border and by walls at (0, 7) and (1, 8), so it
// gets 0.
int road_mask(int r, int c) {
  int mask = 0;
  if (!is_wall(r - 1, c)) mask |= board::NORTH;
  if (!is_wall(r, c + 1)) mask |= board::EAST;
  if (!is_wall(r + 1, c)) mask |= board::SOUTH;
  if (!is_wall(r, c - 1)) mask |= board::WEST;
  return mask;
}

std::string kit(std::string_view relative) {
  return std::string(CityKit::PACK) + std::string(relative);
}

// Puts a kit model on a wall cell (tile models at the kit tile height).
bool place_kit_model(VelmorBoardView& view, Node3D& root, const std::string& path, GridCell cell,
                     const std::string& name) {
  // A model that cannot be instantiated leaves the cell bare and returns false; otherwise root
  // takes ownership of the node.
  auto node = view.models().instantiate_model(path, name);
  if (!node) return false;
  glm::vec3 at = view.state().world(cell);
  at.y = float(board::KIT_TILE_Y);
  node->set_position(at);
  root.add_child(std::move(node));
  return true;
}

// The heading is a step in rows and columns, not an angle, and along shifts the vehicle further
// that way in world units.
void place_vehicle(VelmorBoardView& view, const Color& color, const std::string& name,
                   std::string_view type, bool player, GridCell cell, GridCell heading,
                   float along = 0.0f) {
  // The node is only positioned here: unlike a kit model, it is not added to the root by this
  // function.
  Node3D* v = view.vehicles().build_vehicle(color, name, type, player);
  if (!v) return;
  // Columns run along x and rows along z. Heading {0, 1} gives (1, 0, 0), and the yaw below is
  // then atan2(-1, -0), or -90 degrees, which swings the front from -z to +x.
  glm::vec3 dir(float(heading.col), 0.0f, float(heading.row));
  glm::vec3 at = view.state().world(cell) + BoardPrimitives::lane_offset(heading) + dir * along;
  at.y = float(board::VEHICLE_RIDE_Y);
  v->set_position(at);
  // Its front (-z) along the way it drives.
  v->set_rotation({0.0f, std::atan2(-dir.x, -dir.z), 0.0f});
}

}  // namespace

// Built on the first call and shared by reference from then on. build_showcase puts finishes,
// pickups and vehicles at fixed coordinates, so turning a road cell into a wall here means
// checking those lists too.
const std::vector<std::string>& showcase_map() {
  static const std::vector<std::string> map = {
      ".....#.#.", ".###.#.##", ".#.#.....", ".........", ".###.#.##",
      "...#.#.#.", "##...#...", ".#.###.#.", "..#....#.",
  };
  return map;
}

// The order here is the order in which the looks are stacked in a picture or cycled in the window.
const std::vector<Stage>& stages() {
  static const std::vector<Stage> all = {
      {"village_day", {{"theme", "village"}, {"lighting", "day"}}},
      {"city_night", {{"theme", "city"}, {"lighting", "night"}}},
      {"snow_mist", {{"theme", "village"}, {"biome", "neve"}, {"lighting", "mist"}}},
  };
  return all;
}

Showcase build_showcase(const Stage& stage, glm::ivec2 viewport) {
  Showcase out;
  out.tree = std::make_unique<SceneTree>();
  auto* view = out.tree->root()->make_child<VelmorBoardView>();
  // The tree owns the view. This plain pointer is good only while out.tree lives, and it survives
  // moving the Showcase because the nodes themselves do not move.
  out.board = view;
  BoardState& s = view->state();
  s.level = level_of(stage);
  // The level has to be in the state first; the theme, biome and road material used below are read
  // from the state after this call.
  view->apply_look(s.level);
  auto* root = view->make_child<Node3D>("Board");
  // What a level build makes stands still; its vehicles and tokens say they move.
  root->set_motion_hint(MotionHint::STATIC);
  // Set before the builders below run, because the ground, street lamp and vehicle calls are not
  // handed the root.
  s.board_root = root;
  // Model loading from here on sits between this call and end_level_cache, so an early return
  // added in between would leave the cache open.
  view->models().begin_level_cache();
  // The ground and, for the city and biome boards, the display base under it.
  BoardLevelBuild& build = view->level_build();
  build.build_ground(build.board_size());
  if (s.current_theme == "city" || !s.current_biome.empty()) {
    build.build_city_display_base(build.board_size());
  }

  const auto& map = showcase_map();
  const int rows = int(map.size()), cols = int(map[0].size());
  const bool city = s.current_theme == "city";
  // A few finishes so the sheet shows them too.
  auto finish_of = [](GridCell c) -> std::string {
    // Only road cells are asked for a finish, so a coordinate that falls on a wall would have no
    // effect.
    if ((c.row == 3 && c.col == 1) || (c.row == 0 && c.col == 2) || (c.row == 6 && c.col == 6)) {
      return "worn";
    }
    if ((c.row == 2 && c.col == 6) || (c.row == 8 && c.col == 4)) return "without_sidewalk";
    return "";
  };

  // Filled row by row, so the passes below search from the top left; used matches it index by
  // index.
  std::vector<GridCell> walls;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      GridCell cell{r, c};
      if (is_wall(r, c)) {
        walls.push_back(cell);
        continue;
      }
      const int mask = road_mask(r, c);
      auto tile =
          std::make_unique<VelmorRoadTile>("Road_" + std::to_string(r) + "_" + std::to_string(c));
      const std::string finish = finish_of(cell);
      tile->configure(mask, city, finish, s.biome_road_material);
      glm::vec3 center = s.world(cell);
      tile->set_position(center);
      root->add_child(std::move(tile));
      // Called for each road cell under every look; this loop makes no test for night itself.
      view->stage().build_city_night_streetlamp(cell, center, mask, finish);
    }
  }

  // Wall cells: the four procedural house variants, the tree variants, then kit buildings.
  std::vector<bool> used(walls.size(), false);
  // configure is given no variant number, and house_variant works from x and z. The loop therefore
  // looks for the first free wall whose position yields the wanted variant; if none does, that
  // house and its probe are left out.
  for (int variant = 0; variant < 4; ++variant) {
    for (size_t i = 0; i < walls.size(); ++i) {
      glm::vec3 at = s.world(walls[i]);
      if (used[i] || VelmorWallObstacle::house_variant(at.x, at.z) != variant) continue;
      auto house =
          std::make_unique<VelmorWallObstacle>("ProceduralHouse_" + std::to_string(variant));
      house->set_position(at);
      house->configure("building");
      house->set_scale(glm::vec3(1.6f));
      root->add_child(std::move(house));
      out.probes.push_back({"house_" + std::to_string(variant), at});
      used[i] = true;
      break;
    }
  }
  // Takes free walls where row + col divides by 3, such as (1, 2), and stands two trees on each.
  // The variant rises by two per cell, so the limit of six is met exactly after three cells.
  int tree_variant = 0;
  for (size_t i = 0; i < walls.size() && tree_variant < 6; ++i) {
    if (used[i] || (walls[i].row + walls[i].col) % 3 != 0) continue;
    used[i] = true;
    glm::vec3 at = s.world(walls[i]);
    for (int k = 0; k < 2; ++k, ++tree_variant) {
      auto tree = std::make_unique<VelmorTreeProp>("TreeProp_" + std::to_string(tree_variant));
      tree->build(tree_variant);
      tree->set_position(at + glm::vec3(k ? 0.42f : -0.42f, 0.0f, k ? 0.35f : -0.3f));
      tree->set_scale(glm::vec3(k ? 0.62f : 0.72f));
      root->add_child(std::move(tree));
    }
    out.probes.push_back({"trees", at});
  }
  // Keeps the first appearance of each model path, so a model listed for several obstacles does
  // not come up more often than the others.
  std::vector<std::string> buildings;
  for (const auto& row : CityKit::SPECIAL_OBSTACLE_ASSETS) {
    if (std::find(buildings.begin(), buildings.end(), kit(row.model)) == buildings.end()) {
      buildings.push_back(kit(row.model));
    }
  }
  // Each piece below gets a single wall cell, and the 2x1 tiles are left out. At least one path
  // must remain, because the cell loop divides by the size of this list.
  buildings.erase(
      std::remove_if(buildings.begin(), buildings.end(),
                     [](const std::string& p) { return p.find("Tiles_2x1") != std::string::npos; }),
      buildings.end());
  // A biome board shows its own kit: houses, woods, landmarks, obstacles and terrain pieces.
  std::vector<std::string> biome_pieces;
  if (!s.current_biome.empty()) {
    for (const char* role : {"casa", "bosque", "casa", "marco", "casa", "obstaculo", "terreno"}) {
      biome_pieces.push_back(
          BiomeProfiles::asset_path("biome:" + s.current_biome + "/" + role + ".glb"));
    }
  }
  // One counter drives both lists. On a biome board counts 0 and 1 take biome pieces, 2 takes a
  // kit building, 3 and 4 biome pieces again. A biome piece that fails to load has already used
  // its count, so the cell falls through to the kit building at the next one.
  size_t next = 0;
  for (size_t i = 0; i < walls.size(); ++i) {
    if (used[i]) continue;
    GridCell cell = walls[i];
    const std::string name =
        "Obstacle_" + std::to_string(cell.row) + "_" + std::to_string(cell.col);
    if (!biome_pieces.empty() && next % 3 != 2) {
      auto piece =
          view->models().instantiate_model(biome_pieces[next++ % biome_pieces.size()], name);
      if (piece) {
        view->models().apply_city_vehicle_material(piece.get());
        glm::vec3 at = s.world(cell);
        at.y = float(board::KIT_TILE_Y);
        piece->set_position(at);
        root->add_child(std::move(piece));
        continue;
      }
    }
    place_kit_model(*view, *root, buildings[next++ % buildings.size()], cell, name);
  }

  // Pickups: kit items on the top road, the procedural tokens on the left road.
  const char* items[] = {"fuel", "coins", "shield", "clock"};
  for (int k = 0; k < 4; ++k) {
    GridCell cell{3, 1 + 2 * k};
    auto node = view->models().instantiate_model(kit(CityKit::item_model(items[k])),
                                                 "Pickup_" + std::to_string(k) + "_" + items[k]);
    // A missing item model just leaves its road cell empty.
    if (!node) continue;
    glm::vec3 at = s.world(cell);
    at.y = float(board::PICKUP_MODEL_Y);
    node->set_position(at);
    root->add_child(std::move(node));
  }
  const char* tokens[] = {"fuel", "coins", "clock", "shield", "trap"};
  // Paired by index with tokens, so the trap stands on (1, 4); both lists need five entries in
  // step.
  const GridCell token_cells[] = {{1, 0}, {5, 0}, {5, 2}, {7, 0}, {1, 4}};
  for (int k = 0; k < 5; ++k) {
    auto token = std::make_unique<VelmorPickupToken>("Token_" + std::string(tokens[k]));
    glm::vec3 at = s.world(token_cells[k]);
    at.y = float(board::PICKUP_TOKEN_Y);
    token->set_position(at);
    token->configure(tokens[k]);
    root->add_child(std::move(token));
  }

  // The van and the traffic.
  place_vehicle(*view, board::HERO_VAN_COLOR, "PlayerVan", "van", true, {8, 4}, {0, 1});
  // Paired by index with spots, where each entry is a cell and then a heading: the bus stands on
  // (3, 4) facing west.
  const char* traffic[] = {"bus", "car", "taxi", "sedan", "cargo_van", "moto", "bike"};
  const GridCell spots[][2] = {{{3, 4}, {0, -1}}, {{2, 6}, {1, 0}},  {{6, 3}, {0, 1}},
                               {{0, 2}, {0, 1}},  {{5, 4}, {-1, 0}}, {{2, 8}, {0, -1}},
                               {{6, 7}, {0, -1}}};
  for (int k = 0; k < 7; ++k) {
    place_vehicle(*view, board::TRAFFIC_NEUTRAL_COLORS[k % 4], "Traffic_" + std::to_string(k),
                  traffic[k], false, spots[k][0], spots[k][1]);
  }
  // The procedural car stands in for a missing model; one is parked to show it.
  auto fallback = BoardVehicles::build_procedural_car(rgb(0xD9663F), "ProceduralCar", "car");
  // Parked in the westbound lane; the yaw of +90 degrees below turns its front from -z to -x to
  // match.
  glm::vec3 park = s.world({8, 1}) + BoardPrimitives::lane_offset({0, -1});
  park.y = float(board::VEHICLE_RIDE_Y);
  fallback->set_position(park);
  fallback->set_rotation({0.0f, glm::half_pi<float>(), 0.0f});
  root->add_child(std::move(fallback));
  view->models().end_level_cache();

  frame_overview(*view, viewport);
  return out;
}

// Sizes the orthographic view from the level in the state, so rows and cols must be set
// beforehand. Without a camera it does nothing.
void frame_overview(VelmorBoardView& view, glm::ivec2 viewport) {
  BoardState& s = view.state();
  Camera3D* cam = s.camera.get();
  if (!cam) return;
  const int rows = board::level_rows(s.level), cols = board::level_cols(s.level);
  float aspect = std::max(0.4f, float(viewport.x) / float(std::max(1, viewport.y)));
  // Both needs are view heights; dividing the width by the aspect converts it. For 9 by 9 cells at
  // 1280x800, depth needs about 19.5 and width 20.6 / 1.6 = 12.9, so depth decides. A narrow
  // window lets the width win.
  float depth_need = ((rows - 1) * 2.0f + 2.0f) * 0.72f * 1.24f + 2.8f * 1.24f;
  float width_need = ((cols - 1) * 2.0f + 2.0f + 2.6f) / aspect;
  glm::vec3 focus(0.0f, 0.0f, 0.25f);
  // The offset below is a unit direction at 45 degrees, so the distance moves the camera without
  // changing the scale of this orthographic picture.
  cam->set_orthogonal(std::max(depth_need, width_need), 0.05f, 4000.0f);
  cam->look_at_from_position(
      focus + glm::vec3(0.0f, 0.7071f, 0.7071f) * float(s.overview_camera_distance), focus);
}

std::vector<Json> packaged_levels() { return read_packaged_maps(); }

Showcase build_design_preview(const Stage& stage, glm::ivec2 viewport) {
  Showcase out;
  out.tree = std::make_unique<SceneTree>();
  auto* view = out.tree->root()->make_child<VelmorBoardView>();
  out.board = view;
  BoardState& s = view->state();
  s.level = stage.look;
  s.level["id"] = "design_preview";
  s.level["rows"] = 5;
  s.level["cols"] = 5;
  view->apply_look(s.level);
  auto* root = view->make_child<Node3D>("Board");
  s.board_root = root;
  BoardLevelBuild& build = view->level_build();
  build.build_ground(build.board_size());
  // The design tool's own sample: built here, where the game never builds it.
  auto* preview = view->add_child(std::make_unique<EditorBoardPreview>(true));
  int placed = preview->_build_preview();
  // The count travels inside the probe's name, which is how it reaches the printed output; its
  // position is just the origin.
  out.probes.emplace_back("pieces " + std::to_string(placed), glm::vec3(0.0f));
  // A and B are fixed world points, not read back from the preview, so they must be changed by
  // hand if the sample's layout moves.
  out.probes.emplace_back("A", glm::vec3(0, 0.39f, 4.0f));
  out.probes.emplace_back("B", glm::vec3(2.0f, 0.39f, -4.0f));
  frame_overview(*view, viewport);
  return out;
}

Showcase build_level_board(const Json& level, glm::ivec2 viewport) {
  Showcase out;
  out.tree = std::make_unique<SceneTree>();
  auto* view = out.tree->root()->make_child<VelmorBoardView>();
  out.board = view;
  // Framed by the board's own overview fit, as the player first sees the map.
  view->state().viewport_size = glm::vec2(viewport);
  // The viewport size has to be in the state before this call, which does the framing;
  // frame_overview is not used here and the probes stay empty.
  view->show_level(level);
  return out;
}

}  // namespace velmor::board_demo
