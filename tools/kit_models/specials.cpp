// The special buildings: garage, bakery, workshop (two cells along x), fuel station (two cells)
// and the post office (two by two), and the plain base slab.
#include "building_parts.h"
#include "kit_catalog.h"

namespace velmor::kit {
namespace {

constexpr float Y0 = SURFACE;
const glm::vec3 FRONT_N(0, 0, 1);

// A lot of w x d cells (2.0 each) with a kerb band, centred on the origin.
void wide_lot(MeshBuilder& m, float w, float d, Rgb paving) {
  m.box2({0, SURFACE * 0.5f, 0}, {w, SURFACE, d}, paving, hex("#8F8474"), 0.012f);
  kerb_band(m, w, d, 0.08f, 0.025f, pal::KERB);
}

// A sign board with a pictogram strip, standing on the face at p.
void sign(MeshBuilder& m, glm::vec3 p, float width, Rgb board, Rgb mark) {
  m.box(p, {width, 0.16f, 0.04f}, board, 0.02f);
  m.box(p + glm::vec3(0, 0, 0.024f), {width * 0.7f, 0.045f, 0.01f}, mark);
}

ModelData garagem() {
  Building b("bld_garagem");
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  glm::vec2 c(0, -0.1f), s(1.55f, 1.3f);
  b.block(c, s, Y0, 0.9f, walls::SKY);
  m.box({c.x, 0.93f, c.y}, {s.x + 0.08f, 0.06f, s.y + 0.08f}, pal::CREAM, 0.015f);
  // Two roll-up doors, one open with a car nose showing, and a driveway.
  for (int i = 0; i < 2; ++i) {
    float x = -0.38f + 0.76f * float(i);
    m.box({x, Y0 + 0.28f, c.y + s.y * 0.5f + 0.012f}, {0.6f, 0.54f, 0.03f},
          i == 0 ? hex("#D9D4C8") : hex("#3A3F41"), 0.01f);
    if (i == 0) {
      m.set_occluding(false);
      for (int k = 0; k < 6; ++k) {
        m.box({x, Y0 + 0.06f + 0.09f * float(k), c.y + s.y * 0.5f + 0.03f}, {0.58f, 0.01f, 0.008f},
              hex("#B0AA9C"));
      }
      m.set_occluding(true);
    }
  }
  m.box({0.38f, Y0 + 0.16f, c.y + s.y * 0.5f - 0.05f}, {0.46f, 0.18f, 0.2f}, pal::TERRACOTTA,
        0.04f);
  m.box({0, Y0 + 0.006f, 0.78f}, {1.5f, 0.012f, 0.36f}, hex("#8D8A83"));
  sign(m, {0, 0.8f, c.y + s.y * 0.5f + 0.03f}, 0.8f, pal::SEA, pal::CREAM);
  b.windows(c, s, 0.55f, 0.0f, 1, 2, 4 | 8, pal::CREAM);
  return b.build();
}

ModelData padaria() {
  Building b("bld_padaria");
  MeshBuilder& m = b.paint();
  building_lot(m, 0);
  glm::vec2 c(0, -0.1f), s(1.45f, 1.25f);
  b.block(c, s, Y0, 0.95f, walls::BUTTER);
  m.gable_roof({c.x, 0, c.y}, {s.x + 0.14f, s.y + 0.16f}, 0.93f, 1.35f, roofs::CLAY, walls::BUTTER);
  b.window({0.3f, Y0 + 0.33f, c.y + s.y * 0.5f}, FRONT_N, {0.5f, 0.34f}, hex("#7A4E33"));
  b.door({-0.38f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.28f, 0.48f}, hex("#7A4E33"), pal::CREAM);
  b.awning({0, Y0 + 0.66f, c.y + s.y * 0.5f}, FRONT_N, 1.35f, hex("#C94F6D"), pal::CREAM, 8);
  // A loaf on the sign, a chimney for the oven and a table of bread by the door.
  m.box({0, 1.0f, c.y + s.y * 0.5f + 0.05f}, {0.56f, 0.2f, 0.05f}, pal::WOOD_DARK, 0.025f);
  m.sphere({0, 1.0f, c.y + s.y * 0.5f + 0.09f}, {0.2f, 0.06f, 0.04f}, 8, 4, hex("#E2A45D"));
  b.chimney({-0.42f, 1.1f, -0.35f}, 0.45f, hex("#B5A28A"));
  m.box({0.35f, Y0 + 0.14f, 0.72f}, {0.42f, 0.04f, 0.22f}, pal::WOOD, 0.01f);
  for (int i = 0; i < 3; ++i) {
    m.sphere({0.22f + 0.13f * float(i), Y0 + 0.19f, 0.72f}, {0.06f, 0.035f, 0.04f}, 6, 3,
             hex("#D9914A"));
  }
  m.box({0.18f, Y0 + 0.07f, 0.72f}, {0.04f, 0.14f, 0.18f}, pal::WOOD_DARK);
  m.box({0.52f, Y0 + 0.07f, 0.72f}, {0.04f, 0.14f, 0.18f}, pal::WOOD_DARK);
  b.windows(c, s, 0.55f, 0.0f, 1, 2, 4 | 8, pal::CREAM);
  return b.build();
}

ModelData oficina() {
  Building b("bld_oficina");
  MeshBuilder& m = b.paint();
  wide_lot(m, 4.0f, 2.0f, hex("#CBBFA8"));
  glm::vec2 c(0.2f, -0.12f), s(3.2f, 1.35f);
  b.block(c, s, Y0, 1.0f, hex("#D9CBB0"));
  m.box({c.x, 1.03f, c.y}, {s.x + 0.08f, 0.06f, s.y + 0.08f}, hex("#5F6E7A"), 0.015f);
  // Three service bays with open shutters, a lifted car in one, and an office with a window.
  for (int i = 0; i < 3; ++i) {
    float x = -0.9f + 0.85f * float(i);
    m.box({x, Y0 + 0.33f, c.y + s.y * 0.5f - 0.02f}, {0.7f, 0.64f, 0.03f}, hex("#3A3F41"), 0.01f);
    m.box({x, Y0 + 0.7f, c.y + s.y * 0.5f + 0.02f}, {0.72f, 0.08f, 0.05f}, pal::SUN, 0.01f);
  }
  m.box({-0.05f, Y0 + 0.34f, c.y + s.y * 0.5f - 0.2f}, {0.5f, 0.16f, 0.28f}, hex("#7CC8FF"), 0.05f);
  m.box({-0.05f, Y0 + 0.16f, c.y + s.y * 0.5f - 0.2f}, {0.06f, 0.2f, 0.06f}, hex("#9AA3A6"));
  b.window({1.35f, Y0 + 0.42f, c.y + s.y * 0.5f}, FRONT_N, {0.4f, 0.3f}, pal::CREAM);
  b.door({1.0f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.22f, 0.44f}, pal::SEA, pal::CREAM);
  sign(m, {0.2f, 1.15f, c.y + s.y * 0.5f - 0.05f}, 1.3f, pal::TERRACOTTA, pal::CREAM);
  // Tyres and an oil drum in the yard.
  for (int i = 0; i < 3; ++i) {
    m.cylinder({-1.7f, Y0 + 0.07f * float(i), 0.72f}, 0.14f, 0.14f, 0.07f, 10, pal::TYRE, 0.02f);
  }
  m.cylinder({-1.72f, Y0, 0.35f}, 0.12f, 0.12f, 0.3f, 10, pal::SEA, 0.02f);
  b.windows(c, s, 0.62f, 0.0f, 1, 4, 2, pal::CREAM);
  return b.build();
}

ModelData posto() {
  Building b("bld_posto");
  MeshBuilder& m = b.paint();
  wide_lot(m, 4.0f, 2.0f, hex("#C9C4BA"));
  // A small shop on the left, a canopy on four posts over two pumps on the right.
  glm::vec2 c(-1.2f, -0.2f), s(1.3f, 1.2f);
  b.block(c, s, Y0, 0.85f, pal::CREAM);
  m.box({c.x, 0.88f, c.y}, {s.x + 0.08f, 0.06f, s.y + 0.08f}, pal::TERRACOTTA, 0.015f);
  b.window({c.x + 0.22f, Y0 + 0.35f, c.y + s.y * 0.5f}, FRONT_N, {0.5f, 0.34f}, pal::TERRACOTTA);
  b.door({c.x - 0.35f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.26f, 0.46f}, pal::SEA, pal::TERRACOTTA);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      m.box({0.25f + 1.35f * float(i), Y0 + 0.5f, -0.5f + 1.0f * float(j)}, {0.08f, 1.0f, 0.08f},
            pal::CREAM, 0.015f);
    }
  }
  m.box({0.92f, Y0 + 1.05f, 0}, {1.75f, 0.12f, 1.45f}, pal::CREAM, 0.03f);
  m.box({0.92f, Y0 + 1.05f, 0.735f}, {1.75f, 0.08f, 0.02f}, pal::TERRACOTTA);
  m.box({0.92f, Y0 + 1.05f, -0.735f}, {1.75f, 0.08f, 0.02f}, pal::TERRACOTTA);
  for (int i = 0; i < 2; ++i) {
    float x = 0.6f + 0.65f * float(i);
    m.box({x, Y0 + 0.03f, 0}, {0.3f, 0.06f, 0.6f}, hex("#B8B0A2"), 0.015f);
    m.box({x, Y0 + 0.26f, 0}, {0.2f, 0.42f, 0.16f}, pal::TERRACOTTA, 0.03f);
    m.box({x, Y0 + 0.36f, 0.085f}, {0.14f, 0.08f, 0.01f}, hex("#EAF6F2"));
    m.box({x + 0.11f, Y0 + 0.22f, 0}, {0.03f, 0.16f, 0.05f}, pal::INK);
  }
  // The price sign at the corner of the lot.
  m.box({1.8f, Y0 + 0.45f, 0.78f}, {0.06f, 0.9f, 0.06f}, hex("#5F6E7A"));
  m.box({1.8f, Y0 + 0.95f, 0.78f}, {0.34f, 0.34f, 0.06f}, pal::TERRACOTTA, 0.03f);
  m.box({1.8f, Y0 + 0.95f, 0.815f}, {0.24f, 0.07f, 0.01f}, pal::SUN);
  b.windows(c, s, 0.58f, 0.0f, 1, 1, 4, pal::TERRACOTTA);
  return b.build();
}

