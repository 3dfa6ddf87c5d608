/*
 * Turns a level's JSON record into a still scene tree and aims an orthographic camera at it.
 * build_board fills a Builder with the grid size, the theme and the set of wall cells, then runs
 * its steps in a fixed order: the materials come before the cells, which read the shared street,
 * water and lamp pointers. Cells are (row, column) pairs, two world units apart and centred on the
 * origin. A bit mask of open neighbours picks the road tile and decides which features, trees and
 * lamps fit on it. A piece whose model does not load is left out and building goes on.
 */
#include "kit_board.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "domain/traffic_lanes.h"
#include "engine/core/files.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"

namespace velmor::kit {
namespace {

constexpr float PI = 3.14159265358979f;
// Tiles sit at TILE_Y, markers and pickups at ROAD_Y, and vehicles, props and corner trees at
// RIDE_Y.
constexpr float TILE_Y = 0.2675f, ROAD_Y = 0.3625f, RIDE_Y = 0.3775f;

using Cell = std::pair<int, int>;

// Text that is not a colour comes out as magenta instead of throwing.
Color hexc(std::string_view t) { return Color::from_hex(std::string(t)).value_or(Color(1, 0, 1)); }

// Reads [row, column] and ignores further elements. Bounds are not checked here, so the cell may
// lie off the board; on_board tests that.
std::optional<Cell> cell_of(const Json& v) {
  if (!v.is_array() || v.size() < 2) return std::nullopt;
  auto r = json::as_int(v[0]), c = json::as_int(v[1]);
  if (!r || !c) return std::nullopt;
  return Cell{int(*r), int(*c)};
}

// Accepts both {"at": [r, c], ...} and a bare [r, c]. A malformed record gives nullopt, which
// equals no cell, so the `at_of(x) == c` searches below pass over it.
std::optional<Cell> at_of(const Json& record) {
  if (record.is_object() && record.contains("at")) return cell_of(record["at"]);
  return cell_of(record);
}

// Working state of one build. It is initialised as an aggregate from its first three members, so
// their order matters. `root` is a borrowed pointer to the node that BoardModel owns, and `level`
// is a reference, so a Builder must not outlive either.
struct Builder {
  KitLibrary& lib;
  const Json& level;
  Node3D* root;
  int rows = 0, cols = 0;
  std::string theme = {}, lighting = {}, biome = {}, id = {};
  std::set<Cell> walls = {};
  std::shared_ptr<Material> street = {}, water = {}, lantern = {}, pool = {};
  std::shared_ptr<Mesh> pool_mesh = {};
  int counter = 0;
  bool display_floor = true;

  // Columns run along +x and rows along +z. With 5 columns, column 0 lands at (0 - 2) * 2 = -4 and
  // column 4 at +4; with 4 columns they fall on -3, -1, 1 and 3.
  glm::vec3 world(Cell c) const {
    return {(float(c.second) - float(cols - 1) * 0.5f) * 2.0f, 0.0f,
            (float(c.first) - float(rows - 1) * 0.5f) * 2.0f};
  }
  bool on_board(Cell c) const {
    return c.first >= 0 && c.second >= 0 && c.first < rows && c.second < cols;
  }
  bool open(Cell c) const { return on_board(c) && !walls.count(c); }
  // Bit 1 is the row above, 2 the next column, 4 the row below and 8 the previous column. So 5 and
  // 10 are the two straight roads and 15 is a full crossing. Cells off the board are not open, so
  // roads do not connect past the edge.
  int mask(Cell c) const {
    int m = 0;
    if (open({c.first - 1, c.second})) m |= 1;
    if (open({c.first, c.second + 1})) m |= 2;
    if (open({c.first + 1, c.second})) m |= 4;
    if (open({c.first, c.second - 1})) m |= 8;
    return m;
  }

  // Places a kit model (relative to the kit folder or a full packaged path) and returns it.
  Node3D* place(std::string_view packaged, glm::vec3 p, float yaw = 0.0f, float scale = 1.0f,
                const std::shared_ptr<Material>& style = nullptr) {
    // The counter moves on even when loading fails, and pools and vehicles share it, so numbers
    // may have gaps but do not repeat.
    std::unique_ptr<Node3D> n = lib.instance(packaged, "Piece_" + std::to_string(counter++));
    if (!n) return nullptr;
    // Without a style the model keeps the materials it came with.
    if (style) apply_kit_material(n.get(), style);
    n->set_position(p);
    n->set_rotation({0, yaw, 0});
    n->set_scale(glm::vec3(scale));
    return root->add_child(std::move(n));
  }
  Node3D* place_kit(std::string_view relative, glm::vec3 p, float yaw = 0.0f, float scale = 1.0f,
                    const std::shared_ptr<Material>& style = nullptr) {
    return place(std::string(CityKit::PACK) + std::string(relative), p, yaw, scale, style);
  }

