// Road tiles: the sixteen connection masks with and without sidewalks, the crosswalk, the
// signal crossing and the wear overlays. A tile is 2.0 x 2.0 with its asphalt 0.095 above its
// origin; curves follow the traffic's quarter arcs around the cell corner.
#include <cmath>
#include <string>

#include "domain/city_kit.h"
#include "kit_catalog.h"
#include "tile_parts.h"

namespace velmor::kit {
namespace {

constexpr int N = 1, E = 2, S = 4, W = 8;
constexpr float VERGE_TOP = 0.104f;

// Unit direction (x, z) of a side bit.
glm::vec2 side_dir(int bit) {
  switch (bit) {
    case N:
      return {0, -1};
    case E:
      return {1, 0};
    case S:
      return {0, 1};
    default:
      return {-1, 0};
  }
}

bool is_curve(int mask) { return mask == 3 || mask == 6 || mask == 12 || mask == 9; }

// The tile corner between two sides (signs of x and z).
glm::vec2 corner_of(int a, int b) {
  glm::vec2 d = side_dir(a) + side_dir(b);
  return {d.x, d.y};
}

// Angles (x toward +x, z toward +z) pointing from a tile corner into the tile along x and z.
float inward_x(glm::vec2 c) { return c.x > 0 ? PI_F : 0.0f; }
float inward_z(glm::vec2 c) { return c.y > 0 ? -PI_F * 0.5f : PI_F * 0.5f; }

std::vector<glm::vec2> rect(float x0, float z0, float x1, float z1) {
  return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

std::vector<glm::vec2> fillet(glm::vec2 c, float r) {
  std::vector<glm::vec2> pts = {c};
  auto a = arc(c, r, inward_z(c), inward_x(c), 6);
  if (std::abs(inward_x(c) - inward_z(c)) > PI_F) a = arc(c, r, inward_z(c), -PI_F, 6);
  pts.insert(pts.end(), a.begin(), a.end());
  return pts;
}

struct Style {
  bool sidewalks;
};

// A raised region: sidewalk paving with kerb sides, or a low grass verge.
void raised(MeshBuilder& m, const std::vector<glm::vec2>& outline, const Style& st) {
  if (st.sidewalks) {
    m.prism(outline, SURFACE - 0.01f, SIDEWALK_TOP, pal::KERB, pal::PAVING);
  } else {
    m.prism(outline, SURFACE - 0.01f, VERGE_TOP, hex("#7A6A50"), pal::GRASS);
  }
}

// Joints across a straight sidewalk strip along one closed side, and tufts on a verge.
void strip_detail(MeshBuilder& m, int side, const Style& st, int seed) {
  glm::vec2 d = side_dir(side);
  glm::vec2 along(-d.y, d.x);
  float mid = 0.8f;
  m.set_occluding(false);
  if (st.sidewalks) {
    for (int k = -3; k <= 3; ++k) {
      glm::vec2 c = d * mid + along * (float(k) * 0.28f);
      strip(m, c - d * 0.19f, c + d * 0.19f, 0.012f, SIDEWALK_TOP + 0.0008f, pal::PAVING_DARK);
    }
  } else {
    for (int k = 0; k < 4; ++k) {
      float t = -0.8f + 1.6f * noise01(seed * 7 + side, k);
      float o = mid + (noise01(seed, side * 11 + k) - 0.5f) * 0.2f;
      glm::vec2 c = d * o + along * t;
      m.set_occluding(true);
      m.box({c.x, VERGE_TOP + 0.02f, c.y}, {0.07f, 0.04f, 0.07f}, pal::GRASS_DARK, 0.015f);
      m.set_occluding(false);
    }
  }
  m.set_occluding(true);
}

void dash(MeshBuilder& m, glm::vec2 a, glm::vec2 b) { strip(m, a, b, 0.05f, DECAL, pal::PAINT); }

// The centre dashes: a 0.5 period along every straight arm so neighbouring tiles line up.
void markings(MeshBuilder& m, int mask) {
  m.set_occluding(false);
  int sides = __builtin_popcount(unsigned(mask));
  if (is_curve(mask)) {
    int a = (mask & N) ? N : S;
    int b = (mask & E) ? E : W;
    glm::vec2 c = corner_of(a, b);
    float a0 = inward_z(c), a1 = inward_x(c);
    if (std::abs(a1 - a0) > PI_F) a1 = -PI_F;
    for (int k = 0; k < 3; ++k) {
      float mid = a0 + (a1 - a0) * (1.0f + 2.0f * float(k)) / 6.0f;
      auto pts = arc(c, 1.0f, mid - 0.13f, mid + 0.13f, 2);
      for (size_t i = 0; i + 1 < pts.size(); ++i)
        strip(m, pts[i], pts[i + 1], 0.05f, DECAL, pal::PAINT);
    }
  } else if (mask == 5 || mask == 10) {
    glm::vec2 d = side_dir(mask == 5 ? S : E);
    for (float t : {-0.75f, -0.25f, 0.25f, 0.75f}) dash(m, d * (t - 0.13f), d * (t + 0.13f));
  } else if (mask == 0) {
    m.ring({0, DECAL, 0}, 0.34f, 0.39f, 20, pal::PAINT);
  } else {
    for (int bit : {N, E, S, W}) {
      if (!(mask & bit)) continue;
      glm::vec2 d = side_dir(bit);
      dash(m, d * 0.62f, d * 0.88f);
      if (sides >= 3) {
        // Give-way bar across the lane that enters the junction (traffic keeps right).
        glm::vec2 right(-d.y, d.x);
        strip(m, d * 0.64f + right * 0.02f, d * 0.64f + right * 0.58f, 0.05f, DECAL, pal::PAINT);
      }
    }
    if (sides == 1) {
      // A dead end: a short bar closing the pocket.
      int bit = mask;
      glm::vec2 d = side_dir(bit);
      glm::vec2 across(-d.y, d.x);
      strip(m, -d * 0.45f - across * 0.4f, -d * 0.45f + across * 0.4f, 0.06f, DECAL, pal::PAINT);
    }
  }
  m.set_occluding(true);
}

// The road of one mask: slab, raised regions (sidewalks or verges) and markings.
void road(MeshBuilder& m, int mask, const Style& st) {
  tile_slab(m, pal::ASPHALT, hex("#8F8474"), 8);
  float r = ROAD_HALF;
  if (is_curve(mask)) {
    int a = (mask & N) ? N : S;
    int b = (mask & E) ? E : W;
    glm::vec2 c = corner_of(a, b);
    raised(m, fillet(c, HALF - r), st);
    float a0 = inward_x(c), a1 = inward_z(c);
    if (std::abs(a1 - a0) > PI_F) a0 = -PI_F;
    std::vector<glm::vec2> outer = arc(c, HALF + r, a0, a1, 10);
    outer.push_back({c.x, -c.y});
    outer.push_back({-c.x, -c.y});
    outer.push_back({-c.x, c.y});
    raised(m, outer, st);
  } else {
    for (int bit : {N, E, S, W}) {
      if (mask & bit) continue;
      glm::vec2 d = side_dir(bit);
      if (d.x == 0) {
        raised(m, rect(-r, d.y > 0 ? r : -HALF, r, d.y > 0 ? HALF : -r), st);
      } else {
        raised(m, rect(d.x > 0 ? r : -HALF, -r, d.x > 0 ? HALF : -r, r), st);
      }
      strip_detail(m, bit, st, mask);
    }
    for (auto [a, b] : {std::pair{N, E}, {E, S}, {S, W}, {W, N}}) {
      glm::vec2 c = corner_of(a, b);
      if ((mask & a) && (mask & b)) {
        raised(m, fillet(c, HALF - r), st);
      } else {
        raised(m,
               rect(c.x > 0 ? r : -HALF, c.y > 0 ? r : -HALF, c.x > 0 ? HALF : -r,
                    c.y > 0 ? HALF : -r),
               st);
      }
    }
  }
  markings(m, mask);
}

ModelData road_model(int mask, bool sidewalks, const std::string& name) {
  KitModel k(name);
  road(k.paint(), mask, Style{sidewalks});
  return k.build();
}

ModelData crosswalk_model() {
  KitModel k("road-crosswalk");
  MeshBuilder& m = k.paint();
  road(m, 5, Style{true});
  m.set_occluding(false);
  // Zebra bars across the north-south road, where the pedestrian walks (z = 0).
  for (int i = 0; i < 6; ++i) {
    float x = -0.5f + 0.2f * float(i);
    m.polygon(rect(x - 0.065f, -0.3f, x + 0.065f, 0.3f), DECAL + 0.0004f, hex("#FBF3DC"));
  }
  m.set_occluding(true);
  // A sign post on each kerb: a teal plate with a pale stripe.
  for (int s = -1; s <= 1; s += 2) {
    float x = 0.8f * float(s), z = 0.36f * float(-s);
    m.cylinder({x, SIDEWALK_TOP, z}, 0.025f, 0.025f, 0.62f, 6, hex("#56646A"));
    m.box({x, SIDEWALK_TOP + 0.66f, z}, {0.2f, 0.2f, 0.03f}, pal::SEA, 0.02f);
    m.box({x, SIDEWALK_TOP + 0.66f, z + 0.017f}, {0.11f, 0.03f, 0.01f}, pal::CREAM);
  }
  return k.build();
}

// The signal crossing: a four-way crossing with two poles on opposite corners. Each pole holds a
// head facing along z (north-south traffic) and one facing along x (east-west); every head has
// red, amber and green lenses named "Signal_" + colour, seen from both faces.
ModelData signal_model() {
  KitModel k("road-signal");
  road(k.paint(), 15, Style{true});
  const Rgb housing = hex("#2E3B3F");
  const struct {
    const char* name;
    Rgb unlit;
  } lenses[3] = {{"Red", hex("#6B2724")}, {"Amber", hex("#6E5321")}, {"Green", hex("#25563C")}};
  for (int p = 0; p < 2; ++p) {
    float sx = p == 0 ? 0.8f : -0.8f, sz = p == 0 ? -0.8f : 0.8f;
    int pole = k.node(p == 0 ? "SignalPost_NE" : "SignalPost_SW", at({sx, SIDEWALK_TOP, sz}));
    MeshBuilder& pm = k.paint(pole);
    pm.cylinder({0, 0, 0}, 0.07f, 0.07f, 0.05f, 8, hex("#56646A"));
    pm.cylinder({0, 0, 0}, 0.035f, 0.035f, 1.02f, 8, hex("#3D4A4E"), 0.01f);
    for (int h = 0; h < 2; ++h) {
      // Head 0 faces along z (its forward -z), head 1 is turned a quarter to face along x.
      float yaw = h == 0 ? 0.0f : PI_F * 0.5f;
      glm::vec3 offset = h == 0 ? glm::vec3(0, 0.86f, -0.1f * float(p == 0 ? -1 : 1))
                                : glm::vec3(0.1f * float(p == 0 ? -1 : 1), 0.86f, 0);
      std::string head_name = std::string(h == 0 ? "SignalHead_NS" : "SignalHead_EW");
      int head = k.node(head_name, at(offset, yaw), pole);
      MeshBuilder& hm = k.paint(head);
      hm.box({0, 0, 0}, {0.15f, 0.42f, 0.1f}, housing, 0.025f);
      hm.box({0, 0.23f, 0}, {0.17f, 0.03f, 0.14f}, hex("#3D4A4E"), 0.01f);
      for (int l = 0; l < 3; ++l) {
        std::string lens_name = std::string("Signal_") + lenses[l].name;
        int lens = k.node(lens_name, at({0, 0.13f - 0.13f * float(l), 0}), head);
        MeshBuilder& lm =
            k.plain(lens, std::string("Signal_") + lenses[l].name, lenses[l].unlit, 0.3f);
        lm.sphere({0, 0, 0}, {0.052f, 0.052f, 0.085f}, 10, 5, lenses[l].unlit);
      }
    }
  }
  return k.build();
}

// Wear overlays: decals of patched and cracked asphalt over the base mask's road, laid 0.002
// above the road model's origin by the board, so their own surface sits at the road's height.
ModelData wear_model(int base_mask, const std::string& name) {
  KitModel k(name);
  MeshBuilder& m = k.paint();
  k.ao.strength = 0.0f;
  m.set_occluding(false);
  const float y = SURFACE + 0.0007f;
  const Rgb patch = hex("#4A4644"), patch_light = hex("#67625D"), crack = hex("#34312F");
  int seed = base_mask + 3;
  // Spots on the asphalt of the base mask: along each arm and in the middle.
  std::vector<glm::vec2> spots;
  if (base_mask == 3) {
    for (float a : {0.35f, 0.8f, 1.25f})
      spots.push_back(glm::vec2(1, -1) + glm::vec2(std::cos(PI_F - a), std::sin(PI_F - a)) * 1.0f);
  } else {
    spots.push_back({0.05f, 0.1f});
    for (int bit : {N, E, S, W}) {
      if (base_mask & bit) spots.push_back(side_dir(bit) * 0.72f);
    }
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    glm::vec2 c = spots[i];
    float w = 0.22f + 0.18f * noise01(seed, int(i));
    float h = 0.16f + 0.16f * noise01(int(i), seed);
    glm::vec2 o(0.12f * (noise01(seed * 3, int(i)) - 0.5f),
                0.12f * (noise01(int(i) * 5, seed) - 0.5f));
    // A patched rectangle, a darker fill inside it and a crack running off its corner.
    m.polygon(rect(c.x + o.x - w * 0.5f, c.y + o.y - h * 0.5f, c.x + o.x + w * 0.5f,
                   c.y + o.y + h * 0.5f),
              y, i % 2 ? patch_light : patch);
    glm::vec2 p = c + o + glm::vec2(w * 0.5f, h * 0.5f);
    for (int s = 0; s < 3; ++s) {
      glm::vec2 q =
          p + glm::vec2(0.09f + 0.05f * noise01(s, int(i)), 0.04f - 0.1f * noise01(int(i), s));
      strip(m, p, q, 0.014f, y + 0.0003f, crack);
      p = q;
    }
    if (i == 0) m.disc({c.x - o.x, y + 0.0005f, c.y - o.y}, 0.05f, 7, crack);
  }
  m.set_occluding(true);
  return k.build();
}

}  // namespace

void add_roads(Catalog& c) {
  const std::string pack(CityKit::PACK);
  for (int mask = 0; mask < 16; ++mask) {
    std::string path = CityKit::road_scene(mask);
    c.add(pack + path, [mask, path] { return road_model(mask, true, stem(path)); });
    std::string bare = CityKit::without_sidewalk_scene(mask);
    if (!bare.empty()) {
      c.add(pack + bare, [mask, bare] { return road_model(mask, false, stem(bare)); });
    }
  }
  for (const auto& w : CityKit::WEAR_OVERLAYS) {
    std::string path = std::string(CityKit::ROAD_FOLDER) + std::string(w.model);
    int mask = w.mask;
    c.add(pack + path, [mask, path] { return wear_model(mask, stem(path)); });
  }
  c.add(pack + std::string(CityKit::ROAD_CROSSWALK), crosswalk_model);
  c.add(pack + std::string(CityKit::ROAD_SIGNAL), signal_model);
}

}  // namespace velmor::kit
