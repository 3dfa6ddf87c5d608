// Street furniture and obstacles. Each stands on its origin (the board puts it on a kit ground
// tile) and is drawn a size larger than life, so one piece reads as a whole cell's obstacle.
#include "building_parts.h"
#include "kit_catalog.h"
#include "vehicle_parts.h"

namespace velmor::kit {
namespace {

const Rgb IRON = hex("#3F4B4E"), IRON_LIGHT = hex("#5F6E72");

// The foot of the post is at p and its top at p.y + h. Callers sink that top slightly into the
// piece above so no gap shows.
void post(MeshBuilder& m, glm::vec3 p, float h, Rgb c = IRON) {
  m.cylinder(p, 0.035f, 0.03f, h, 8, c, 0.01f);
}

// Turns a draw function into a finished model: it paints on a fresh KitModel, so nothing carries
// over from one piece to the next.
ModelData single(const std::string& name, void (*draw)(MeshBuilder&)) {
  KitModel k(name);
  draw(k.paint());
  return k.build();
}

// Each stand is a half hoop of short straight bars on two legs. The hoop springs from y = 0.3 +
// 0.06 = 0.36 and tops out at 0.5; the legs run from 0.05 to 0.35, just meeting its ends.
void bike_rack(MeshBuilder& m) {
  m.box({0, 0.02f, 0}, {1.3f, 0.04f, 0.3f}, pal::STONE_DARK, 0.01f);
  for (int i = 0; i < 4; ++i) {
    float x = -0.45f + 0.3f * float(i);
    std::vector<glm::vec2> pts = arc({0, 0.3f}, 0.14f, 0.0f, PI_F, 6);
    // Comparing j + 1 with the size, not j with size() - 1, keeps the unsigned arithmetic from
    // wrapping on an empty list.
    for (size_t j = 0; j + 1 < pts.size(); ++j) {
      glm::vec3 a(x + pts[j].x, pts[j].y + 0.06f, 0), b(x + pts[j + 1].x, pts[j + 1].y + 0.06f, 0);
      glm::vec3 c = (a + b) * 0.5f;
      float len = glm::length(b - a);
      float ang = std::atan2(b.y - a.y, b.x - a.x);
      // The box is drawn along x around its own centre, so it is moved to the chord's midpoint and
      // tilted to the chord's slope. Each push needs its pop, or later parts inherit the tilt.
      m.push(at(c) * tilt_z(ang));
      // The extra 0.02 of length makes neighbouring bars overlap at the bends, 0.01 at each end.
      m.box({0, 0, 0}, {len + 0.02f, 0.035f, 0.035f}, pal::SEA);
      m.pop();
    }
    m.box({x - 0.14f, 0.2f, 0}, {0.035f, 0.3f, 0.035f}, pal::SEA);
    m.box({x + 0.14f, 0.2f, 0}, {0.035f, 0.3f, 0.035f}, pal::SEA);
  }
  // A parked bicycle in the second stand.
  m.push(at({-0.15f, 0, 0.12f}) * turn(PI_F * 0.5f));
  // The bicycle is laid out along z and the quarter turn above swings it along x. Its wheels end
  // up at x = -0.43 and 0.13, around the stand at -0.15, and touch the ground because centre
  // height and radius are both 0.16.
  for (int w = -1; w <= 1; w += 2)
    m.wheel({0, 0.16f, 0.28f * float(w)}, 0.16f, 0.04f, 12, pal::TYRE, hex("#D9D4C8"));
  m.box({0, 0.34f, 0}, {0.03f, 0.03f, 0.5f}, pal::TERRACOTTA);
  m.box({0, 0.46f, -0.1f}, {0.08f, 0.03f, 0.12f}, hex("#2B3336"));
  m.box({0, 0.5f, 0.24f}, {0.3f, 0.025f, 0.025f}, IRON);
  m.pop();
}

// Parts overlap a little on the way up: the post ends at 0.55 inside a box spanning 0.54 to 0.90,
// and the lid starts at 0.895. The front is +z, where the slot and label lie on the face at z =
// 0.14.
void mailbox(MeshBuilder& m) {
  post(m, {0, 0, 0}, 0.55f, IRON);
  m.box({0, 0.72f, 0}, {0.34f, 0.36f, 0.28f}, hex("#F2C94C"), 0.05f);
  m.box({0, 0.92f, 0}, {0.38f, 0.05f, 0.32f}, hex("#2F5D8A"), 0.02f);
  m.box({0, 0.78f, 0.145f}, {0.2f, 0.03f, 0.01f}, pal::INK);
  m.box({0, 0.62f, 0.145f}, {0.22f, 0.08f, 0.01f}, hex("#2F5D8A"));
}

void cones(MeshBuilder& m) {
  // The spots keep the 0.36-wide bases apart. The first ends at x = -0.17 and the third starts at
  // -0.13; the second and third share some x, but in z one ends at 0.03 and the other starts at
  // 0.17.
  const glm::vec3 spots[3] = {{-0.35f, 0, 0.1f}, {0.3f, 0, -0.15f}, {0.05f, 0, 0.35f}};
  for (int i = 0; i < 3; ++i) {
    glm::vec3 p = spots[i];
    m.box(p + glm::vec3(0, 0.02f, 0), {0.36f, 0.04f, 0.36f}, hex("#E8641E"), 0.015f);
    m.cylinder(p + glm::vec3(0, 0.04f, 0), 0.14f, 0.03f, 0.56f, 10, hex("#F07A2A"));
    m.set_occluding(false);
    m.cylinder(p + glm::vec3(0, 0.26f, 0), 0.092f, 0.072f, 0.1f, 10, hex("#FBF6E8"));
    m.set_occluding(true);
  }
}

// A stack in which each part starts where the last one ends: base to 0.06, body to 0.52, collar to
// 0.57. The dome reaches 0.7 and the cap starts at 0.68, so it sits in the dome's top.
void hydrant(MeshBuilder& m) {
  const Rgb red = hex("#D9463F");
  m.cylinder({0, 0, 0}, 0.2f, 0.2f, 0.06f, 10, IRON_LIGHT, 0.01f);
  m.cylinder({0, 0.06f, 0}, 0.13f, 0.12f, 0.46f, 10, red, 0.02f);
  m.cylinder({0, 0.52f, 0}, 0.16f, 0.16f, 0.05f, 10, red, 0.015f);
  m.sphere({0, 0.6f, 0}, {0.12f, 0.1f, 0.12f}, 10, 4, red);
  m.cylinder({0, 0.68f, 0}, 0.04f, 0.03f, 0.06f, 6, pal::SUN);
  // The tilt lays the cylinder along x. Starting it at -0.05 centres its 0.1 length on the pivot,
  // so the same tilt serves both sides: each outlet spans 0.08 to 0.18 from the axis and its inner
  // end hides in the body.
  for (int s = -1; s <= 1; s += 2) {
    m.push(at({0.13f * float(s), 0.36f, 0}) * tilt_z(PI_F * 0.5f));
    m.cylinder({0, -0.05f, 0}, 0.055f, 0.055f, 0.1f, 8, red, 0.01f);
    m.pop();
  }
  // Same idea along z for the front outlet, which spans z = 0.10 to 0.18.
  m.push(at({0, 0.34f, 0.14f}) * tilt_x(PI_F * 0.5f));
  m.cylinder({0, -0.04f, 0}, 0.07f, 0.07f, 0.08f, 8, pal::SUN, 0.01f);
  m.pop();
}

void planter_box(MeshBuilder& m) {
  m.box({0, 0.2f, 0}, {1.3f, 0.4f, 0.5f}, pal::WOOD, 0.03f);
  m.set_occluding(false);
  // The slats are centred at z = 0.252 on a face at 0.25, so they stand 0.007 proud of the wood
  // instead of sharing its plane.
  for (int i = 0; i < 6; ++i)
    m.box({-0.55f + 0.22f * float(i), 0.2f, 0.252f}, {0.015f, 0.38f, 0.01f}, pal::WOOD_DARK);
  m.set_occluding(true);
  // The soil's top is at 0.405, just above the box's 0.4, so the two surfaces do not coincide.
  m.box({0, 0.39f, 0}, {1.2f, 0.03f, 0.42f}, pal::SOIL);
  const Rgb petals[4] = {pal::BERRY, pal::SUN, pal::CREAM, hex("#F08A5D")};
  for (int i = 0; i < 6; ++i) {
    float x = -0.5f + 0.2f * float(i);
    // Bushes alternate two greens while the flowers cycle through four colours, so the fifth
    // flower repeats the first one's colour.
    m.sphere({x, 0.48f, 0.02f}, {0.11f, 0.1f, 0.13f}, 7, 4, i % 2 ? pal::LEAF : pal::GRASS_DARK);
    m.box({x + 0.03f, 0.58f, 0.08f}, {0.06f, 0.06f, 0.06f}, petals[i % 4], 0.02f);
  }
}

void bins(MeshBuilder& m) {
  const Rgb colors[2] = {hex("#4E8A5B"), hex("#3D7BA8")};
  for (int i = 0; i < 2; ++i) {
    float x = -0.22f + 0.44f * float(i);
    m.box({x, 0.3f, 0}, {0.36f, 0.6f, 0.4f}, colors[i], 0.04f);
    // The lid rests on the body's top at 0.6. Its shift of -0.02 makes it flush with the front at
    // z = 0.2 and leaves an overhang of 0.04 at the back.
    m.box({x, 0.63f, -0.02f}, {0.4f, 0.06f, 0.44f}, scale(colors[i], 0.8f), 0.02f);
    m.box({x, 0.45f, 0.205f}, {0.14f, 0.03f, 0.01f}, pal::CREAM);
    // The wheels touch the ground and sit mostly inside the body; only 0.03 of each shows behind
    // the back face at z = -0.2.
    m.wheel({x - 0.14f, 0.05f, -0.18f}, 0.05f, 0.03f, 8, pal::TYRE, IRON);
    m.wheel({x + 0.14f, 0.05f, -0.18f}, 0.05f, 0.03f, 8, pal::TYRE, IRON);
  }
}

// The board is layered toward +z: the panel's face is at 0.03, the sheet's at 0.037, and the rows
// start there and end at 0.043. Changing one depth means moving the layers in front of it.
void timetable(MeshBuilder& m) {
  post(m, {-0.35f, 0, 0}, 1.1f);
  post(m, {0.35f, 0, 0}, 1.1f);
  m.box({0, 0.75f, 0}, {0.8f, 0.6f, 0.06f}, IRON_LIGHT, 0.02f);
  m.box({0, 0.75f, 0.032f}, {0.72f, 0.52f, 0.01f}, hex("#F6F1E4"));
  m.set_occluding(false);
  const Rgb lines[4] = {pal::SEA, pal::TERRACOTTA, pal::SUN, hex("#3D7BA8")};
  for (int i = 0; i < 4; ++i) {
    // Rows step down by 0.12 from 0.95 to 0.59, which keeps all four inside the sheet's span of
    // 0.49 to 1.01.
    m.box({-0.2f, 0.95f - 0.12f * float(i), 0.04f}, {0.06f, 0.06f, 0.006f}, lines[i]);
    m.box({0.08f, 0.95f - 0.12f * float(i), 0.04f}, {0.4f, 0.025f, 0.006f}, hex("#8A94A0"));
  }
  m.set_occluding(true);
  // The header spans 1.08 to 1.16 and so covers the post tops at 1.1.
  m.box({0, 1.12f, 0}, {0.86f, 0.08f, 0.1f}, pal::SEA, 0.02f);
}

void parking_meter(MeshBuilder& m) {
  m.cylinder({0, 0, 0}, 0.12f, 0.12f, 0.04f, 8, IRON_LIGHT);
  // The post starts on the foot plate's top at 0.04 and ends at 0.66, inside the head that begins
  // at 0.65.
  post(m, {0, 0.04f, 0}, 0.62f);
  m.box({0, 0.8f, 0}, {0.2f, 0.3f, 0.16f}, hex("#7A8C8F"), 0.04f);
  m.box({0, 0.86f, 0.082f}, {0.13f, 0.08f, 0.01f}, hex("#CFE7E1"));
  m.box({0, 0.74f, 0.082f}, {0.05f, 0.02f, 0.01f}, pal::INK);
  m.sphere({0, 0.96f, 0}, {0.11f, 0.05f, 0.09f}, 8, 3, hex("#7A8C8F"));
}

void curved_lamp(MeshBuilder& m) {
  m.cylinder({0, 0, 0}, 0.1f, 0.09f, 0.1f, 8, IRON);
  m.cylinder({0, 0.1f, 0}, 0.045f, 0.035f, 1.55f, 8, IRON, 0.01f);
  // The arc runs from PI down to 0.2 radians. It starts at (0, 1.65), exactly the pole's top,
  // rises to 1.9 and ends near (0.495, 1.70), where the lamp head sits. Moving the pole's top
  // means moving the arc's centre as well.
  auto pts = arc({0.25f, 1.65f}, 0.25f, PI_F, 0.2f, 6);
  for (size_t j = 0; j + 1 < pts.size(); ++j) {
    glm::vec3 a(pts[j].x, pts[j].y, 0), b(pts[j + 1].x, pts[j + 1].y, 0);
    m.push(at((a + b) * 0.5f) * tilt_z(std::atan2(b.y - a.y, b.x - a.x)));
    m.box({0, 0, 0}, {glm::length(b - a) + 0.02f, 0.04f, 0.04f}, IRON);
    m.pop();
  }
  m.box({0.48f, 1.7f, 0}, {0.22f, 0.06f, 0.14f}, IRON, 0.02f);
  // The light's top and the housing's underside meet at 1.67, so the light hangs directly below.
  m.box({0.48f, 1.65f, 0}, {0.18f, 0.04f, 0.1f}, hex("#FFE6A8"), 0.01f);
}

void lantern_post(MeshBuilder& m) {
  // Glass in a warm bright tone: the night lantern shader makes it glow.
  m.cylinder({0, 0, 0}, 0.11f, 0.1f, 0.12f, 8, IRON);
  m.cylinder({0, 0.12f, 0}, 0.045f, 0.035f, 1.3f, 8, IRON, 0.01f);
  m.cylinder({0, 1.4f, 0}, 0.08f, 0.1f, 0.05f, 8, IRON);
  m.cylinder({0, 1.45f, 0}, 0.085f, 0.11f, 0.22f, 6, hex("#FFE6A8"));
  for (int i = 0; i < 6; ++i) {
    // The half step puts the six bars at 30, 90, 150 degrees and so on. They span 1.45 to 1.67,
    // the same height as the glass.
    float a = 2.0f * PI_F * (float(i) + 0.5f) / 6.0f;
    m.box({std::cos(a) * 0.1f, 1.56f, std::sin(a) * 0.1f}, {0.02f, 0.22f, 0.02f}, IRON);
  }
  m.cylinder({0, 1.67f, 0}, 0.15f, 0.02f, 0.14f, 6, IRON);
  m.sphere({0, 1.82f, 0}, glm::vec3(0.03f), 6, 3, IRON);
}

// Draws one of three signs: kind 0 is the warning, 1 is stop, and any other value takes the speed
// disc. The dark bars of that disc need exactly 2. Plates are outlined flat and turned upright by
// the pushed transform.
void sign_post(MeshBuilder& m, int kind) {
  post(m, {0, 0, 0}, 1.1f, hex("#8E969A"));
  m.push(at({0, 1.15f, 0.04f}) * tilt_x(PI_F * 0.5f));
  if (kind == 0) {
    // Warning: a red-rimmed triangle with an exclamation mark.
    m.prism({{-0.3f, 0.2f}, {0.3f, 0.2f}, {0.0f, -0.32f}}, -0.02f, 0.02f, hex("#E5484D"));
    m.prism({{-0.22f, 0.15f}, {0.22f, 0.15f}, {0.0f, -0.23f}}, -0.026f, 0.0f, hex("#FBF6E8"));
  } else if (kind == 1) {
    // Stop: a red octagon with a white band.
    std::vector<glm::vec2> oct;
    for (int i = 0; i < 8; ++i) {
      // Starting at 22.5 degrees puts the first corner at about (0.277, 0.115), so flat sides, not
      // corners, face up, down, left and right.
      float a = PI_F / 8.0f + PI_F * 0.25f * float(i);
      oct.push_back({std::cos(a) * 0.3f, std::sin(a) * 0.3f});
    }
    m.prism(oct, -0.02f, 0.02f, hex("#D9463F"));
    m.prism({{-0.2f, -0.04f}, {0.2f, -0.04f}, {0.2f, 0.04f}, {-0.2f, 0.04f}}, -0.026f, 0.0f,
            hex("#FBF6E8"));
  } else {
    // Speed limit: a white disc in a red ring with two dark bars for the number.
    m.cylinder({0, -0.02f, 0}, 0.3f, 0.3f, 0.04f, 16, hex("#E5484D"));
    m.cylinder({0, -0.026f, 0}, 0.22f, 0.22f, 0.008f, 16, hex("#FBF6E8"));
  }
  m.pop();
  // These marks come after the pop, so their positions are plain upright coordinates of the model,
  // not those of the tilted plate.
  if (kind == 0) {
    m.box({0, 1.19f, 0.068f}, {0.04f, 0.16f, 0.01f}, pal::INK);
    m.box({0, 1.06f, 0.068f}, {0.04f, 0.04f, 0.01f}, pal::INK);
  } else if (kind == 2) {
    m.box({-0.07f, 1.15f, 0.068f}, {0.08f, 0.18f, 0.01f}, pal::INK);
    m.box({0.07f, 1.15f, 0.068f}, {0.08f, 0.18f, 0.01f}, pal::INK);
    // The pale bar stands in front of the dark one and is smaller, leaving a dark rim 0.025 wide
    // at the sides and 0.03 at top and bottom, like a zero.
    m.box({-0.07f, 1.15f, 0.074f}, {0.03f, 0.12f, 0.01f}, hex("#FBF6E8"));
    m.box({0.07f, 1.15f, 0.074f}, {0.03f, 0.12f, 0.01f}, hex("#FBF6E8"));
  }
}

// The prop table stores functions that take only a MeshBuilder, so these three wrappers fix the
// kind.
void warning_sign(MeshBuilder& m) { sign_post(m, 0); }
void stop_sign(MeshBuilder& m) { sign_post(m, 1); }
void speed_sign(MeshBuilder& m) { sign_post(m, 2); }

void vase(MeshBuilder& m) {
  m.cylinder({0, 0, 0}, 0.22f, 0.34f, 0.5f, 12, hex("#C8744A"), 0.03f);
  m.cylinder({0, 0.5f, 0}, 0.38f, 0.38f, 0.06f, 12, hex("#B5653F"), 0.02f);
  // The foliage reaches down to 0.42, below the rim's top at 0.56, so no gap shows between plant
  // and pot.
  m.sphere({0, 0.68f, 0}, {0.34f, 0.26f, 0.34f}, 9, 5, pal::LEAF);
  m.sphere({0.12f, 0.86f, 0.05f}, {0.18f, 0.16f, 0.18f}, 8, 4, lighten(pal::LEAF, 0.12f));
  const Rgb petals[3] = {pal::BERRY, pal::SUN, pal::CREAM};
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * PI_F * float(i) / 6.0f;
    // Six flowers with three colours: opposite flowers, such as the first and fourth, match.
    m.box({std::cos(a) * 0.26f, 0.78f, std::sin(a) * 0.26f}, {0.07f, 0.07f, 0.07f}, petals[i % 3],
          0.02f);
  }
}

void crates(MeshBuilder& m) {
  // Each entry holds x, the height of the crate's underside, z and the edge length. The third
  // crate starts at 0.5, the top of the first.
  const glm::vec4 boxes[5] = {{-0.35f, 0.0f, 0.1f, 0.5f},
                              {0.25f, 0.0f, -0.1f, 0.55f},
                              {-0.05f, 0.5f, 0.0f, 0.45f},
                              {0.4f, 0.0f, 0.45f, 0.36f},
                              {-0.45f, 0.0f, -0.45f, 0.34f}};
  for (int i = 0; i < 5; ++i) {
    float s = boxes[i].w;
    glm::vec3 c(boxes[i].x, boxes[i].y + s * 0.5f, boxes[i].z);
    // Yaw cycles through 0, 0.3 and 0.6 radians so the pile looks loosely stacked. The slats below
    // are drawn in the same turned frame and follow their crate.
    m.push(at(c, 0.3f * float(i % 3)));
    m.box({0, 0, 0}, glm::vec3(s), i % 2 ? pal::WOOD : hex("#C48E58"), 0.03f);
    m.set_occluding(false);
    for (int k = -1; k <= 1; k += 2) {
      // Half the slat's 0.012 thickness is added to the half edge, so its back lies on the face:
      // for s = 0.5 it spans 0.25 to 0.262. Only the +z and +x faces get slats.
      m.box({0, float(k) * s * 0.25f, s * 0.5f + 0.006f}, {s * 0.9f, s * 0.1f, 0.012f},
            pal::WOOD_DARK);
      m.box({s * 0.5f + 0.006f, float(k) * s * 0.25f, 0}, {0.012f, s * 0.1f, s * 0.9f},
            pal::WOOD_DARK);
    }
    m.set_occluding(true);
    m.pop();
  }
}

void fence(MeshBuilder& m) {
  // A work-site fence: striped panels on heavy feet.
  for (int i = 0; i < 3; ++i) {
    // Panels are 0.6 apart and their uprights sit 0.28 from each centre, so neighbouring uprights
    // are 0.04 apart and leave a gap of 0.01.
    float x = -0.6f + 0.6f * float(i);
    m.box({x, 0.04f, 0}, {0.12f, 0.08f, 0.3f}, hex("#D9463F"), 0.02f);
    m.box({x - 0.28f, 0.45f, 0}, {0.03f, 0.8f, 0.03f}, hex("#C9C9C4"));
    m.box({x + 0.28f, 0.45f, 0}, {0.03f, 0.8f, 0.03f}, hex("#C9C9C4"));
    m.box({x, 0.84f, 0}, {0.58f, 0.03f, 0.03f}, hex("#C9C9C4"));
    for (int k = 0; k < 4; ++k) {
      // Adding the panel index shifts the pattern: the first panel starts with red and the second
      // with cream.
      m.box({x - 0.21f + 0.14f * float(k), 0.28f, 0}, {0.12f, 0.14f, 0.02f},
            (k + i) % 2 ? hex("#F6F1E4") : hex("#E5484D"), 0.005f);
    }
    m.set_occluding(false);
    for (int k = 0; k < 5; ++k) {
      m.box({x, 0.42f + 0.09f * float(k), 0}, {0.54f, 0.008f, 0.008f}, hex("#B9BBB6"));
    }
    m.set_occluding(true);
  }
}

void container(MeshBuilder& m) {
  const Rgb c = hex("#2F9C95");
  m.box({0, 0.45f, 0}, {1.7f, 0.8f, 0.8f}, c, 0.03f);
  m.set_occluding(false);
  for (int i = 0; i < 12; ++i) {
    // Twelve ribs run from -0.77 to 0.77, inside the body's half length of 0.85. They are drawn on
    // both long sides in a darker tone.
    float x = -0.77f + 0.14f * float(i);
    m.box({x, 0.45f, 0.402f}, {0.05f, 0.74f, 0.01f}, scale(c, 0.82f));
    m.box({x, 0.45f, -0.402f}, {0.05f, 0.74f, 0.01f}, scale(c, 0.82f));
  }
  m.set_occluding(true);
  // The +x end carries the doors: a plate just proud of the body, then two locking bars in front
  // of it.
  m.box({0.852f, 0.45f, 0}, {0.01f, 0.74f, 0.74f}, scale(c, 0.9f));
  m.box({0.86f, 0.45f, -0.1f}, {0.02f, 0.6f, 0.03f}, IRON);
  m.box({0.86f, 0.45f, 0.1f}, {0.02f, 0.6f, 0.03f}, IRON);
  m.box({0, 0.03f, 0}, {1.72f, 0.06f, 0.82f}, IRON, 0.01f);
}

void statue(MeshBuilder& m) {
  // A figure on a stepped plinth, in weathered bronze, pointing the way.
  m.box({0, 0.08f, 0}, {0.9f, 0.16f, 0.9f}, pal::STONE, 0.02f);
  m.box({0, 0.36f, 0}, {0.55f, 0.4f, 0.55f}, hex("#D6CEBE"), 0.02f);
  m.box({0, 0.58f, 0}, {0.65f, 0.06f, 0.65f}, pal::STONE, 0.02f);
  const Rgb bronze = hex("#5E8E7C");
  m.box({0, 0.75f, 0}, {0.3f, 0.12f, 0.22f}, bronze, 0.04f);
  m.box({0, 1.0f, 0}, {0.26f, 0.36f, 0.18f}, bronze, 0.05f);
  m.sphere({0, 1.28f, 0}, glm::vec3(0.1f), 8, 5, bronze);
  // The pivot is the shoulder and the arm's box is centred 0.14 above it, so the tilt swings the
  // arm around the shoulder. At -1.1 radians it points along +x and slightly up, its far end near
  // (0.42, 1.23).
  m.push(at({0.16f, 1.1f, 0.05f}) * tilt_z(-1.1f));
  m.box({0, 0.14f, 0}, {0.07f, 0.3f, 0.07f}, bronze, 0.02f);
  m.pop();
  m.box({-0.15f, 0.98f, 0}, {0.07f, 0.28f, 0.07f}, bronze, 0.02f);
  m.box({0, 0.36f, 0.28f}, {0.3f, 0.08f, 0.01f}, hex("#B29A5A"));
}

void wall_segment(MeshBuilder& m) {
  // A stone wall with a cap and a little ivy.
  m.box({0, 0.35f, 0}, {1.8f, 0.7f, 0.36f}, hex("#C9B99C"), 0.03f);
  m.set_occluding(false);
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 6; ++i) {
      // Odd rows shift by half the 0.3 spacing, as in laid masonry.
      float x = -0.75f + 0.3f * float(i) + (row % 2 ? 0.15f : 0.0f);
      // In odd rows the sixth stone would be centred at 0.9 and stick out past the wall's end at
      // 0.9, so those rows have five.
      if (x > 0.86f) continue;
      m.box({x, 0.1f + 0.16f * float(row), 0.182f}, {0.26f, 0.12f, 0.008f},
            noise01(row, i) > 0.5f ? hex("#BFAE90") : hex("#D2C3A6"));
    }
  }
  m.set_occluding(true);
  m.box({0, 0.74f, 0}, {1.86f, 0.08f, 0.42f}, hex("#A89A80"), 0.02f);
  for (int i = 0; i < 5; ++i) {
    // The heights cycle through 0.55, 0.47 and 0.39, which breaks up the line of ivy.
    m.sphere({-0.6f + 0.12f * float(i), 0.55f - 0.08f * float(i % 3), 0.19f}, {0.08f, 0.1f, 0.04f},
             6, 3, i % 2 ? pal::LEAF : pal::GRASS_DARK);
  }
}