  // Goes through from_source instead of handing out the library's own object, because callers set
  // parameters on the result.
  std::shared_ptr<Material> shader(const std::string& name) {
    auto base = lib.shader(name);
    if (!base) return nullptr;
    return ShaderMaterial::from_source(base->name(), base->source());
  }

  // Pointers that a theme does not need stay null, and the later steps rely on that: place() takes
  // a null style as no override, and a null `lantern` turns the street lamps off.
  void materials() {
    const auto* pal = BiomeProfiles::palette(biome);
    if (theme == "city" || pal) {
      auto s = std::dynamic_pointer_cast<ShaderMaterial>(shader("city_street"));
      if (s && pal) {
        // Lifts the tint 35% of the way to white: a channel of 0.4 becomes 0.4 + 0.6 * 0.35 =
        // 0.61.
        s->set_param("asphalt_tint", hexc(pal->asphalt).lerp(Color(1, 1, 1, 1), 0.35f));
        s->set_param("paint_tint", hexc(pal->paint));
      }
      street = s;
    }
    if (theme == "city") water = shader("city_water");
    if (theme == "city" && lighting == "night") {
      lantern = shader("city_night_lantern");
      pool = shader("city_night_lamp_pool");
      pool_mesh = primitives::make_mesh(primitives::plane({0.9f, 0.9f}), pool, "Pool");
    }
  }

  void ground() {
    Color g = hexc(theme == "park"     ? "#507B56"
                   : theme == "city"   ? "#5B7060"
                   : theme == "coast"  ? "#537E72"
                   : theme == "island" ? "#48776D"
                   : theme == "night"  ? "#223638"
                                       : "#557F59");
    const auto* pal = BiomeProfiles::palette(biome);
    // A biome palette wins over the theme's colour.
    if (pal) g = hexc(pal->ground);
    float w = float(cols - 1) * 2.0f + 2.0f, d = float(rows - 1) * 2.0f + 2.0f;
    // Both pairs put the slab's underside near -0.48, where the trim below overlaps it. They
    // differ in the top: -0.11 + 0.375 = 0.265, just under TILE_Y, with a palette, and -0.27 +
    // 0.21 = -0.06 without.
    float h = pal ? 0.75f : 0.42f, y = pal ? -0.11f : -0.27f;
    std::shared_ptr<Material> gm;
    if (theme == "city") {
      auto m = StandardMaterial::make(hexc("#9A8B71"));
      m->roughness = 0.96f;
      gm = m;
    } else if (auto s = std::dynamic_pointer_cast<ShaderMaterial>(shader("grass_surface"))) {
      s->set_param("tint_color", g);
      s->set_param("detail_scale", 72.0f);
      gm = s;
    }
    auto* ground = root->make_child<MeshInstance3D>(
        "DioramaGround", primitives::make_mesh(primitives::box({w, h, d}), gm));
    ground->set_position({0, y, 0});
    // The trim, plinth and floor belong to cities and palette biomes; other boards end with the
    // slab.
    if (theme != "city" && !pal) return;
    bool night = theme == "city" && lighting == "night";
    Color trim = pal ? hexc(pal->trim) : hexc("#D5BD93"),
          base = pal ? hexc(pal->base) : hexc("#766957");
    Color paper = pal ? hexc(pal->paper) : hexc("#D0C5A4"),
          edge = pal ? hexc(pal->edge) : hexc("#76866F");
    Color shadow = hexc("#344656");
    // Night colours are applied last, so in a night city they replace the palette's as well.
    if (night) {
      paper = hexc("#62738B");
      edge = hexc("#29394F");
      shadow = hexc("#1D263B");
      trim = hexc("#9A91A3");
      base = hexc("#534F68");
    }
    auto box = [&](const char* name, glm::vec3 size, float cy, Color c) {
      auto m = StandardMaterial::make(c);
      m->roughness = 0.9f;
      auto* n =
          root->make_child<MeshInstance3D>(name, primitives::make_mesh(primitives::box(size), m));
      n->set_position({0, cy, 0});
      n->cast_shadow = false;
    };
    // The trim stands out 0.11 on each side and the plinth under it 0.075, which gives the base a
    // stepped edge.
    box("CityStoneTrim", {w + 0.22f, 0.09f, d + 0.22f}, -0.49f, trim);
    box("CityDioramaPlinth", {w + 0.15f, 0.19f, d + 0.15f}, -0.6f, base);
    if (!display_floor) return;
    if (auto f = std::dynamic_pointer_cast<ShaderMaterial>(shader("city_diorama_floor"))) {
      f->set_param("paper_center", paper);
      f->set_param("paper_edge", edge);
      f->set_param("shadow_color", shadow);
      f->set_param("board_half", glm::vec2(w * 0.5f, d * 0.5f));
      // Large enough to run far past the board: a 10 by 10 board gets a floor of 150 by 150.
      float side = std::max(w, d) * 7.0f + 80.0f;
      auto* floor = root->make_child<MeshInstance3D>(
          "CityDioramaFloor", primitives::make_mesh(primitives::plane({side, side}), f));
      floor->set_position({0, -0.7f, 0});
      floor->cast_shadow = false;
    }
  }

