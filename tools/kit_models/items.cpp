// Items, hazards and route markers. A pickup's origin sits on the road surface; its floating
// object is the node ending in "__item" (the board bobs and turns it about its own origin) and
// the glowing ring on the road the node ending in "__anel" (hidden when the van carries it).
#include "building_parts.h"
#include "kit_catalog.h"

namespace velmor::kit {
namespace {

constexpr float FLOAT_Y = 0.48f;

struct ItemNodes {
  MeshBuilder* item;
  MeshBuilder* ring;
};

// The ring on the road and the floating part's node, in the item's colour.
ItemNodes item_base(KitModel& k, const std::string& stem_name, Rgb color) {
  int ring = k.node(stem_name + "__anel");
  MeshBuilder& r = k.paint(ring);
  r.ring({0, 0.012f, 0}, 0.3f, 0.42f, 24, lighten(color, 0.25f), 0.012f);
  r.ring({0, 0.006f, 0}, 0.42f, 0.46f, 24, scale(color, 0.8f), 0.006f);
  int item = k.node(stem_name + "__item", at({0, FLOAT_Y, 0}));
  return {&k.paint(item), &r};
}

ModelData fuel() {
  KitModel k("itm_galao");
  const Rgb c = hex("#FF8A1F");
  MeshBuilder& m = *item_base(k, "Galao", c).item;
  m.box({0, 0, 0}, {0.34f, 0.4f, 0.2f}, c, 0.05f);
  m.box({0.0f, 0.0f, 0.105f}, {0.26f, 0.3f, 0.02f}, scale(c, 0.9f), 0.02f);
  m.box({-0.05f, 0.24f, 0}, {0.16f, 0.07f, 0.07f}, scale(c, 0.8f), 0.02f);
  m.cylinder({0.11f, 0.19f, 0}, 0.04f, 0.035f, 0.1f, 8, hex("#3F4B4E"), 0.01f);
  m.set_occluding(false);
  m.box({0, 0.0f, 0.118f}, {0.15f, 0.05f, 0.01f}, pal::CREAM);
  m.box({0, 0.0f, 0.118f}, {0.05f, 0.15f, 0.01f}, pal::CREAM);
  m.set_occluding(true);
  return k.build();
}

ModelData gem() {
  KitModel k("itm_gema");
  const Rgb c = hex("#FF5BA7");
  MeshBuilder& m = *item_base(k, "Gema", c).item;
  // A cut gem: a crown above the girdle and a deep pavilion below, faces alternating in tone.
  const int n = 8;
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * PI_F * float(i) / n, a1 = 2.0f * PI_F * float(i + 1) / n;
    glm::vec3 g0(std::cos(a0) * 0.22f, 0.0f, std::sin(a0) * 0.22f);
    glm::vec3 g1(std::cos(a1) * 0.22f, 0.0f, std::sin(a1) * 0.22f);
    glm::vec3 t0(std::cos(a0) * 0.12f, 0.12f, std::sin(a0) * 0.12f);
    glm::vec3 t1(std::cos(a1) * 0.12f, 0.12f, std::sin(a1) * 0.12f);
    Rgb shade = i % 2 ? c : lighten(c, 0.3f);
    m.quad(g0, t0, t1, g1, shade);
    m.triangle(t0, {0, 0.12f, 0}, t1, lighten(c, 0.45f));
    m.triangle(g1, {0, -0.3f, 0}, g0, i % 2 ? scale(c, 0.8f) : c);
  }
  return k.build();
}

ModelData extra_run() {
  KitModel k("itm_ir_extra");
  const Rgb c = hex("#8B5CF6");
  MeshBuilder& m = *item_base(k, "IrExtra", c).item;
  // A round badge standing up with a "+1" in cream on both faces.
  m.push(tilt_x(PI_F * 0.5f));
  m.cylinder({0, -0.05f, 0}, 0.24f, 0.24f, 0.1f, 18, c, 0.03f);
  m.pop();
  m.set_occluding(false);
  for (int face = -1; face <= 1; face += 2) {
    float z = 0.054f * float(face);
    m.box({-0.07f, 0, z}, {0.13f, 0.04f, 0.012f}, pal::CREAM);
    m.box({-0.07f, 0, z}, {0.04f, 0.13f, 0.012f}, pal::CREAM);
    m.box({0.1f, 0, z}, {0.04f, 0.2f, 0.012f}, pal::CREAM);
    m.box({0.075f, 0.075f, z}, {0.05f, 0.04f, 0.012f}, pal::CREAM);
  }
  m.set_occluding(true);
  return k.build();
}

ModelData shield() {
  KitModel k("itm_escudo");
  const Rgb c = hex("#7CC8FF");
  MeshBuilder& m = *item_base(k, "Escudo", c).item;
  std::vector<glm::vec2> outline = {{-0.2f, 0.18f}, {0.2f, 0.18f},    {0.2f, 0.0f}, {0.12f, -0.16f},
                                    {0.0f, -0.25f}, {-0.12f, -0.16f}, {-0.2f, 0.0f}};
  m.push(tilt_x(PI_F * 0.5f));
  std::vector<glm::vec2> flipped;
  for (auto p : outline) flipped.push_back({p.x, p.y});
  m.prism(flipped, -0.05f, 0.05f, c, lighten(c, 0.2f));
  m.pop();
  m.set_occluding(false);
  for (int face = -1; face <= 1; face += 2) {
    float z = 0.056f * float(face);
    m.box({0, -0.01f, z}, {0.05f, 0.26f, 0.012f}, pal::CREAM);
    m.box({0, 0.04f, z}, {0.22f, 0.05f, 0.012f}, pal::CREAM);
  }
  m.set_occluding(true);
  return k.build();
}

ModelData clock() {
  KitModel k("itm_relogio");
  const Rgb c = hex("#B8E63B");
  MeshBuilder& m = *item_base(k, "Relogio", c).item;
  m.push(tilt_x(PI_F * 0.5f));
  m.cylinder({0, -0.06f, 0}, 0.23f, 0.23f, 0.12f, 18, c, 0.03f);
  m.pop();
  m.box({0, 0.27f, 0}, {0.08f, 0.06f, 0.08f}, scale(c, 0.8f), 0.015f);
  m.sphere({0, 0.32f, 0}, glm::vec3(0.045f), 6, 3, scale(c, 0.8f));
  m.set_occluding(false);
  for (int face = -1; face <= 1; face += 2) {
    float z = 0.062f * float(face);
    m.push(at({0, 0, z}) * tilt_x(PI_F * 0.5f));
    m.cylinder({0, -0.004f, 0}, 0.18f, 0.18f, 0.008f, 18, hex("#FBF6E4"));
    m.pop();
    m.box({0, 0.05f, z * 1.1f}, {0.03f, 0.11f, 0.01f}, pal::INK);
    m.box({0.05f, 0, z * 1.1f}, {0.1f, 0.03f, 0.01f}, pal::INK);
  }
  m.set_occluding(true);
  return k.build();
}

ModelData multiplier() {
  KitModel k("itm_multiplicador");
  const Rgb c = hex("#FFD23F");
  MeshBuilder& m = *item_base(k, "Multiplicador", c).item;
  // Two stacked coins leaning against each other, and an "x2" plate.
  for (int i = 0; i < 2; ++i) {
    m.push(at({-0.08f + 0.16f * float(i), 0.0f, 0.03f - 0.06f * float(i)}) *
           tilt_z(0.25f * float(i * 2 - 1)) * tilt_x(PI_F * 0.5f));
    m.cylinder({0, -0.035f, 0}, 0.18f, 0.18f, 0.07f, 16, i ? lighten(c, 0.15f) : c, 0.02f);
    m.set_occluding(false);
    m.cylinder({0, 0.034f, 0}, 0.11f, 0.11f, 0.006f, 16, hex("#FFE8A0"));
    m.set_occluding(true);
    m.pop();
  }
  m.set_occluding(false);
  m.push(at({0.0f, -0.02f, 0.1f}));
  m.push(tilt_z(0.78f));
  m.box({-0.1f, 0, 0}, {0.03f, 0.12f, 0.01f}, pal::INK);
  m.pop();
  m.push(tilt_z(-0.78f));
  m.box({-0.1f, 0, 0.002f}, {0.03f, 0.12f, 0.01f}, pal::INK);
  m.pop();
  m.box({0.06f, 0.04f, 0}, {0.09f, 0.03f, 0.01f}, pal::INK);
  m.box({0.09f, 0.0f, 0}, {0.03f, 0.07f, 0.01f}, pal::INK);
  m.box({0.06f, -0.03f, 0}, {0.09f, 0.03f, 0.01f}, pal::INK);
  m.pop();
  m.set_occluding(true);
  return k.build();
}

ModelData pass() {
  KitModel k("itm_passe");
  const Rgb c = hex("#D5DBE3");
  MeshBuilder& m = *item_base(k, "Passe", c).item;
  // A ticket card with a teal stripe and a punched hole, standing up.
  m.box({0, 0, 0}, {0.42f, 0.26f, 0.04f}, c, 0.03f);
  m.set_occluding(false);
  for (int face = -1; face <= 1; face += 2) {
    float z = 0.021f * float(face);
    m.box({0, 0.06f, z}, {0.4f, 0.05f, 0.006f}, pal::SEA);
    m.box({-0.06f, -0.05f, z}, {0.2f, 0.03f, 0.006f}, hex("#8A94A0"));
    m.box({0.14f, -0.05f, z}, {0.05f, 0.05f, 0.006f}, pal::INK);
  }
  m.set_occluding(true);
  return k.build();
}

ModelData hole() {
  KitModel k("itm-buraco");
  MeshBuilder& m = k.paint();
  // A pothole: a cracked rim of broken asphalt around a dark pit, flush with the road.
  auto rim = arc({0, 0}, 0.38f, 0.0f, 2.0f * PI_F, 12);
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    float r = 0.34f + 0.08f * noise01(int(i), 3);
    glm::vec2 a = rim[i] * (r / 0.38f),
              b = rim[i + 1] * ((0.34f + 0.08f * noise01(int(i) + 1, 3)) / 0.38f);
    m.triangle({0, 0.004f, 0}, {b.x, 0.004f, b.y}, {a.x, 0.004f, a.y}, hex("#3B3734"));
  }
  m.cylinder({0, -0.02f, 0}, 0.25f, 0.27f, 0.026f, 10, hex("#241F1C"));
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * PI_F * float(i) / 6.0f + 0.3f;
    glm::vec2 p = glm::vec2(std::cos(a), std::sin(a)) * 0.36f;
    m.box({p.x, 0.012f, p.y}, {0.07f, 0.024f, 0.06f}, hex("#5A5450"), 0.01f);
  }
  for (int i = 0; i < 4; ++i) {
    float a = 2.0f * PI_F * float(i) / 4.0f + 0.8f;
    glm::vec2 p = glm::vec2(std::cos(a), std::sin(a)) * 0.42f;
    glm::vec2 q = glm::vec2(std::cos(a + 0.2f), std::sin(a + 0.2f)) * 0.56f;
    strip(m, p, q, 0.018f, 0.005f, hex("#2E2A27"));
  }
  // A hazard frame of red studs around it, so it reads from far away.
  for (int i = 0; i < 8; ++i) {
    float a = 2.0f * PI_F * float(i) / 8.0f;
    m.cylinder({std::cos(a) * 0.5f, 0, std::sin(a) * 0.5f}, 0.035f, 0.03f, 0.03f, 6,
               hex("#E5484D"));
  }
  k.ao.ground_y = 0.0f;
  return k.build();
}