ModelData parked_truck() {
  // The name is written out here and again in the path in add_props; keep the two in step.
  KitModel k("obs_city_caminhao_parado");
  int root = k.node("Truck", turn(0.0f));
  CarShape s;
  s.length = 1.8f;
  s.width = 0.82f;
  s.body_top = 0.46f;
  s.cabin_height = 0.4f;
  s.cabin_length = 0.5f;
  s.cabin_offset = 0.6f;
  s.wheel_radius = 0.17f;
  s.body = hex("#E4774E");
  // add_car returns a node, and the cargo box and lights are painted on it, so their coordinates
  // are relative to that node.
  int body = add_car(k, root, s);
  MeshBuilder& m = k.paint(body);
  // The cargo box behind the cab, with its hazard lights on.
  m.box({0, 0.72f, -0.28f}, {0.86f, 0.72f, 1.18f}, hex("#F1E7CF"), 0.04f);
  // The stripe is 0.01 wider than the cargo box, so it shows 0.005 proud on each side, and
  // shorter, so it stops before the ends.
  m.box({0, 0.66f, -0.28f}, {0.87f, 0.08f, 1.0f}, pal::SEA);
  m.box({-0.3f, 0.32f, -0.9f}, {0.12f, 0.07f, 0.03f}, hex("#FFB04A"), 0.015f);
  m.box({0.3f, 0.32f, -0.9f}, {0.12f, 0.07f, 0.03f}, hex("#FFB04A"), 0.015f);
  return k.build();
}