  // The first matching record wins; an empty result means the cell has no finish.
  std::string finish_at(Cell c) const {
    for (const Json& f : json::get_array(level, "road_finishes")) {
      if (at_of(f) == c) return json::get_text(f, "kind");
    }
    return {};
  }

  void road(Cell c) {
    int m = mask(c);
    glm::vec3 p = world(c);
    std::string finish = finish_at(c);
    // In this biome a plain road loses its sidewalk where such a tile exists for the mask. A
    // finish given in the level takes precedence.
    if (biome == "campo" && finish.empty() && CityKit::has_without_sidewalk(m))
      finish = "without_sidewalk";
    // A road feature replaces the tile.
    for (const Json& f : json::get_array(level, "road_features")) {
      if (at_of(f) != c) continue;
      std::string kind = json::get_text(f, "kind");
      // A crosswalk needs a straight road and a signal a full crossing. When the mask does not fit
      // or the model does not load, the loop goes on and the ordinary tile is laid below.
      if (kind == "crosswalk" && (m == 5 || m == 10)) {
        if (place_kit(CityKit::ROAD_CROSSWALK, p + glm::vec3(0, TILE_Y, 0),
                      m == 10 ? PI * 0.5f : 0.0f, 1.0f, street)) {
          lamp(c, m, finish);
          return;
        }
      } else if (kind == "signal" && m == 15) {
        if (Node3D* n =
                place_kit(CityKit::ROAD_SIGNAL, p + glm::vec3(0, TILE_Y, 0), 0.0f, 1.0f, street)) {
          light_signal_lenses(n, "green", "red");
          lamp(c, m, finish);
          return;
        }
      }
    }
    std::string model = CityKit::road_scene(m);
    if (finish == "without_sidewalk" && CityKit::has_without_sidewalk(m)) {
      model = CityKit::without_sidewalk_scene(m);
    }
    Node3D* tile = place_kit(model, p + glm::vec3(0, TILE_Y, 0), 0.0f, 1.0f, street);
    if (tile && finish == "worn") wear(tile, m);
    // Picks about every third cell by a fixed hash, so a level gets the same trees on each run:
    // cell (1, 1) gives 18 and qualifies, cell (0, 1) gives 11 and does not.
    if (biome.empty() && (c.first * 7 + c.second * 11) % 3 == 0 &&
        !(finish == "without_sidewalk" && CityKit::has_without_sidewalk(m))) {
      const struct {
        int a, b;
        glm::vec3 offset;
      } corners[4] = {{1, 2, {0.79f, RIDE_Y, -0.79f}},
                      {2, 4, {0.79f, RIDE_Y, 0.79f}},
                      {4, 8, {-0.79f, RIDE_Y, 0.79f}},
                      {8, 1, {-0.79f, RIDE_Y, -0.79f}}};
      for (const auto& k : corners) {
        // Two neighbouring arms enclose the corner at this offset. Straight roads and dead ends
        // match no pair, and the break keeps a crossing to one tree.
        if ((m & k.a) && (m & k.b)) {
          place_kit(CityKit::DECOR_TREES[size_t(std::abs(c.first + c.second) % 3)], p + k.offset,
                    0.0f, 0.22f);
          break;
        }
      }
    }
    lamp(c, m, finish);
  }