ModelData oil() {
  KitModel k("itm-oleo");
  MeshBuilder& m = k.paint();
  // A glossy puddle with a rainbow sheen and an overturned can.
  std::vector<glm::vec2> puddle;
  for (int i = 0; i < 14; ++i) {
    float a = 2.0f * PI_F * float(i) / 14.0f;
    float r = 0.3f + 0.1f * noise01(i, 7);
    puddle.push_back(glm::vec2(std::cos(a) * r * 1.2f, std::sin(a) * r));
  }
  m.prism(puddle, 0.0f, 0.008f, hex("#1E1B2A"), hex("#2A2540"));
  m.set_occluding(false);
  m.disc({-0.08f, 0.009f, -0.04f}, 0.12f, 10, hex("#4B3F7A"));
  m.disc({-0.1f, 0.0095f, -0.06f}, 0.06f, 8, hex("#3F7A78"));
  m.disc({0.12f, 0.0092f, 0.06f}, 0.07f, 8, hex("#6B4A7E"));
  m.set_occluding(true);
  m.push(at({0.3f, 0.08f, -0.12f}, 0.5f) * tilt_z(PI_F * 0.5f));
  m.cylinder({0, -0.1f, 0}, 0.075f, 0.075f, 0.2f, 10, hex("#7B57A5"), 0.015f);
  m.pop();
  return k.build();
}