ModelData parked_hatch() {
  KitModel k("obs_city_hatch_parado");
  // A parked car scaled up to a cell's obstacle, with a warning triangle behind it.
  int root = k.node("Car", sized(glm::vec3(1.3f)));
  CarShape s;
  s.body = hex("#C94F6D");
  add_car(k, root, s);
  MeshBuilder& m = k.paint();
  // The flat triangle turns about its base edge, which stays on the ground, and stops 0.3 radians
  // (about 17 degrees) short of upright, so it leans.
  m.push(at({0.1f, 0.0f, -0.95f}) * tilt_x(-PI_F * 0.5f + 0.3f));
  m.prism({{-0.1f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.18f}}, -0.01f, 0.01f, hex("#E5484D"));
  m.pop();
  return k.build();
}

}  // namespace

// Registers a maker per path; nothing is drawn here. The names must match the packaged model list,
// because main reports a path that is on only one side.
void add_props(Catalog& c) {
  const std::string props = std::string(CityKit::PACK) + "09_Complementos_Cidade_P0/Props/";
  const std::string obstacles =
      std::string(CityKit::PACK) + "09_Complementos_Cidade_P0/Obstaculos/";
  const struct {
    const char* name;
    void (*draw)(MeshBuilder&);
  } table[] = {
      {"prop_city_bicicletario", bike_rack},
      {"prop_city_caixa_correio", mailbox},
      {"prop_city_cone", cones},
      {"prop_city_hidrante", hydrant},
      {"prop_city_jardineira", planter_box},
      {"prop_city_lixeira", bins},
      {"prop_city_painel_horario", timetable},
      {"prop_city_parquimetro", parking_meter},
      {"prop_city_poste_curvo", curved_lamp},
      {"prop_city_poste_lanterna", lantern_post},
      {"prop_city_sinal_alerta", warning_sign},
      {"prop_city_sinal_pare", stop_sign},
      {"prop_city_sinal_velocidade", speed_sign},
      {"prop_city_vaso", vase},
  };
  for (const auto& row : table) {
    // The lambda runs after this function has returned, when the table is gone, so it keeps its
    // own copies of the name and the function pointer.
    std::string name = row.name;
    auto draw = row.draw;
    c.add(props + name + ".glb", [name, draw] { return single(name, draw); });
  }
  const struct {
    const char* name;
    void (*draw)(MeshBuilder&);
  } obs[] = {{"obs_city_caixotes", crates},
             {"obs_city_cerca", fence},
             {"obs_city_conteiner", container},
             {"obs_city_estatua", statue},
             {"obs_city_muro", wall_segment}};
  for (const auto& row : obs) {
    std::string name = row.name;
    auto draw = row.draw;
    c.add(obstacles + name + ".glb", [name, draw] { return single(name, draw); });
  }
  // The two vehicles need nodes and a CarShape, which a plain draw function cannot set up, so they
  // are registered as complete makers.
  c.add(obstacles + "obs_city_caminhao_parado.glb", parked_truck);
  c.add(obstacles + "obs_city_hatch_parado.glb", parked_hatch);
}

}  // namespace velmor::kit