  // Each overlay is listed for one mask, so this tries its four quarter turns until one equals the
  // tile's. The overlay becomes a child of the tile and moves with it.
  void wear(Node3D* tile, int m) {
    for (const auto& w : CityKit::WEAR_OVERLAYS) {
      int turned = w.mask;
      for (int q = 0; q < 4; ++q) {
        if (turned == m) {
          auto overlay = lib.instance(
              std::string(CityKit::PACK) + std::string(CityKit::ROAD_FOLDER) + std::string(w.model),
              "RoadWear");
          if (overlay) {
            // Lifted slightly so that the overlay and the road surface do not flicker through each
            // other.
            overlay->set_position({0, 0.002f, 0});
            overlay->set_rotation({0, -float(q) * PI * 0.5f, 0});
            tile->add_child(std::move(overlay));
          }
          return;
        }
        // Rotates the four bits left, which is one clockwise quarter turn seen from above: 3
        // becomes 6, then 12, then 9. The negative yaw above follows the same direction.
        turned = ((turned << 1) & 15) | ((turned & 8) ? 1 : 0);
      }
    }
  }

  // Decides from the cell's position alone whether a lamp stands here and on which side, then adds
  // the lamp and its pool of light. `shoulder` points from the road's middle to the lamp's side;
  // zero means no lamp.
  void lamp(Cell c, int m, const std::string& finish) {
    if (!lantern || finish == "without_sidewalk") return;
    int p = 7 * c.first + 11 * c.second;
    glm::vec3 shoulder(0), setback(0);
    // On straight roads two of five hash values get a lamp. The side alternates with the parity of
    // row plus column, and `setback` shifts the lamp along the road.
    if ((m == 5 || m == 10) && (p % 5 == 1 || p % 5 == 3)) {
      float s = (c.first + c.second) % 2 == 0 ? 1.0f : -1.0f;
      if (m == 5) {
        shoulder = {s, 0, 0};
        setback = {0, 0, 0.33f};
      } else {
        shoulder = {0, 0, s};
        setback = {0.33f, 0, 0};
      }
    } else if (m != 15 && p % 5 == 1 && p % 3 != 0) {
      // Bends and junctions use the corner between two open arms, like the trees in road(). Trees
      // take the cells where the same hash divides by 3, and the p % 3 test leaves those out, so
      // both do not claim one corner.
      if ((m & 1) && (m & 2))
        shoulder = {1, 0, -1};
      else if ((m & 2) && (m & 4))
        shoulder = {1, 0, 1};
      else if ((m & 4) && (m & 8))
        shoulder = {-1, 0, 1};
      else if ((m & 8) && (m & 1))
        shoulder = {-1, 0, -1};
    }
    if (shoulder == glm::vec3(0)) return;
    glm::vec3 pos = world(c) + shoulder * 0.82f + setback;
    pos.y = ROAD_Y + 0.02f;
    if (!place_kit(CityKit::NIGHT_STREETLAMP, pos, 0.0f, 0.79f, lantern)) return;
    auto* pool_node =
        root->make_child<MeshInstance3D>("Pool_" + std::to_string(counter++), pool_mesh);
    // Pulls the pool 0.17 back toward the road. Normalising keeps that distance equal for corner
    // lamps, whose `shoulder` is longer.
    glm::vec3 q = pos - glm::normalize(shoulder) * 0.17f;
    q.y += 0.015f;
    pool_node->set_position(q);
    pool_node->cast_shadow = false;
  }