ModelData barricade() {
  KitModel k("prop-work-barricade");
  MeshBuilder& m = k.paint();
  // Two A-frame legs, two striped boards and a warning lamp on top.
  for (int s = -1; s <= 1; s += 2) {
    float x = 0.46f * float(s);
    for (int f = -1; f <= 1; f += 2) {
      m.push(at({x, 0.0f, 0.0f}) * tilt_x(0.22f * float(f)));
      m.box({0, 0.3f, 0}, {0.05f, 0.62f, 0.05f}, hex("#E9E2D0"), 0.01f);
      m.pop();
    }
    m.box({x, 0.02f, 0}, {0.12f, 0.04f, 0.34f}, hex("#3F4B4E"), 0.01f);
  }
  for (int b = 0; b < 2; ++b) {
    float y = 0.32f + 0.2f * float(b);
    for (int i = 0; i < 6; ++i) {
      float x = -0.5f + 0.2f * float(i) + 0.1f;
      m.box({x, y, 0.035f}, {0.2f, 0.12f, 0.04f}, i % 2 ? hex("#F6F1E4") : hex("#E5484D"), 0.01f);
    }
  }
  m.box({0.46f, 0.66f, 0.035f}, {0.06f, 0.08f, 0.06f}, hex("#3F4B4E"), 0.01f);
  m.sphere({0.46f, 0.74f, 0.035f}, glm::vec3(0.06f), 8, 4, hex("#FFC857"));
  return k.build();
}

