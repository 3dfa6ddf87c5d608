// Landscape: the three street trees, rocks, bench and hedge (props standing on their origin),
// the ground, grove, plaza and garden tiles, the two-cell park and the water tiles. Water
// surfaces carry vertex colours (the board lays its water shader over them); their banks use
// plain materials so they keep their look.
#include "building_parts.h"
#include "kit_catalog.h"

namespace velmor::kit {
namespace {

// Tile parts are placed relative to this height. The park slab, for example, is centred at Y0 *
// 0.5 with height Y0, so its top lands exactly on Y0, and flat overlays add small lifts to it.
constexpr float Y0 = SURFACE;
const Rgb LEAF_A = hex("#5E9A48"), LEAF_B = hex("#77AE52"), LEAF_C = hex("#8DBE5E");
const Rgb OLIVE = hex("#8E9F6A"), OLIVE_LIGHT = hex("#A8B57E"), CYPRESS = hex("#3F6E4A");
const Rgb TRUNK = hex("#7A5238");

// A round street tree about 2.7 tall.
void canopy_tree(MeshBuilder& m, glm::vec3 p, float s) {
  m.cylinder(p, 0.16f * s, 0.1f * s, 1.2f * s, 7, TRUNK);
  m.push(at(p + glm::vec3(0, 0.95f * s, 0)) * tilt_z(0.6f));
  m.cylinder({0, 0, 0}, 0.07f * s, 0.05f * s, 0.5f * s, 6, TRUNK);
  m.pop();
  // Each entry is an offset from p in xyz and a radius in w, both multiplied by s. The lowest
  // clump reaches down to about 0.92 (1.45 - 0.62 * 0.86), below the 1.2 trunk top, so the trunk
  // end stays hidden in leaves.
  const glm::vec4 clumps[6] = {{-0.3f, 1.45f, 0.1f, 0.62f},  {0.35f, 1.5f, -0.05f, 0.6f},
                               {0.0f, 1.55f, 0.35f, 0.55f},  {0.05f, 1.5f, -0.35f, 0.55f},
                               {-0.05f, 2.05f, 0.0f, 0.58f}, {0.3f, 1.95f, 0.25f, 0.4f}};
  const Rgb leaves[3] = {LEAF_A, LEAF_B, LEAF_C};
  for (int i = 0; i < 6; ++i) {
    glm::vec3 c = p + glm::vec3(clumps[i].x, clumps[i].y, clumps[i].z) * s;
    float r = clumps[i].w * s;
    m.sphere(c, glm::vec3(r, r * 0.86f, r), 8, 5, leaves[(i + 1) % 3]);
  }
}

// Unlike the round tree, this one has a leaning trunk, two mirrored branches starting inside it at
// 0.8, and crowns squashed to 0.55 of their radius, which gives the flat layered look.
void olive_tree(MeshBuilder& m, glm::vec3 p, float s) {
  m.push(at(p) * tilt_z(0.12f));
  m.cylinder({0, 0, 0}, 0.18f * s, 0.12f * s, 0.9f * s, 7, hex("#8A7560"));
  m.pop();
  for (int b = -1; b <= 1; b += 2) {
    m.push(at(p + glm::vec3(0.05f * s, 0.8f * s, 0)) * tilt_z(-0.6f * float(b)));
    m.cylinder({0, 0, 0}, 0.08f * s, 0.05f * s, 0.6f * s, 6, hex("#8A7560"));
    m.pop();
  }
  const glm::vec4 crowns[5] = {{-0.45f, 1.35f, 0.0f, 0.5f},
                               {0.45f, 1.4f, 0.1f, 0.5f},
                               {0.0f, 1.6f, -0.2f, 0.55f},
                               {0.0f, 1.5f, 0.35f, 0.45f},
                               {0.1f, 1.85f, 0.05f, 0.4f}};
  for (int i = 0; i < 5; ++i) {
    glm::vec3 c = p + glm::vec3(crowns[i].x, crowns[i].y, crowns[i].z) * s;
    float r = crowns[i].w * s;
    m.sphere(c, glm::vec3(r, r * 0.55f, r), 8, 4, i % 2 ? OLIVE_LIGHT : OLIVE);
  }
}

void cypress_tree(MeshBuilder& m, glm::vec3 p, float s) {
  m.cylinder(p, 0.1f * s, 0.08f * s, 0.4f * s, 6, TRUNK);
  m.sphere(p + glm::vec3(0, 1.35f * s, 0), glm::vec3(0.48f, 1.12f, 0.48f) * s, 8, 6, CYPRESS);
  m.sphere(p + glm::vec3(0.06f, 1.9f * s, 0.04f), glm::vec3(0.3f, 0.7f, 0.3f) * s, 7, 5,
           lighten(CYPRESS, 0.12f));
}

// Here r holds the three radii. The centre sits at 0.55 of the height radius, so the rock is sunk
// into the ground: with r.y = 0.72 it runs from about -0.32 to 1.12 and shows no round underside.
void boulder(MeshBuilder& m, glm::vec3 p, glm::vec3 r, float yaw, Rgb c) {
  m.push(at(p, yaw));
  m.sphere({0, r.y * 0.55f, 0}, r, 6, 3, c);
  m.pop();
}

void rock_cluster(MeshBuilder& m, float s) {
  boulder(m, {-0.35f * s, 0, 0.05f * s}, glm::vec3(0.55f, 0.6f, 0.5f) * s, 0.3f, pal::STONE);
  boulder(m, {0.38f * s, 0, -0.15f * s}, glm::vec3(0.48f, 0.72f, 0.44f) * s, 1.1f, pal::STONE_DARK);
  boulder(m, {0.15f * s, 0, 0.42f * s}, glm::vec3(0.32f, 0.36f, 0.3f) * s, 2.0f, hex("#A49C8E"));
  boulder(m, {-0.1f * s, 0, -0.45f * s}, glm::vec3(0.3f, 0.3f, 0.28f) * s, 0.7f, pal::STONE);
  m.sphere({-0.55f * s, 0.02f, 0.45f * s}, glm::vec3(0.14f, 0.1f, 0.14f) * s, 5, 3,
           pal::GRASS_DARK);
}

// The backrest is on the -z side, so at yaw 0 the sitter looks toward +z. Callers choose yaw from
// that.
void bench(MeshBuilder& m, glm::vec3 p, float s, float yaw = 0.0f) {
  // The scale applies first, then yaw and position, so p stays in tile units while the dimensions
  // below are full-size ones. The matching pop at the end is needed, or later shapes on this
  // builder would inherit the transform.
  m.push(at(p, yaw) * sized(glm::vec3(s)));
  const Rgb iron = hex("#3F4B4E");
  for (int i = -1; i <= 1; i += 2) {
    m.box({0.52f * float(i), 0.2f, 0.02f}, {0.06f, 0.4f, 0.4f}, iron, 0.015f);
  }
  // Slats are 0.11 deep at a 0.13 step, leaving gaps of 0.02 between them.
  for (int k = 0; k < 3; ++k) {
    m.box({0, 0.42f, -0.12f + 0.13f * float(k)}, {1.2f, 0.045f, 0.11f}, pal::WOOD, 0.012f);
  }
  for (int k = 0; k < 2; ++k) {
    m.box({0, 0.6f + 0.14f * float(k), -0.2f}, {1.2f, 0.1f, 0.04f}, pal::WOOD, 0.012f);
  }
  // These uprights run from 0.44 to 0.80, tying both back slats (0.55 to 0.79) to the seat.
  m.box({0.52f, 0.62f, -0.2f}, {0.05f, 0.36f, 0.05f}, iron);
  m.box({-0.52f, 0.62f, -0.2f}, {0.05f, 0.36f, 0.05f}, iron);
  m.pop();
}

// Here h is the height of the pole alone. The lantern fills h to h + 0.16 and the cap ends at h +
// 0.20, so a 0.62 post stands 0.82 tall. Widths do not follow h.
void lamp_post(MeshBuilder& m, glm::vec3 p, float h) {
  m.cylinder(p, 0.05f, 0.035f, h, 8, hex("#3F4B4E"), 0.01f);
  m.box(p + glm::vec3(0, h + 0.08f, 0), {0.14f, 0.16f, 0.14f}, hex("#F8E3A6"), 0.03f);
  m.box(p + glm::vec3(0, h + 0.18f, 0), {0.18f, 0.04f, 0.18f}, hex("#3F4B4E"), 0.01f);
}

// Extents are full widths centred on the origin, not half widths. A negative extent_z, the
// default, means a square area.
void tufts(MeshBuilder& m, int seed, int count, float extent, float extent_z = -1.0f) {
  if (extent_z < 0) extent_z = extent;
  for (int i = 0; i < count; ++i) {
    // The noise arguments swap roles between x and z. With the same arguments in both, the two
    // coordinates would match and the tufts would line up on a diagonal.
    float x = (noise01(seed, i) - 0.5f) * extent, z = (noise01(i, seed + 7) - 0.5f) * extent_z;
    float r = 0.05f + 0.04f * noise01(seed + i, 3);
    m.sphere({x, Y0 + 0.005f, z}, {r, r * 0.6f, r}, 5, 3, i % 3 ? pal::GRASS_DARK : LEAF_C);
  }
}

// Works like tufts but needs both extents. Petal colours cycle with the index, so the four tones
// stay evenly shared whatever the positions.
void flowers(MeshBuilder& m, int seed, int count, float extent, float extent_z) {
  const Rgb petals[4] = {pal::BERRY, pal::SUN, pal::CREAM, hex("#F08A5D")};
  for (int i = 0; i < count; ++i) {
    float x = (noise01(seed * 3, i) - 0.5f) * extent, z = (noise01(i, seed * 5) - 0.5f) * extent_z;
    m.box({x, Y0 + 0.03f, z}, {0.05f, 0.05f, 0.05f}, petals[i % 4], 0.015f);
  }
}

// Kinds 0, 1 and 2 pick the round, olive and cypress trees at full scale. Another value adds no
// geometry, yet a model is still built.
ModelData tree_model(const std::string& name, int kind) {
  KitModel k(name);
  MeshBuilder& m = k.paint();
  if (kind == 0) canopy_tree(m, {0, 0, 0}, 1.0f);
  if (kind == 1) olive_tree(m, {0, 0, 0}, 1.0f);
  if (kind == 2) cypress_tree(m, {0, 0, 0}, 1.0f);
  return k.build();
}

ModelData rocks() {
  KitModel k("nat_city_rochas_a");
  rock_cluster(k.paint(), 1.0f);
  return k.build();
}

ModelData bench_model() {
  KitModel k("prp_city_banco_a");
  bench(k.paint(), {0, 0, 0}, 1.0f);
  return k.build();
}

ModelData hedge() {
  KitModel k("prp_city_sebe_a");
  MeshBuilder& m = k.paint();
  m.box({0, 0.05f, 0}, {1.7f, 0.1f, 0.6f}, hex("#A58C6E"), 0.02f);
  // The body spans 0.10 to 0.66, resting on the planter's top. The leafy heads below are centred
  // on its upper edge and overlap (radius 0.2 at a 0.32 step), which breaks up the flat top.
  m.box({0, 0.38f, 0}, {1.6f, 0.56f, 0.5f}, hex("#4E8A47"), 0.1f);
  for (int i = 0; i < 5; ++i) {
    m.sphere({-0.64f + 0.32f * float(i), 0.66f, 0.02f}, {0.2f, 0.12f, 0.22f}, 7, 3,
             i % 2 ? hex("#5E9A52") : hex("#4E8A47"));
  }
  const Rgb petals[3] = {pal::BERRY, pal::CREAM, pal::SUN};
  // Flowers go on the +z face only. That face is at z = 0.25 and each box spans 0.245 to 0.275, so
  // it is slightly embedded instead of floating.
  for (int i = 0; i < 7; ++i) {
    m.box({-0.7f + 0.23f * float(i), 0.3f + 0.2f * noise01(i, 4), 0.26f}, {0.05f, 0.05f, 0.03f},
          petals[i % 3], 0.01f);
  }
  return k.build();
}

ModelData ground(const std::string& name, bool paved) {
  KitModel k(name);
  MeshBuilder& m = k.paint();
  if (paved) {
    paved_lot(m, hex("#CFC3AB"), pal::KERB);
    // This setting stays in force on the builder until changed, so it is switched off for the flat
    // joint lines alone and back on before the pebbles.
    m.set_occluding(false);
    for (int i = 0; i < 9; ++i) {
      float x = -0.8f + 0.2f * float(i);
      // The 0.0008 lift keeps the joints from sharing a plane with the paving, which would make
      // them flicker.
      strip(m, {x, -0.9f}, {x, 0.9f}, 0.01f, Y0 + 0.0008f, hex("#BDB097"));
    }
    m.set_occluding(true);
    for (int i = 0; i < 5; ++i) {
      float x = (noise01(i, 9) - 0.5f) * 1.5f, z = (noise01(9, i) - 0.5f) * 1.5f;
      // Only points inside the central square on both axes are dropped: (0.3, -0.2) goes, (0.3,
      // 0.6) stays. A dropped point is not drawn again, so five is the upper limit, not the count.
      if (std::abs(x) < 0.45f && std::abs(z) < 0.45f) continue;
      m.sphere({x, Y0, z}, {0.06f, 0.04f, 0.05f}, 5, 3, pal::STONE);
    }
  } else {
    grass_lot(m, pal::GRASS, hex("#C9BB9C"));
    // Keep the middle clear: props stand there.
    for (int i = 0; i < 10; ++i) {
      float x = (noise01(i, 21) - 0.5f) * 1.7f, z = (noise01(21, i) - 0.5f) * 1.7f;
      // The same test as on the paved tile, with a wider clear square of 0.55 and up to ten tufts.
      if (std::abs(x) < 0.55f && std::abs(z) < 0.55f) continue;
      float r = 0.05f + 0.04f * noise01(i, 2);
      m.sphere({x, Y0 + 0.005f, z}, {r, r * 0.6f, r}, 5, 3, i % 3 ? pal::GRASS_DARK : LEAF_C);
    }
  }
  return k.build();
}

ModelData grove() {
  KitModel k("tr_city_grove_a_1x1");
  MeshBuilder& m = k.paint();
  grass_lot(m, pal::GRASS_DARK, hex("#B9AC8E"));
  // Scales and positions are balanced so crowns stay within the tile. This tree's leaves reach x =
  // -0.4 - 0.92 * 0.55, about -0.91, against a tile edge at -1. Check this sum before enlarging or
  // moving a tree.
  canopy_tree(m, {-0.4f, Y0, -0.35f}, 0.55f);
  canopy_tree(m, {0.45f, Y0, -0.2f}, 0.48f);
  cypress_tree(m, {-0.15f, Y0, 0.5f}, 0.45f);
  canopy_tree(m, {0.45f, Y0, 0.55f}, 0.36f);
  tufts(m, 5, 8, 1.7f);
  return k.build();
}

ModelData plaza() {
  KitModel k("tr_city_plaza_a_1x1");
  MeshBuilder& m = k.paint();
  paved_lot(m, hex("#DCCFB4"), pal::KERB);
  m.set_occluding(false);
  m.ring({0, Y0 + 0.001f, 0}, 0.55f, 0.7f, 16, hex("#C7B89A"));
  m.set_occluding(true);
  // A round well-fountain: stone basin, water and a little roof on posts.
  m.cylinder({0, Y0, 0}, 0.42f, 0.42f, 0.22f, 14, pal::STONE, 0.03f, hex("#CFC8BA"));
  // The basin is a solid drum with its top at Y0 + 0.22, not a hollow bowl. The water ends at Y0 +
  // 0.225, so just 0.005 of it shows; lowering it would bury it in the stone.
  m.cylinder({0, Y0 + 0.2f, 0}, 0.34f, 0.34f, 0.025f, 14, pal::WATER);
  // Posts rise from Y0 + 0.2 to Y0 + 0.8, starting inside the basin and ending 0.02 above the
  // eaves height so no gap opens under the roof.
  for (int s = -1; s <= 1; s += 2) {
    m.box({0.33f * float(s), Y0 + 0.5f, 0}, {0.05f, 0.6f, 0.05f}, pal::WOOD_DARK, 0.01f);
  }
  // The quarter turn lays the roof's 0.9 side along x, where it covers the posts at x = -0.33 and
  // 0.33.
  m.push(turn(PI_F * 0.5f));
  m.gable_roof({0, 0, 0}, {0.5f, 0.9f}, Y0 + 0.78f, Y0 + 1.0f, pal::TERRACOTTA, pal::WOOD, 0.04f);
  m.pop();
  m.box({0, Y0 + 0.62f, 0}, {0.62f, 0.03f, 0.03f}, pal::WOOD_DARK);
  m.box({0, Y0 + 0.5f, 0}, {0.06f, 0.1f, 0.06f}, pal::WOOD);
  bench(m, {0, Y0, -0.78f}, 0.4f);
  bench(m, {-0.78f, Y0, 0}, 0.4f, PI_F * 0.5f);
  lamp_post(m, {0.75f, Y0, 0.75f}, 0.6f);
  // The two pots take opposite corners, (0.72, -0.72) and (-0.72, 0.72), leaving the +x +z corner
  // to the lamp.
  for (int i = 0; i < 2; ++i) {
    float x = i ? -0.72f : 0.72f, z = i ? 0.72f : -0.72f;
    m.cylinder({x, Y0, z}, 0.14f, 0.16f, 0.16f, 8, hex("#C88A5A"), 0.02f);
    bush(m, {x, Y0 + 0.14f, z}, 0.12f, LEAF_B);
  }
  return k.build();
}

ModelData garden() {
  KitModel k("tr_city_garden_a_1x1");
  MeshBuilder& m = k.paint();
  grass_lot(m, pal::GRASS, hex("#C9BB9C"));
  // Three beds of soil with rows of greens, a low picket fence and a little shed.
  const Rgb crops[3] = {hex("#6DAA45"), hex("#E0A63A"), hex("#D4553F")};
  // Beds lie at z = -0.55, -0.10 and 0.35, each 0.3 deep, with 0.15 of grass between. They end at
  // x = 0.45, clear of the shed, which starts at 0.52.
  for (int i = 0; i < 3; ++i) {
    float z = -0.55f + 0.45f * float(i);
    m.box({-0.15f, Y0 + 0.04f, z}, {1.2f, 0.08f, 0.3f}, pal::SOIL, 0.02f);
    for (int j = 0; j < 6; ++j) {
      m.sphere({-0.65f + 0.2f * float(j), Y0 + 0.1f, z}, {0.07f, 0.06f, 0.07f}, 6, 3, LEAF_A);
      // Every second plant bears a fruit, so a bed of six gets three, all in the colour of that
      // bed.
      if (j % 2 == 0) {
        m.sphere({-0.62f + 0.2f * float(j), Y0 + 0.16f, z + 0.03f}, glm::vec3(0.035f), 5, 3,
                 crops[i]);
      }
    }
  }
  for (int i = 0; i < 11; ++i) {
    float x = -0.9f + 0.18f * float(i);
    m.box({x, Y0 + 0.12f, 0.88f}, {0.05f, 0.24f, 0.03f}, pal::CREAM, 0.01f);
  }
  m.box({0, Y0 + 0.16f, 0.88f}, {1.84f, 0.03f, 0.02f}, pal::CREAM);
  m.box({0.72f, Y0 + 0.25f, -0.62f}, {0.4f, 0.5f, 0.4f}, pal::WOOD, 0.02f);
  // Eaves and ridge heights are passed as tile heights, so the position's y stays 0. The 0.48
  // footprint overhangs the 0.4 walls by 0.04 on each side.
  m.gable_roof({0.72f, 0, -0.62f}, {0.48f, 0.48f}, Y0 + 0.5f, Y0 + 0.7f, pal::TERRACOTTA, pal::WOOD,
               0.03f);
  // The shed's front wall is at z = -0.42 and the door fills -0.42 to -0.40, so it stands proud of
  // the wall.
  m.box({0.72f, Y0 + 0.2f, -0.41f}, {0.14f, 0.3f, 0.02f}, pal::WOOD_DARK);
  // A watering can by the beds.
  m.cylinder({0.6f, Y0, 0.45f}, 0.07f, 0.06f, 0.12f, 8, pal::SEA, 0.01f);
  return k.build();
}

ModelData park() {
  KitModel k("tr_city_park_a_2x1");
  MeshBuilder& m = k.paint();
  // This tile covers two cells, 4.0 by 2.0, so it builds its own slab and kerb in place of the lot
  // helpers used by the single-cell tiles.
  m.box2({0, Y0 * 0.5f, 0}, {4.0f, Y0, 2.0f}, pal::GRASS, hex("#7D6B55"), 0.012f);
  kerb_band(m, 4.0f, 2.0f, 0.06f, 0.018f, hex("#C9BB9C"), 0.006f);
  // A winding gravel path, a pond with a bridge-less rim, trees, benches and lamps.
  m.set_occluding(false);
  std::vector<glm::vec2> path;
  // Thirteen points give twelve segments from x = -1.95 to 1.95, just short of the tile ends.
  for (int i = 0; i <= 12; ++i) {
    float x = -1.95f + 3.9f * float(i) / 12.0f;
    path.push_back({x, 0.35f * std::sin(x * 1.3f)});
  }
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // Neighbouring segments overlap at the bends. Alternating the height by 0.0001 keeps the
    // overlaps from being coplanar.
    strip(m, path[i], path[i + 1], 0.32f, Y0 + 0.002f + 0.0001f * float(i % 2), hex("#D9C9A5"));
  }
  m.set_occluding(true);
  // The pond is a stack of thin layers whose order matters: stone top at Y0 + 0.02, water at Y0 +
  // 0.021, lily pads at Y0 + 0.023. Raising one means raising those above it.
  m.cylinder({1.05f, Y0 - 0.01f, -0.45f}, 0.5f, 0.5f, 0.03f, 16, pal::STONE, 0.01f);
  m.cylinder({1.05f, Y0 + 0.005f, -0.45f}, 0.42f, 0.42f, 0.016f, 16, pal::WATER);
  m.disc({0.95f, Y0 + 0.023f, -0.4f}, 0.07f, 7, LEAF_B);
  m.disc({1.2f, Y0 + 0.023f, -0.55f}, 0.05f, 7, LEAF_A);
  canopy_tree(m, {-1.45f, Y0, -0.45f}, 0.5f);
  canopy_tree(m, {-0.55f, Y0, 0.6f}, 0.42f);
  olive_tree(m, {0.3f, Y0, -0.55f}, 0.42f);
  cypress_tree(m, {1.7f, Y0, 0.55f}, 0.4f);
  bench(m, {-0.6f, Y0, -0.35f}, 0.36f);
  // Turned by half a circle, this bench faces -z, toward the path, from the opposite side to the
  // first one.
  bench(m, {0.85f, Y0, 0.6f}, 0.36f, PI_F);
  lamp_post(m, {0.15f, Y0, 0.55f}, 0.62f);
  lamp_post(m, {-1.5f, Y0, 0.55f}, 0.62f);
  flowers(m, 4, 16, 3.6f, 1.7f);
  tufts(m, 8, 10, 3.6f, 1.7f);
  return k.build();
}

// Water tiles. `land` holds the sides (north 1, east 2) that are bank instead of water.
ModelData water(const std::string& name, int land) {
  // Bank shapes pass an empty Rgb because their colour is given to the plain material; the water
  // below is painted per cell instead. Keeping them in separate nodes lets the water be treated on
  // its own.
  KitModel k(name);
  int bank_node = k.node("Bank");
  MeshBuilder& soil = k.plain(bank_node, "Water_Bank_Soil", hex("#8A7358"), 0.95f);
  MeshBuilder& grass = k.plain(bank_node, "Water_Bank_Grass", hex("#7FA653"), 0.95f);
  MeshBuilder& stone = k.plain(bank_node, "Water_Bank_Stone", hex("#B3AB9C"), 0.9f);
  // The basin under the water, below the road level.
  soil.box({0, 0.025f, 0}, {2.0f, 0.05f, 2.0f}, Rgb{}, 0.01f);
  // The water starts as the full tile and is pulled in on each side where land has a bit set. A
  // value of 0 leaves open water, 1 a north bank, and 3 both banks.
  float x0 = -HALF, x1 = HALF, z0 = -HALF, z1 = HALF;
  if (land & 1) z0 = -0.45f;
  if (land & 2) x1 = 0.45f;
  if (land & 1) {
    // Grass tops out at 0.095, a little above the 0.07 water, and overlaps the soil strip under
    // it. It ends at z = -0.56 while the water begins at -0.45; the stones centred at -0.53
    // straddle that strip.
    grass.box({0, 0.075f, -0.78f}, {2.0f, 0.04f, 0.44f}, Rgb{}, 0.01f);
    soil.box({0, 0.045f, -0.78f}, {2.0f, 0.05f, 0.44f}, Rgb{});
    for (int i = 0; i < 6; ++i) {
      stone.sphere({-0.85f + 0.34f * float(i), 0.075f, -0.53f}, {0.12f, 0.07f, 0.1f}, 6, 3, Rgb{});
    }
  }
  if (land & 2) {
    // The east bank; with a north bank too it starts where that one ends.
    float z_from = (land & 1) ? -0.56f : -HALF;
    // Centre and length of the bank from its two ends. Taking HALF as 1, a corner tile gives zc =
    // 0.22 and zl = 1.56, covering -0.56 to 1; without the north bank they are 0 and 2.
    float zc = (z_from + HALF) * 0.5f, zl = HALF - z_from;
    grass.box({0.78f, 0.075f, zc}, {0.44f, 0.04f, zl}, Rgb{}, 0.01f);
    soil.box({0.78f, 0.045f, zc}, {0.44f, 0.05f, zl}, Rgb{});
    for (int i = 0; i < 5; ++i) {
      // Spreads five stones evenly, keeping 0.15 free at both ends whatever the bank's length.
      float z = z_from + 0.15f + (zl - 0.3f) * float(i) / 4.0f;
      stone.sphere({0.53f, 0.075f, z}, {0.1f, 0.07f, 0.12f}, 6, 3, Rgb{});
    }
  }
  // The water: a tessellated surface, deeper toward the middle.
  MeshBuilder& w = k.paint(k.node("Water"));
  const int n = 6;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      float ax = x0 + (x1 - x0) * float(i) / n, bx = x0 + (x1 - x0) * float(i + 1) / n;
      float az = z0 + (z1 - z0) * float(j) / n, bz = z0 + (z1 - z0) * float(j + 1) / n;
      float cx = (ax + bx) * 0.5f, cz = (az + bz) * 0.5f;
      // Distance from the cell's centre to the nearest side of the water, open sides included. On
      // a full tile with HALF as 1, the rings give 0.17, 0.5 and 0.83, so t is about 0.28, 0.83
      // and 1: pale outside, full depth colour in the middle.
      float edge = std::min({cx - x0, x1 - cx, cz - z0, z1 - cz});
      float t = std::clamp(edge / 0.6f, 0.0f, 1.0f);
      Rgb c = mix(hex("#A9DCE3"), hex("#6FB9CB"), t);
      // This corner order makes the face point up. Reversing it would turn the surface toward the
      // basin.
      w.quad({ax, 0.07f, az}, {ax, 0.07f, bz}, {bx, 0.07f, bz}, {bx, 0.07f, az}, c);
    }
  }
  k.ao.strength = 0.0f;
  return k.build();
}