  // Chooses the model in steps: a biome asset first, then a city style, then a special obstacle,
  // and last a candidate picked by the cell's hash. A biome asset that cannot be placed falls
  // through to the rest.
  void wall(Cell c, const std::string& style) {
    glm::vec3 p = world(c);
    if (style.rfind("biome:", 0) == 0) {
      std::string path = BiomeProfiles::asset_path(style);
      if (!path.empty() && place(path, p + glm::vec3(0, TILE_Y, 0))) return;
    }
    std::string model;
    if (auto s = CityKit::special_obstacle_model(style); !s.empty()) model = std::string(s);
    // The pack prefix is cut off because place_kit() puts it back.
    if (auto r = CityKit::resolve_city_style(style)) model = r->substr(CityKit::PACK.size());
    const auto* cands = CityKit::obstacle_candidates(style);
    if (!cands) cands = CityKit::obstacle_candidates("building");
    // Depends on the cell and the length of the id, so repeated runs agree. Cell (1, 2) with a
    // 6-letter id gives 17 + 62 + 6 = 85, which is candidate 1 of 4.
    int index = std::abs(c.first * 17 + c.second * 31 + int(id.size())) % cands->count;
    std::string chosen(cands->models[size_t(index)]);
    if (style == "rock" || style == "crates") {
      // Widens the base tile by 2 / 1.55, about 1.29, along x and z while its height stays as it
      // is.
      if (Node3D* base = place(CityKit::BASE_TILE_MODEL, p))
        base->set_scale({2.0f / 1.55f, 1.0f, 2.0f / 1.55f});
      place_kit(chosen, p + glm::vec3(0, 0.13f, 0), 0.0f, style == "crates" ? 0.42f : 0.48f);
      return;
    }
    if (model.empty()) model = chosen;
    // The folder in the path tells what the model stands on: these get a ground tile under them,
    // other models are set at tile height by themselves.
    bool prop = model.find("/Props/") != std::string::npos ||
                model.find("/Obstaculos/") != std::string::npos;
    bool watery = model.find("03_Paisagem/Agua/") != std::string::npos;
    if (prop) {
      place_kit(CityKit::GROUND_TILE, p + glm::vec3(0, TILE_Y, 0));
      place_kit(model, p + glm::vec3(0, RIDE_Y, 0));
    } else {
      place_kit(model, p + glm::vec3(0, TILE_Y, 0), 0.0f, 1.0f, watery ? water : nullptr);
    }
  }

  // Lays a base tile under each covered cell on the board and one model at the middle of them.
  void wide(const Json& entry, Cell anchor) {
    std::string style = json::get_text(entry, "style", "farm_01");
    std::vector<Cell> cells;
    for (const Json& f : json::get_array(entry, "footprint")) {
      if (auto c = cell_of(f)) cells.push_back(*c);
    }
    if (cells.empty()) {
      // Without a footprint the piece covers its anchor and the next column, moved one left at the
      // edge: with 5 columns, anchor column 4 covers 3 and 4. cells() reserves cells by the same
      // rule, so change both together.
      int c0 = anchor.second >= cols - 1 ? cols - 2 : anchor.second;
      cells = {{anchor.first, c0}, {anchor.first, c0 + 1}};
    }
    glm::vec3 sum(0);
    int n = 0;
    for (Cell c : cells) {
      if (!on_board(c)) continue;
      Node3D* base = place(CityKit::BASE_TILE_MODEL, world(c));
      if (base) base->set_scale({2.0f / 1.55f, 1.0f, 2.0f / 1.55f});
      sum += world(c);
      ++n;
    }
    // Fewer than two cells on the board leave no room for the piece, so just the base tiles
    // remain.
    if (n < 2) return;
    std::string model;
    if (auto r = CityKit::resolve_city_style(style)) model = r->substr(CityKit::PACK.size());
    if (model.empty()) model = std::string(CityKit::special_obstacle_model(style));
    if (model.empty()) return;
    place_kit(model, sum / float(n) + glm::vec3(0, TILE_Y, 0));
  }

  // A vehicle at a cell in the lane of its heading (a grid direction), facing it.
  void vehicle(std::string_view type, Cell at, Cell toward) {
    std::string_view model = CityKit::vehicle_model(type);
    if (model.empty()) model = CityKit::vehicle_model("car");
    int dr = toward.first - at.first, dc = toward.second - at.second;
    // Reduces the heading to one grid step. A diagonal keeps its row part, and equal cells fall
    // back to facing up the board.
    dr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
    dc = dc > 0 ? 1 : dc < 0 ? -1 : 0;
    if (dr != 0 && dc != 0) dc = 0;
    if (dr == 0 && dc == 0) dr = -1;
    PlaneVector off = TrafficLanes::offset(GridCell{dr, dc});
    glm::vec3 p = world(at) + glm::vec3(float(off.x), RIDE_Y, float(off.y));
    auto holder = std::make_unique<Node3D>("Vehicle_" + std::to_string(counter++));
    holder->set_position(p);
    // Yaw 0 faces up the board (dr = -1); a heading to the right (dc = 1) gives atan2(-1, 0), a
    // quarter turn clockwise. The holder carries the heading, and the model inside it has its own
    // half turn and scale.
    holder->set_rotation({0, std::atan2(-float(dc), -float(dr)), 0});
    auto m = lib.instance(std::string(CityKit::PACK) + std::string(model), "CityVehicleModel");
    if (!m) return;
    m->set_rotation({0, PI, 0});
    m->set_scale(glm::vec3(float(CityKit::VEHICLE_SCALE)));
    holder->add_child(std::move(m));
    root->add_child(std::move(holder));
  }