// Route markers: a pad with a rim in the marker's colour, and a shape that says start, stop
// or finish. The badge with the letter floats above (drawn by the board).
ModelData marker(const std::string& name, Rgb c, int kind) {
  KitModel k(name);
  MeshBuilder& m = k.paint();
  m.cylinder({0, 0, 0}, 0.48f, 0.46f, 0.05f, 24, scale(c, 0.85f), 0.015f, c);
  m.ring({0, 0.05f, 0}, 0.36f, 0.44f, 24, hex("#FFFDF7"), 0.008f);
  if (kind == 0) {
    // Start: a chevron on the pad and a short flag post.
    m.set_occluding(false);
    for (int s = -1; s <= 1; s += 2) {
      m.push(at({0.06f * float(s), 0.062f, 0.0f}) * turn(0.7f * float(s)));
      m.box({0, 0, 0}, {0.06f, 0.012f, 0.26f}, hex("#FFFDF7"));
      m.pop();
    }
    m.set_occluding(true);
    m.cylinder({-0.36f, 0.05f, -0.2f}, 0.025f, 0.02f, 0.9f, 8, hex("#3F4B4E"));
    m.box({-0.24f, 0.85f, -0.2f}, {0.22f, 0.15f, 0.02f}, c, 0.01f);
  } else if (kind == 1) {
    // A stop: four short bollards around the pad, each with a light band.
    for (int i = 0; i < 4; ++i) {
      float a = PI_F * 0.25f + PI_F * 0.5f * float(i);
      glm::vec3 p(std::cos(a) * 0.4f, 0.05f, std::sin(a) * 0.4f);
      m.cylinder(p, 0.06f, 0.05f, 0.32f, 8, c, 0.02f);
      m.cylinder(p + glm::vec3(0, 0.2f, 0), 0.055f, 0.055f, 0.05f, 8, hex("#FFFDF7"));
    }
  } else {
    // Finish: an arch of two posts and a checkered banner.
    for (int s = -1; s <= 1; s += 2) {
      m.cylinder({0.52f * float(s), 0.0f, 0}, 0.055f, 0.05f, 1.55f, 8, hex("#FFFDF7"), 0.02f);
      m.cylinder({0.52f * float(s), 0.0f, 0}, 0.09f, 0.08f, 0.08f, 8, c, 0.02f);
    }
    for (int i = 0; i < 8; ++i) {
      for (int row = 0; row < 2; ++row) {
        m.box({-0.42f + 0.12f * float(i), 1.38f + 0.1f * float(row), 0}, {0.12f, 0.1f, 0.04f},
              (i + row) % 2 ? hex("#233136") : hex("#FFFDF7"));
      }
    }
    m.box({0, 1.54f, 0}, {1.1f, 0.05f, 0.06f}, c, 0.015f);
  }
  return k.build();
}

}  // namespace

void add_items(Catalog& c) {
  const std::string items = std::string(CityKit::PACK) + "08_Itens_Marcadores_P0/";
  const std::string road = std::string(CityKit::PACK) + "01_Estradas/Complementos_P0/";
  c.add(items + "itm_galao.glb", fuel);
  c.add(items + "itm_gema.glb", gem);
  c.add(items + "itm_ir_extra.glb", extra_run);
  c.add(items + "itm_escudo.glb", shield);
  c.add(items + "itm_relogio.glb", clock);
  c.add(items + "itm_multiplicador.glb", multiplier);
  c.add(items + "itm_passe.glb", pass);
  c.add(road + "itm-buraco.glb", hole);
  c.add(road + "itm-oleo.glb", oil);
  c.add(road + "prop-work-barricade.glb", barricade);
  c.add(items + "mrk_partida.glb", [] { return marker("mrk_partida", hex("#2FBF71"), 0); });
  c.add(items + "mrk_checkpoint.glb", [] { return marker("mrk_checkpoint", hex("#3D7BFF"), 1); });
  c.add(items + "mrk_destino.glb", [] { return marker("mrk_destino", hex("#FF6B4A"), 2); });
}

}  // namespace velmor::kit