ModelData pond() {
  KitModel k("tr_city_pond_a_1x1");
  int bank_node = k.node("Bank");
  MeshBuilder& grass = k.plain(bank_node, "Water_Bank_Grass", hex("#7FA653"), 0.95f);
  MeshBuilder& soil = k.plain(bank_node, "Water_Bank_Soil", hex("#8A7358"), 0.95f);
  MeshBuilder& stone = k.plain(bank_node, "Water_Bank_Stone", hex("#B3AB9C"), 0.9f);
  // Grass lot with a round hole for the pond, one quadrant at a time (a prism each).
  soil.box({0, 0.03f, 0}, {2.0f, 0.06f, 2.0f}, Rgb{}, 0.01f);
  const float radius = 0.72f;
  for (int q = 0; q < 4; ++q) {
    // Each pass works in its own axes, u and v, a quarter turn apart, so one outline recipe serves
    // all four corners.
    float a0 = PI_F * 0.5f * float(q);
    glm::vec2 u(std::cos(a0), std::sin(a0)), v(-std::sin(a0), std::cos(a0));
    std::vector<glm::vec2> lawn = {u * radius, u * HALF, (u + v) * HALF, v * HALF};
    // The arc runs back from v to u, closing the loop begun at u * radius. Its last point repeats
    // that first one, so it is left out of the insert to avoid a zero-length edge.
    auto bend = arc({0, 0}, radius, a0 + PI_F * 0.5f, a0, 6);
    lawn.insert(lawn.end(), bend.begin(), bend.end() - 1);
    grass.prism(lawn, 0.06f, Y0, Rgb{});
  }
  auto rim = arc({0, 0}, radius, 0.0f, 2.0f * PI_F, 18);
  // A full circle ends where it began; without this the first stone would be placed twice.
  rim.pop_back();
  for (size_t i = 0; i < rim.size(); ++i) {
    glm::vec2 p = rim[i] * 1.0f;
    // Stones centred on the cut edge hide the seam between lawn and water.
    stone.sphere({p.x, Y0 - 0.01f, p.y}, {0.11f, 0.07f, 0.1f}, 6, 3, Rgb{});
  }
  MeshBuilder& w = k.paint(k.node("Water"));
  // Uses the same 0.72 as radius above, so the water meets the lawn's cut edge. Change both
  // together.
  auto inner = arc({0, 0}, 0.72f, 0.0f, 2.0f * PI_F, 18);
  inner.pop_back();
  for (size_t i = 0; i < inner.size(); ++i) {
    glm::vec2 a = inner[i], b = inner[(i + 1) % inner.size()];
    // One slice of a fan around the centre; the modulo above closes the last slice. Passing b
    // before a makes it face up.
    w.triangle({0, 0.075f, 0}, {b.x, 0.075f, b.y}, {a.x, 0.075f, a.y}, hex("#6FB9CB"));
  }
  // Lily pads and reeds.
  MeshBuilder& deco = k.paint(k.node("Reeds"));
  // Pads float 0.005 above the water at 0.075, and the blossom rests on the second pad.
  deco.disc({-0.2f, 0.08f, 0.15f}, 0.09f, 7, LEAF_B);
  deco.disc({0.25f, 0.08f, -0.2f}, 0.07f, 7, LEAF_A);
  deco.box({0.27f, 0.09f, -0.22f}, {0.04f, 0.02f, 0.04f}, pal::BERRY, 0.008f);
  // Reeds cluster on one arc, 3.6 to 4.32 radians, at 0.62, inside the shoreline. Their feet start
  // at 0.07, just under the water, and heights alternate between 0.28 and 0.34.
  for (int i = 0; i < 5; ++i) {
    float a = 3.6f + 0.18f * float(i);
    glm::vec2 p = glm::vec2(std::cos(a), std::sin(a)) * 0.62f;
    deco.cylinder({p.x, 0.07f, p.y}, 0.015f, 0.008f, 0.28f + 0.06f * float(i % 2), 4, LEAF_A);
  }
  k.ao.strength = 0.3f;
  return k.build();
}

}  // namespace