  // First reserves the cells under wide pieces, then walks the grid once. A reserved cell gets
  // neither road nor wall, even if it is listed among the walls.
  void cells() {
    std::map<Cell, const Json*> multi;
    for (const Json& e : json::get_array(level, "wall_styles")) {
      auto a = at_of(e);
      if (!a) continue;
      std::string style = json::get_text(e, "style");
      // The farm styles and models from the 2x1 folder are wide even when the record has no
      // footprint.
      bool wide_piece = json::get_array(e, "footprint").size() > 1 || style == "farm_01" ||
                        style == "farm_02" || style.find("Tiles_2x1/") != std::string::npos;
      if (!wide_piece) continue;
      std::vector<Cell> fp;
      for (const Json& f : json::get_array(e, "footprint")) {
        if (auto c = cell_of(f)) fp.push_back(*c);
      }
      if (fp.empty()) {
        int c0 = a->second >= cols - 1 ? cols - 2 : a->second;
        fp = {{a->first, c0}, {a->first, c0 + 1}};
      }
      for (Cell c : fp) multi[c] = &e;
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        Cell cell{r, c};
        auto it = multi.find(cell);
        if (it != multi.end()) {
          // Drawn once, when the walk reaches the record's own cell, which therefore has to be
          // among the cells it covers.
          if (at_of(*it->second) == cell) wide(*it->second, cell);
        } else if (!walls.count(cell)) {
          road(cell);
        } else {
          // A wall without a style record counts as a building; with several records the first one
          // wins.
          std::string style = "building";
          for (const Json& e : json::get_array(level, "wall_styles")) {
            if (at_of(e) == cell) {
              style = json::get_text(e, "style", "building");
              break;
            }
          }
          wall(cell, style);
        }
      }
    }
  }

  void markers_and_things() {
    const Json& route = json::get_array(level, "route");
    auto start = cell_of(level.value("start", Json()));
    // A missing start or goal is taken from the matching end of the route.
    if (!start && !route.empty()) start = cell_of(route.front());
    auto goal = cell_of(level.value("goal", Json()));
    if (!goal && !route.empty()) goal = cell_of(route.back());
    if (start) place_kit(CityKit::marker_model("start"), world(*start) + glm::vec3(0, ROAD_Y, 0));
    for (const Json& cp : json::get_array(level, "checkpoints")) {
      if (auto c = at_of(cp))
        place_kit(CityKit::marker_model("checkpoint"), world(*c) + glm::vec3(0, ROAD_Y, 0));
    }
    if (goal) place_kit(CityKit::marker_model("goal"), world(*goal) + glm::vec3(0, ROAD_Y, 0));
    for (const Json& p : json::get_array(level, "pickups")) {
      auto c = at_of(p);
      std::string_view model = CityKit::item_model(json::get_text(p, "kind", "coins"));
      if (c && !model.empty()) place_kit(model, world(*c) + glm::vec3(0, ROAD_Y, 0));
    }
    for (const Json& l : json::get_array(level, "landmarks")) {
      auto c = at_of(l);
      const auto* row = CityKit::landmark_model(json::get_text(l, "asset", "signpost"));
      if (!c || !row) continue;
      glm::vec3 p = world(*c);
      std::string_view model = row->model;
      if (model.empty()) {
        // A landmark row without a model stands for a tree, chosen by position: x = 2, z = -4
        // gives |14 - 52| = 38, which is tree 2.
        model = CityKit::DECOR_TREES[size_t(std::abs(int(p.x * 7) + int(p.z * 13)) % 3)];
      }
      place_kit(model, p + glm::vec3(0, 0.12f, 0), 0.0f, float(row->scale));
    }
    const Json& traffic = json::get_array(level, "traffic");
    const Json& types = json::get_array(level, "traffic_types");
    for (size_t i = 0; i < traffic.size(); ++i) {
      const Json& cycle = traffic[i];
      if (!cycle.is_array() || cycle.empty()) continue;
      auto first = cell_of(cycle[0]);
      // The first two waypoints give the heading. With a single waypoint both cells are equal, and
      // vehicle() uses its default.
      auto second = cycle.size() > 1 ? cell_of(cycle[1]) : first;
      if (!first || !second) continue;
      std::string type = i < types.size() ? json::to_text(types[i], "car") : "car";
      if (CityKit::vehicle_model(type).empty()) type = "car";
      vehicle(type, *first, *second);
    }
    if (start) {
      Cell toward = *start;
      if (route.size() > 1) {
        if (auto n = cell_of(route[1])) toward = *n;
      }
      vehicle("van", *start, toward);
    }
  }
};

}  // namespace