ModelData correios() {
  Building b("bld_correios");
  MeshBuilder& m = b.paint();
  wide_lot(m, 4.0f, 4.0f, pal::PAVING);
  // A stately post office in the mail's yellow and blue, with steps and a flag.
  glm::vec2 c(0, -0.35f), s(3.0f, 2.5f);
  const Rgb yellow = hex("#F2C94C"), blue = hex("#2F5D8A");
  b.block(c, s, Y0, Y0 + 0.55f, hex("#E3D4B5"));
  b.block(c, s - glm::vec2(0.04f), Y0 + 0.55f, Y0 + 1.45f, yellow);
  m.box({c.x, Y0 + 0.58f, c.y}, {s.x + 0.06f, 0.06f, s.y + 0.06f}, pal::CREAM, 0.015f);
  m.box({c.x, Y0 + 1.5f, c.y}, {s.x + 0.14f, 0.1f, s.y + 0.14f}, blue, 0.025f);
  m.hip_roof({c.x, 0, c.y}, {s.x, s.y}, Y0 + 1.55f, Y0 + 2.0f, 1.4f, roofs::TERRACOTTA);
  // Portico: steps, four columns and a pediment over the entrance.
  float front = c.y + s.y * 0.5f;
  for (int i = 0; i < 3; ++i) {
    m.box({0, Y0 + 0.03f + 0.06f * float(i), front + 0.5f - 0.12f * float(i)},
          {1.6f - 0.1f * float(i), 0.06f, 0.3f}, pal::STONE, 0.01f);
  }
  for (int i = 0; i < 4; ++i) {
    m.cylinder({-0.6f + 0.4f * float(i), Y0 + 0.18f, front + 0.38f}, 0.07f, 0.07f, 0.9f, 10,
               pal::CREAM, 0.02f);
  }
  m.box({0, Y0 + 1.12f, front + 0.3f}, {1.55f, 0.1f, 0.3f}, pal::CREAM, 0.02f);
  m.push(at({0, Y0 + 1.17f, front + 0.44f}) * tilt_x(-PI_F * 0.5f));
  m.prism({{-0.8f, 0}, {0.8f, 0}, {0, 0.32f}}, -0.28f, 0.0f, pal::CREAM);
  m.pop();
  b.door({0, Y0 + 0.18f, front}, FRONT_N, {0.42f, 0.62f}, blue, pal::CREAM);
  b.windows(c, s, Y0 + 0.9f, 0.0f, 1, 5, 2 | 4 | 8, pal::CREAM, {0.24f, 0.32f});
  for (float x : {-1.1f, -0.75f, 0.75f, 1.1f}) {
    b.window({x, Y0 + 0.95f, front}, FRONT_N, {0.24f, 0.34f}, pal::CREAM);
  }
  m.box({0, Y0 + 1.33f, front + 0.03f}, {1.0f, 0.13f, 0.04f}, blue, 0.02f);
  m.box({0, Y0 + 1.33f, front + 0.055f}, {0.7f, 0.04f, 0.01f}, yellow);
  // A flag pole and a row of mailboxes by the steps.
  m.cylinder({1.6f, Y0, 1.5f}, 0.03f, 0.025f, 2.1f, 8, hex("#D9D4C8"));
  m.box({1.77f, Y0 + 1.88f, 1.5f}, {0.32f, 0.2f, 0.02f}, pal::SEA, 0.01f);
  for (int i = 0; i < 3; ++i) {
    m.box({-1.4f + 0.24f * float(i), Y0 + 0.22f, 1.55f}, {0.18f, 0.32f, 0.16f}, yellow, 0.04f);
    m.box({-1.4f + 0.24f * float(i), Y0 + 0.3f, 1.635f}, {0.1f, 0.02f, 0.01f}, pal::INK);
  }
  yard_tree(m, {1.55f, Y0, -1.6f}, 1.1f, pal::LEAF);
  yard_tree(m, {-1.6f, Y0, -1.6f}, 1.0f, pal::GRASS_DARK);
  return b.build();
}

ModelData base_tile() {
  KitModel k("base_tile");
  MeshBuilder& m = k.paint();
  // A 1.55-wide ground slab with its surface at the kit's 0.095, soil sides and a grass top.
  m.box2({0, SURFACE * 0.5f, 0}, {1.55f, SURFACE, 1.55f}, hex("#8FA66A"), hex("#8A7358"), 0.015f);
  return k.build();
}

}  // namespace

void add_specials(Catalog& c) {
  const std::string pack = std::string(CityKit::PACK) + "09_Complementos_Cidade_P0/Especiais/";
  c.add(pack + "bld_garagem.glb", garagem);
  c.add(pack + "bld_padaria.glb", padaria);
  c.add(pack + "bld_oficina.glb", oficina);
  c.add(pack + "bld_posto.glb", posto);
  c.add(pack + "bld_correios.glb", correios);
  c.add(std::string(CityKit::BASE_TILE_MODEL), base_tile);
}

}  // namespace velmor::kit