// Registers makers without running them, so no model is built here. Adding a path twice would
// replace the earlier maker. Functions with parameters are wrapped in lambdas, and the name each
// passes must match its file name without the extension.
void add_landscape(Catalog& c) {
  const std::string pack(CityKit::PACK);
  c.add(pack + "03_Paisagem/Props/nat_city_arvore_copa_a.glb",
        [] { return tree_model("nat_city_arvore_copa_a", 0); });
  c.add(pack + "03_Paisagem/Props/nat_city_oliveira_a.glb",
        [] { return tree_model("nat_city_oliveira_a", 1); });
  c.add(pack + "03_Paisagem/Props/nat_city_cipreste_a.glb",
        [] { return tree_model("nat_city_cipreste_a", 2); });
  c.add(pack + "03_Paisagem/Props/nat_city_rochas_a.glb", rocks);
  c.add(pack + "03_Paisagem/Props/prp_city_banco_a.glb", bench_model);
  c.add(pack + "03_Paisagem/Props/prp_city_sebe_a.glb", hedge);
  c.add(pack + "03_Paisagem/Tiles_1x1/tr_city_ground_a.glb",
        [] { return ground("tr_city_ground_a", false); });
  c.add(pack + "03_Paisagem/Tiles_1x1/tr_city_ground_b.glb",
        [] { return ground("tr_city_ground_b", true); });
  c.add(pack + "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb", grove);
  c.add(pack + "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb", plaza);
  c.add(pack + "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb", garden);
  c.add(pack + "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb", park);
  c.add(pack + "03_Paisagem/Agua/tr_city_water_center_a.glb",
        [] { return water("tr_city_water_center_a", 0); });
  c.add(pack + "03_Paisagem/Agua/tr_city_water_bank_a.glb",
        [] { return water("tr_city_water_bank_a", 1); });
  c.add(pack + "03_Paisagem/Agua/tr_city_water_corner_a.glb",
        [] { return water("tr_city_water_corner_a", 3); });
  c.add(pack + "03_Paisagem/Agua/tr_city_pond_a_1x1.glb", pond);
}

}  // namespace velmor::kit