BoardModel build_board(KitLibrary& library, const Json& level, bool display_floor) {
  BoardModel out;
  out.root = std::make_unique<Node3D>("Board");
  Builder b{library, level, out.root.get()};
  b.display_floor = display_floor;
  // A missing size becomes 5, and zero or less becomes 1, so the grid has at least one cell.
  b.rows = int(std::max<int64_t>(1, json::get_int(level, "rows", 5)));
  b.cols = int(std::max<int64_t>(1, json::get_int(level, "cols", 5)));
  b.theme = json::get_text(level, "theme", "village");
  b.lighting = json::get_text(level, "lighting", "day");
  b.biome = BiomeProfiles::biome_of(level);
  b.id = json::get_text(level, "id");
  // The walls must be complete before cells() runs, because each road mask depends on its
  // neighbours.
  for (const Json& w : json::get_array(level, "walls")) {
    if (auto c = cell_of(w)) b.walls.insert(*c);
  }
  b.materials();
  b.ground();
  b.cells();
  b.markers_and_things();
  out.width = float(b.cols) * 2.0f;
  out.depth = float(b.rows) * 2.0f;
  return out;
}

void frame_board(Camera3D& camera, const BoardModel& board, float aspect, bool from_east,
                 float fill) {
  // Looks down at about 41 degrees (12.5 up for 14.5 back). With an orthographic camera, doubling
  // the distance below does not change the size of the picture.
  glm::vec3 offset(0, 12.5f, 14.5f);
  if (from_east) offset = {14.5f, 12.5f, 0};
  camera.set_orthogonal(10.0f, 0.5f, 200.0f);
  camera.look_at_from_position(offset * 2.0f, {0, 0, 0});
  glm::mat4 view = camera.view_matrix();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // Takes the eight corners of a box around the board, from the display floor at -0.7 up to 2.6
    // for the pieces, and finds their extent as the camera sees them.
    glm::vec3 p((i & 1 ? 0.5f : -0.5f) * board.width, i & 2 ? 2.6f : -0.7f,
                (i & 4 ? 0.5f : -0.5f) * board.depth);
    glm::vec4 v = view * glm::vec4(p, 1.0f);
    lo = glm::min(lo, glm::vec2(v));
    hi = glm::max(hi, glm::vec2(v));
  }
  glm::vec2 span = hi - lo;
  // The board's width fills the frame; a board deeper than the frame loses a little of its far
  // and near rows rather than shrinking to a stamp.
  float size = std::max(span.y * 0.9f, span.x / aspect) * fill;
  // The size is the height of the view, which is why the width was divided by the aspect. A span
  // of 20 by 12 at aspect 2 gives max(10.8, 10) = 10.8 times `fill`; a larger `fill` shows more
  // around the board.
  camera.set_size(size);
  // Centre the box in the frame: shift the camera along its own right and up axes.
  glm::vec2 mid = (lo + hi) * 0.5f;
  // The inverse view turns camera axes into world directions; the zero in w keeps the camera's
  // position out of them.
  glm::vec3 right = glm::vec3(glm::inverse(view) * glm::vec4(1, 0, 0, 0));
  glm::vec3 up = glm::vec3(glm::inverse(view) * glm::vec4(0, 1, 0, 0));
  camera.set_position(camera.position() + right * mid.x + up * mid.y);
}

}  // namespace velmor::kit
