// The city's buildings on their 2.0 x 2.0 lots: houses, mid-rise blocks and low sheds. Fronts
// face +z (the viewer's side of the board); every window pane is a lit night window.
#include "building_parts.h"
#include "kit_catalog.h"

namespace velmor::kit {
namespace {

// Heights given as Y0 plus an offset follow SURFACE, but many builders also use plain heights,
// such as eaves at 0.78 or window centres at 0.47. Changing SURFACE therefore moves feet and doors
// while those parts stay put, stretching or squashing the walls between them.
constexpr float Y0 = SURFACE;
// Outward normals for single parts: window, door, awning and planter take one of these vectors,
// while windows() takes a mask of Face bits. The caller must also place the point on the matching
// wall plane, which for the front is z = c.y + s.y * 0.5.
const glm::vec3 FRONT_N(0, 0, 1), BACK_N(0, 0, -1), LEFT_N(-1, 0, 0), RIGHT_N(1, 0, 0);

// Footprints are glm::vec2, so c.y and s.y hold depth along z, not height. Here the front wall
// lies at z = -0.1 + 0.575 = 0.475, and each front part uses that plane. Without the lot the bush
// goes too, but the house keeps the same coordinates, so its foot is still at Y0.
ModelData casa_baixa(const std::string& name, bool with_lot) {
  Building b(name);
  MeshBuilder& m = b.paint();
  if (with_lot) building_lot(m, 1);
  glm::vec2 c(0, -0.1f), s(1.4f, 1.15f);
  b.block(c, s, Y0, 0.78f, walls::CREAM);
  // The roof starts at 0.76, which is 0.02 below the wall top at 0.78, so no gap shows at the
  // eaves. The added 0.16 and 0.18 give overhangs of 0.08 at the sides and 0.09 at front and back.
  b.paint().gable_roof({c.x, 0, c.y}, {s.x + 0.16f, s.y + 0.18f}, 0.76f, 1.22f, roofs::TERRACOTTA,
                       walls::CREAM);
  b.door({-0.3f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.26f, 0.46f}, roofs::TEAL, pal::CREAM);
  b.window({0.3f, 0.47f, c.y + s.y * 0.5f}, FRONT_N, {0.3f, 0.24f}, pal::CREAM, true, roofs::TEAL);
  b.planter({0.3f, 0.3f, c.y + s.y * 0.5f}, FRONT_N, 0.36f);
  // One row needs no spacing, hence a floor height of 0. FRONT is left out of the mask because the
  // door and the shuttered window above are placed there by hand, and a generated row would run
  // into them.
  b.windows(c, s, 0.47f, 0.0f, 1, 2, LEFT | RIGHT | BACK, pal::CREAM);
  b.chimney({0.42f, 0.95f, -0.3f}, 0.36f, hex("#B5A28A"));
  if (with_lot) bush(b.paint(), {-0.72f, Y0 + 0.02f, 0.72f}, 0.13f, pal::GRASS_DARK);
  return b.build();
}

// Stacks a 0.55 ground floor and a slightly narrower upper body, reaching top = Y0 + 1.85. The
// front wall is at z = 0.65. The ground floor front is laid out by hand, and the two generated
// rows of windows start above it.
ModelData predio_medio(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 0);
  glm::vec2 c(0, -0.05f), s(1.5f, 1.4f);
  float top = Y0 + 0.6f * 3 + 0.05f;
  b.block(c, s, Y0, Y0 + 0.55f, hex("#D9CBB0"));
  // The upper body is 0.02 narrower overall, so it steps back 0.01 on each side. The cornice spans
  // Y0 + 0.545 to Y0 + 0.595 and so hides the joint at Y0 + 0.55.
  b.block(c, s - glm::vec2(0.02f), Y0 + 0.55f, top, walls::SKY);
  // Cornice between floors and a parapet around the flat roof.
  b.paint().box({c.x, Y0 + 0.57f, c.y}, {s.x + 0.06f, 0.05f, s.y + 0.06f}, pal::CREAM, 0.015f);
  b.paint().box({c.x, top + 0.04f, c.y}, {s.x + 0.08f, 0.08f, s.y + 0.08f}, pal::CREAM, 0.02f);
  // The parapet is a solid box ending at top + 0.08, not a hollow rim. This smaller grey slab ends
  // at top + 0.09, and that extra 0.01 is what makes the roof surface visible inside the cream
  // border. Lowering it by 0.01 would put both tops in the same plane.
  b.paint().box({c.x, top + 0.05f, c.y}, {s.x - 0.1f, 0.08f, s.y - 0.1f}, hex("#A4A9A5"));
  // The rows sit at Y0 + 0.9 and Y0 + 1.5. They use the full footprint s, not the reduced one of
  // the upper body, so they line up with the ground floor plane, 0.01 in front of the upper wall.
  b.windows(c, s, Y0 + 0.9f, 0.6f, 2, 3, ALL_FACES, pal::CREAM);
  b.door({0, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.34f, 0.44f}, hex("#6C4A3A"), pal::CREAM);
  b.window({-0.48f, Y0 + 0.3f, c.y + s.y * 0.5f}, FRONT_N, {0.3f, 0.26f}, pal::CREAM);
  b.window({0.48f, Y0 + 0.3f, c.y + s.y * 0.5f}, FRONT_N, {0.3f, 0.26f}, pal::CREAM);
  // A water tank on the roof.
  b.paint().cylinder({0.35f, top + 0.08f, -0.3f}, 0.16f, 0.16f, 0.26f, 10, hex("#8FA3A8"), 0.03f);
  return b.build();
}

// A single-storey shed with its front wall at z = 0.6. The door panel is centred 0.015 out with a
// depth of 0.03, so its back touches the wall and its face stands at 0.03.
ModelData construcao_baixa(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 2);
  glm::vec2 c(0, -0.05f), s(1.6f, 1.3f);
  float top = Y0 + 0.7f;
  b.block(c, s, Y0, top, hex("#BFCBA8"));
  b.paint().box({c.x, top + 0.03f, c.y}, {s.x + 0.06f, 0.06f, s.y + 0.06f}, hex("#E8E0CC"), 0.015f);
  // Roll-up door with its slats and a side window.
  b.paint().box({-0.3f, Y0 + 0.25f, c.y + s.y * 0.5f + 0.015f}, {0.6f, 0.48f, 0.03f},
                hex("#9AA5A2"), 0.01f);
  // The slats sit at offsets 0.06, 0.15, 0.24, 0.33 and 0.42, inside the door's span of 0.01 to
  // 0.49. Each reaches from 0.029 to 0.039 in front of the wall: it starts just inside the door's
  // face at 0.03 and stands 0.009 proud of it.
  for (int i = 0; i < 5; ++i) {
    b.paint().box({-0.3f, Y0 + 0.06f + 0.09f * float(i), c.y + s.y * 0.5f + 0.034f},
                  {0.58f, 0.012f, 0.01f}, hex("#7F8A88"));
  }
  b.window({0.45f, Y0 + 0.38f, c.y + s.y * 0.5f}, FRONT_N, {0.36f, 0.26f}, hex("#E8E0CC"));
  b.windows(c, s, Y0 + 0.4f, 0.0f, 1, 2, LEFT | RIGHT, hex("#E8E0CC"));
  // Roof units and a vent.
  b.paint().box({-0.35f, top + 0.15f, -0.2f}, {0.34f, 0.2f, 0.28f}, hex("#D6D8D2"), 0.03f);
  b.paint().cylinder({0.4f, top + 0.06f, 0.1f}, 0.07f, 0.07f, 0.2f, 8, hex("#9AA3A6"), 0.02f);
  b.awning({0.45f, Y0 + 0.62f, c.y + s.y * 0.5f}, FRONT_N, 0.5f, pal::SEA, pal::CREAM, 4);
  return b.build();
}

// Two storeys of 0.6 each, marked by the band at Y0 + 0.6. The front is placed by hand because the
// door and balcony break up the window grid, so the generated windows cover just the two sides, in
// rows at Y0 + 0.35 and Y0 + 0.93.
ModelData casa_sobrado(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 1);
  glm::vec2 c(0, -0.1f), s(1.2f, 1.15f);
  float top = Y0 + 1.2f;
  b.block(c, s, Y0, top, walls::ROSE);
  b.paint().box({c.x, Y0 + 0.6f, c.y}, {s.x + 0.05f, 0.04f, s.y + 0.05f}, pal::CREAM, 0.012f);
  b.paint().gable_roof({c.x, 0, c.y}, {s.x + 0.16f, s.y + 0.18f}, top - 0.02f, top + 0.45f,
                       roofs::CLAY, walls::ROSE);
  b.door({-0.28f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.44f}, hex("#5B7F6E"), pal::CREAM);
  b.window({0.25f, Y0 + 0.33f, c.y + s.y * 0.5f}, FRONT_N, {0.28f, 0.24f}, pal::CREAM);
  b.window({-0.25f, Y0 + 0.9f, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.26f}, pal::CREAM, true,
           hex("#5B7F6E"));
  b.window({0.25f, Y0 + 0.9f, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.26f}, pal::CREAM, true,
           hex("#5B7F6E"));
  // A little balcony under the upper windows.
  b.paint().box({0.0f, Y0 + 0.68f, c.y + s.y * 0.5f + 0.1f}, {0.9f, 0.04f, 0.2f}, pal::CREAM,
                0.01f);
  // Seven posts run from x = -0.42 to 0.42, within the 0.9 wide slab. They span Y0 + 0.69 to Y0 +
  // 0.85, so they dip into the slab (top at 0.70) and into the handrail (bottom at 0.8475). If the
  // slab or rail moves, the posts must move as well or they will float.
  for (int i = 0; i < 7; ++i) {
    b.paint().box({-0.42f + 0.14f * float(i), Y0 + 0.77f, c.y + s.y * 0.5f + 0.19f},
                  {0.02f, 0.16f, 0.02f}, hex("#3F4B4E"));
  }
  b.paint().box({0.0f, Y0 + 0.86f, c.y + s.y * 0.5f + 0.19f}, {0.9f, 0.025f, 0.03f},
                hex("#3F4B4E"));
  b.windows(c, s, Y0 + 0.35f, 0.58f, 2, 2, LEFT | RIGHT, pal::CREAM);
  b.chimney({-0.35f, top + 0.1f, -0.35f}, 0.4f, hex("#B5A28A"));
  return b.build();
}

// The long wing covers x from -0.85 to -0.05 and the back wing x from -0.125 to 0.825. They
// overlap by 0.075, which closes the inner corner of the L. The courtyard faces are therefore x =
// -0.05 on the long wing and z = -0.25 on the back wing, and the doors and windows below use those
// planes.
ModelData casa_patio(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 0);
  // An L of two wings around a courtyard with a tree.
  m.box2({0.35f, Y0 + 0.012f, 0.35f}, {0.95f, 0.024f, 0.95f}, hex("#D9C7A6"), pal::KERB, 0.01f);
  b.block({-0.45f, -0.1f}, {0.8f, 1.5f}, Y0, 0.8f, walls::BUTTER);
  b.block({0.35f, -0.55f}, {0.95f, 0.6f}, Y0, 0.8f, walls::BUTTER);
  // Both roofs start at 0.78, but this one peaks at 1.12 and the back wing's at 1.08, so the lower
  // roof runs into the slope of the higher one instead of the two ridges meeting at the same
  // height.
  m.hip_roof({-0.45f, 0, -0.1f}, {0.96f, 1.66f}, 0.78f, 1.12f, 0.7f, roofs::TERRACOTTA);
  m.hip_roof({0.38f, 0, -0.55f}, {1.02f, 0.76f}, 0.78f, 1.08f, 0.4f, roofs::TERRACOTTA);
  b.door({-0.05f, Y0, -0.25f}, FRONT_N, {0.24f, 0.44f}, roofs::TEAL, pal::CREAM);
  b.window({0.45f, 0.48f, -0.25f}, FRONT_N, {0.28f, 0.22f}, pal::CREAM);
  b.window({-0.45f, 0.48f, 0.65f}, FRONT_N, {0.28f, 0.22f}, pal::CREAM, true, roofs::TEAL);
  b.window({-0.05f, 0.48f, 0.2f}, RIGHT_N, {0.24f, 0.22f}, pal::CREAM);
  yard_tree(m, {0.45f, Y0 + 0.02f, 0.4f}, 0.9f, pal::LEAF);
  // A low courtyard wall with a gate gap.
  m.box({0.55f, Y0 + 0.1f, 0.86f}, {0.7f, 0.2f, 0.08f}, walls::BUTTER, 0.02f);
  m.box({0.86f, Y0 + 0.1f, 0.45f}, {0.08f, 0.2f, 0.75f}, walls::BUTTER, 0.02f);
  return b.build();
}

// Builds two mirrored houses: the signs chosen by i put the doors on the outer side (x = -0.54 and
// 0.54) and the windows toward the middle (x = -0.24 and 0.24). Parts added to one house need the
// same sign switch to keep the pair symmetrical.
ModelData casas_geminadas(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 1);
  const Rgb colors[2] = {walls::MINT, walls::PEACH};
  for (int i = 0; i < 2; ++i) {
    float x = -0.38f + 0.76f * float(i);
    glm::vec2 c(x, -0.12f), s(0.74f, 1.1f);
    b.block(c, s, Y0, 0.85f, colors[i]);
    // The bodies are 0.74 wide at x = -0.38 and 0.38, which leaves a slit of 0.02 between them.
    // The roofs are 0.78 wide, so they overlap by 0.02 at the centre and cover the slit from
    // above.
    b.paint().gable_roof({x, 0, c.y}, {s.x + 0.04f, s.y + 0.16f}, 0.83f, 1.25f,
                         i == 0 ? roofs::SLATE : roofs::TERRACOTTA, colors[i]);
    b.door({x + (i == 0 ? -0.16f : 0.16f), Y0, c.y + s.y * 0.5f}, FRONT_N, {0.22f, 0.44f},
           i == 0 ? hex("#B75D4A") : roofs::TEAL, pal::CREAM);
    b.window({x + (i == 0 ? 0.14f : -0.14f), 0.5f, c.y + s.y * 0.5f}, FRONT_N, {0.22f, 0.24f},
             pal::CREAM);
    b.planter({x + (i == 0 ? 0.14f : -0.14f), 0.33f, c.y + s.y * 0.5f}, FRONT_N, 0.26f);
    b.chimney({x + (i == 0 ? -0.2f : 0.2f), 0.98f, -0.35f}, 0.34f, hex("#B5A28A"));
  }
  // The pair is passed as one wide footprint, so LEFT and RIGHT mean the two outer ends. Calling
  // this for each house would also put windows on the walls where the houses face each other.
  b.windows({0, -0.12f}, {1.48f, 1.1f}, 0.52f, 0.0f, 1, 2, LEFT | RIGHT, pal::CREAM);
  return b.build();
}

ModelData casa_quatro_aguas(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 1);
  glm::vec2 c(0, -0.08f), s(1.3f, 1.3f);
  b.block(c, s, Y0, 0.82f, walls::LILAC);
  b.paint().box({c.x, Y0 + 0.03f, c.y}, {s.x + 0.04f, 0.06f, s.y + 0.04f}, hex("#A89CB0"), 0.015f);
  b.paint().hip_roof({c.x, 0, c.y}, {s.x + 0.2f, s.y + 0.2f}, 0.8f, 1.32f, 0.0f, roofs::SLATE);
  b.door({0, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.26f, 0.46f}, hex("#8C5A3C"), pal::CREAM);
  // ALL_FACES & ~FRONT is 15 with bit 1 cleared, which is 14: BACK, LEFT and RIGHT. The front gets
  // its own shuttered windows on either side of the door, at the same height of 0.5.
  b.windows(c, s, 0.5f, 0.0f, 1, 2, ALL_FACES & ~FRONT, pal::CREAM);
  b.window({-0.4f, 0.5f, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.26f}, pal::CREAM, true,
           roofs::SLATE);
  b.window({0.4f, 0.5f, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.26f}, pal::CREAM, true, roofs::SLATE);
  bush(b.paint(), {-0.75f, Y0 + 0.02f, 0.75f}, 0.12f, pal::GRASS_DARK);
  bush(b.paint(), {0.75f, Y0 + 0.02f, 0.75f}, 0.12f, pal::LEAF);
  return b.build();
}

// The body is pushed back so that its front wall, at z = 0.225, leaves room for the porch. The
// deck runs from z = 0.22 to 0.68 and its top is at Y0 + 0.08, which is why the door's foot is
// raised by the same 0.08.
ModelData casa_varanda(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 0);
  glm::vec2 c(0, -0.25f), s(1.45f, 0.95f);
  b.block(c, s, Y0, 0.8f, walls::SAND);
  m.gable_roof({c.x, 0, c.y}, {s.x + 0.14f, s.y + 0.16f}, 0.78f, 1.2f, roofs::CLAY, walls::SAND);
  // The porch: a wooden deck, posts, a rail and its own lean-to roof.
  m.box({0, Y0 + 0.04f, 0.45f}, {1.45f, 0.08f, 0.46f}, pal::WOOD, 0.015f);
  for (int i = 0; i < 4; ++i) {
    m.box({-0.66f + 0.44f * float(i), Y0 + 0.38f, 0.64f}, {0.05f, 0.62f, 0.05f}, pal::CREAM, 0.01f);
  }
  // The two rails cover x from 0 to 0.66 and from -0.66 to -0.22. The opening between them, from
  // -0.22 to 0, is the way onto the porch.
  m.box({0.33f, Y0 + 0.26f, 0.65f}, {0.66f, 0.03f, 0.03f}, pal::CREAM);
  m.box({-0.44f, Y0 + 0.26f, 0.65f}, {0.44f, 0.03f, 0.03f}, pal::CREAM);
  // The tilt is applied before the move, so the slab turns about its own centre and is then
  // carried to the porch. An angle of 0.28 radians is about 16 degrees, a height difference of
  // about 0.15 over the 0.56 depth. The pop restores the frame for the parts that follow.
  m.push(at({0, 0.74f, 0.46f}) * tilt_x(0.28f));
  m.box({0, 0, 0}, {1.6f, 0.05f, 0.56f}, roofs::CLAY, 0.015f);
  m.pop();
  b.door({-0.2f, Y0 + 0.08f, c.y + s.y * 0.5f}, FRONT_N, {0.24f, 0.44f}, roofs::TEAL, pal::CREAM);
  b.window({0.35f, 0.52f, c.y + s.y * 0.5f}, FRONT_N, {0.3f, 0.24f}, pal::CREAM);
  b.windows(c, s, 0.52f, 0.0f, 1, 1, LEFT | RIGHT | BACK, pal::CREAM);
  // A rocking bench on the porch.
  m.box({0.35f, Y0 + 0.17f, 0.34f}, {0.34f, 0.04f, 0.12f}, pal::WOOD_DARK, 0.01f);
  m.box({0.35f, Y0 + 0.25f, 0.29f}, {0.34f, 0.14f, 0.03f}, pal::WOOD_DARK, 0.01f);
  return b.build();
}

// A two-tone block like a stacked shop and flat, with the seam at Y0 + 0.62 hidden behind nothing
// but the awnings on the two shop faces. The front wall is at z = 0.65 and the right wall at x =
// 0.75.
ModelData loja_esquina(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 2);
  glm::vec2 c(0, -0.05f), s(1.5f, 1.4f);
  float top = Y0 + 1.25f;
  b.block(c, s, Y0, Y0 + 0.62f, hex("#E7D8BC"));
  b.block(c, s - glm::vec2(0.02f), Y0 + 0.62f, top, walls::PEACH);
  b.paint().box({c.x, top + 0.04f, c.y}, {s.x + 0.08f, 0.08f, s.y + 0.08f}, pal::CREAM, 0.02f);
  b.paint().box({c.x, top + 0.02f, c.y}, {s.x - 0.1f, 0.05f, s.y - 0.1f}, hex("#A4A9A5"));
  // Shop windows on two faces under striped awnings, and a sign.
  for (int side = 0; side < 2; ++side) {
    glm::vec3 out = side == 0 ? FRONT_N : RIGHT_N;
    glm::vec3 base = side == 0 ? glm::vec3(0, 0, c.y + s.y * 0.5f) : glm::vec3(s.x * 0.5f, 0, c.y);
    // `along` is the horizontal direction within the face, so one offset serves both sides. With
    // 0.32 the front window lands at x = 0.32, clear of the door at x = -0.4, and the side window
    // lands at z = -0.05 + 0.32 = 0.27. `base` has height 0, so each part adds its own.
    glm::vec3 along = side == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    b.window(base + along * 0.32f + glm::vec3(0, Y0 + 0.28f, 0), out, {0.5f, 0.36f},
             hex("#3E6B66"));
    // The depth is cut from the default 0.34 to 0.24 because the right wall stands at x = 0.75:
    // 0.75 + 0.24 = 0.99 stays within the lot's edge at 1.0, while the default could reach 1.09.
    b.awning(base + glm::vec3(0, Y0 + 0.58f, 0), out, 1.4f, pal::TERRACOTTA, pal::CREAM, 8, 0.24f);
  }
  b.door({-0.4f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.28f, 0.46f}, hex("#3E6B66"), pal::CREAM);
  b.paint().box({0, Y0 + 0.8f, c.y + s.y * 0.5f + 0.03f}, {0.7f, 0.14f, 0.04f}, pal::SEA, 0.02f);
  b.paint().box({0, Y0 + 0.8f, c.y + s.y * 0.5f + 0.055f}, {0.5f, 0.04f, 0.01f}, pal::CREAM);
  b.windows(c, s, Y0 + 1.0f, 0.0f, 1, 3, ALL_FACES, pal::CREAM, {0.2f, 0.22f});
  return b.build();
}

// Four floors of 0.55 give top = Y0 + 2.2. The back and sides get a regular grid of windows, and
// the front, at z = 0.55, is built floor by floor in the loop below.
ModelData predio_varandas(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 0);
  glm::vec2 c(0, -0.1f), s(1.45f, 1.3f);
  float fh = 0.55f;
  float top = Y0 + fh * 4;
  b.block(c, s, Y0, top, walls::PEACH);
  b.paint().box({c.x, top + 0.04f, c.y}, {s.x + 0.08f, 0.08f, s.y + 0.08f}, pal::CREAM, 0.02f);
  b.windows(c, s, Y0 + 0.3f, fh, 4, 3, ALL_FACES & ~FRONT, pal::CREAM, {0.18f, 0.22f});
  // Starts at 1 because the ground floor holds the street door. The slabs therefore stand at about
  // Y0 + 0.55, 1.10 and 1.65, using the same floor height as the side windows, so a change to fh
  // moves both together.
  for (int f = 1; f < 4; ++f) {
    float y = Y0 + fh * float(f);
    // Balcony slab with railing in front of two doors.
    b.paint().box({0, y + 0.02f, c.y + s.y * 0.5f + 0.11f}, {1.2f, 0.04f, 0.22f}, pal::CREAM,
                  0.01f);
    b.paint().box({0, y + 0.14f, c.y + s.y * 0.5f + 0.21f}, {1.2f, 0.02f, 0.02f}, hex("#3F4B4E"));
    // Nine posts at steps of 0.14 run from x = -0.56 to 0.56, inside the 1.2 wide slab. Each spans
    // y + 0.04 to y + 0.14, from the slab's top to the middle of the rail.
    for (int i = 0; i < 9; ++i) {
      b.paint().box({-0.56f + 0.14f * float(i), y + 0.09f, c.y + s.y * 0.5f + 0.21f},
                    {0.016f, 0.1f, 0.016f}, hex("#3F4B4E"));
    }
    for (int i = 0; i < 2; ++i) {
      // The balcony doors are made with window(), not door(), so that they have lit glass. At 0.32
      // high and centred at y + 0.24 they start at y + 0.08, just above the slab.
      b.window({-0.3f + 0.6f * float(i), y + 0.24f, c.y + s.y * 0.5f}, FRONT_N, {0.22f, 0.32f},
               pal::CREAM);
    }
    b.planter({0.52f, y + 0.07f, c.y + s.y * 0.5f + 0.12f}, FRONT_N, 0.16f);
  }
  b.door({0, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.3f, 0.42f}, hex("#6C4A3A"), pal::CREAM);
  return b.build();
}

// Three floors of 0.58 give top = Y0 + 1.74, with the front wall at z = 0.625 and the right wall
// at x = 0.725. The tiles go on first, and the windows and door are then placed over them on the
// same planes.
ModelData predio_azulejo(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 2);
  glm::vec2 c(0, -0.05f), s(1.45f, 1.35f);
  float fh = 0.58f;
  float top = Y0 + fh * 3;
  b.block(c, s, Y0, top, hex("#F4F1E6"));
  // Blue tiles: a checker of small squares over the front and side faces between the windows.
  MeshBuilder& m = b.paint();
  // This flag is state on the shared body builder, so it affects the shapes added after it until
  // it is set again. It is restored after the tile loops so that the roof parts that follow are
  // built with it on.
  m.set_occluding(false);
  const Rgb tile_a = hex("#3F74A8"), tile_b = hex("#9CC0DF");
  // Face 0 is the front and face 1 the right side, where u runs along z instead of x. Each tile is
  // 0.008 thick and centred 0.004 out, so its back touches the wall.
  for (int face = 0; face < 2; ++face) {
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 12; ++j) {
        float u = -0.65f + 0.13f * float(i);
        float y = Y0 + 0.08f + 0.13f * float(j);
        // Keeps the cells where i + j is even, which is 60 of the 120 on a face, and leaves bare
        // wall in between.
        if ((i + j) % 2) continue;
        // Integer division groups the cells in blocks of two by two, and the colour alternates by
        // block. For example, (1, 1) gives 0 + 0 and takes tile_b, (2, 0) gives 1 + 0 and takes
        // tile_a, and (2, 2) gives 1 + 1 and takes tile_b again. Using i + j directly would give
        // one colour, since it is even for each tile kept.
        Rgb t = (i / 2 + j / 2) % 2 ? tile_a : tile_b;
        if (face == 0) {
          m.box({u, y, c.y + s.y * 0.5f + 0.004f}, {0.12f, 0.12f, 0.008f}, t);
        } else if (u < 0.6f) {
          m.box({s.x * 0.5f + 0.004f, y, c.y + u}, {0.008f, 0.12f, 0.12f}, t);
        }
      }
    }
  }
  m.set_occluding(true);
  b.paint().box({c.x, top + 0.05f, c.y}, {s.x + 0.1f, 0.1f, s.y + 0.1f}, hex("#E4D8BC"), 0.02f);
  b.paint().box({c.x, top + 0.16f, c.y + 0.1f}, {0.5f, 0.14f, 0.5f}, hex("#E4D8BC"), 0.02f);
  b.windows(c, s, Y0 + 0.9f, fh, 2, 3, FRONT | RIGHT | LEFT, pal::CREAM);
  b.door({0, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.32f, 0.46f}, hex("#2F5D8A"), pal::CREAM);
  b.window({-0.48f, Y0 + 0.32f, c.y + s.y * 0.5f}, FRONT_N, {0.26f, 0.26f}, pal::CREAM);
  b.window({0.48f, Y0 + 0.32f, c.y + s.y * 0.5f}, FRONT_N, {0.26f, 0.26f}, pal::CREAM);
  return b.build();
}

// The upper block is smaller and set back: its front is at z = 0.225 and the lower one's at z =
// 0.65, which leaves a terrace 0.425 deep. The upper block starts at y1, the height where the
// lower one ends, so the two must be changed together.
ModelData predio_recuo(const std::string& name) {
  Building b(name);
  building_lot(b.paint(), 0);
  glm::vec2 c(0, -0.05f), s(1.55f, 1.4f);
  float y1 = Y0 + 1.1f, y2 = y1 + 0.95f;
  b.block(c, s, Y0, y1, walls::CREAM);
  b.block({0, -0.25f}, {1.1f, 0.95f}, y1, y2, walls::MINT);
  b.paint().box({c.x, y1 + 0.03f, c.y}, {s.x + 0.06f, 0.06f, s.y + 0.06f}, hex("#D8CCB0"), 0.015f);
  b.paint().box({0, y2 + 0.03f, -0.25f}, {1.16f, 0.06f, 1.01f}, hex("#D8CCB0"), 0.015f);
  b.windows(c, s, Y0 + 0.3f, 0.55f, 2, 3, ALL_FACES, pal::CREAM);
  b.windows({0, -0.25f}, {1.1f, 0.95f}, y1 + 0.3f, 0.5f, 2, 2, FRONT | LEFT | RIGHT, pal::CREAM);
  // Roof terrace planters on the setback.
  for (int i = 0; i < 3; ++i) {
    float x = -0.5f + 0.5f * float(i);
    // The terrace surface is the top of the cap at y1 + 0.06. The boxes start at y1 + 0.05, sunk
    // 0.01 into it, and end at y1 + 0.15, so the bushes placed at y1 + 0.14 grow from just below
    // the rim.
    b.paint().box({x, y1 + 0.1f, 0.45f}, {0.3f, 0.1f, 0.14f}, pal::WOOD, 0.015f);
    bush(b.paint(), {x, y1 + 0.14f, 0.45f}, 0.09f, i == 1 ? pal::LEAF : pal::GRASS_DARK);
  }
  b.paint().box({0, y1 + 0.14f, 0.64f}, {1.5f, 0.02f, 0.02f}, hex("#3F4B4E"));
  return b.build();
}

// A square shaft rises 1.7 from the base, from t0 = Y0 + 0.6 to t1 = Y0 + 2.3. Everything on the
// shaft is measured from t0 or t1, so a new shaft height carries the clocks, cornice and roof with
// it. The shaft and base are centred on the origin, which lets the clock loop simply turn about
// the vertical axis.
ModelData torre_relogio(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  b.block({0, 0}, {1.3f, 1.3f}, Y0, Y0 + 0.6f, walls::SAND);
  m.box({0, Y0 + 0.62f, 0}, {1.36f, 0.05f, 1.36f}, pal::CREAM, 0.015f);
  float t0 = Y0 + 0.6f, t1 = t0 + 1.7f;
  b.block({0, 0}, {0.72f, 0.72f}, t0, t1, hex("#E9D6AE"));
  m.box({0, t1 + 0.04f, 0}, {0.82f, 0.08f, 0.82f}, pal::CREAM, 0.02f);
  // A clock face on each side, its hands at ten past ten.
  for (int f = 0; f < 4; ++f) {
    float yaw = PI_F * 0.5f * float(f);
    // Each pass turns the frame by a quarter, so the same local coordinates, with +z pointing out
    // of the wall, serve all four sides. The pushes nest, and each needs its own pop, or the next
    // side would start from a turned frame.
    m.push(at({0, t1 - 0.32f, 0}, yaw));
    // Cylinders grow along y, so this tilt lays the dial's axis along the outward z. The rim then
    // spans z = 0.352 to 0.382, starting inside the shaft wall at 0.36, and the pale disc lies on
    // it up to 0.387. The hands, drawn after the pop at z = 0.39, come out in front of the disc.
    m.push(at({0, 0, 0.362f}) * tilt_x(PI_F * 0.5f));
    m.cylinder({0, -0.01f, 0}, 0.24f, 0.24f, 0.03f, 16, pal::CREAM_DEEP, 0.0f, pal::CREAM);
    m.set_occluding(false);
    m.cylinder({0, 0.02f, 0}, 0.2f, 0.2f, 0.005f, 16, hex("#FFF8E6"));
    m.pop();
    m.box({-0.05f, 0.06f, 0.39f}, {0.022f, 0.13f, 0.01f}, pal::INK);
    m.push(at({0.06f, 0.03f, 0.39f}) * tilt_z(-1.0f));
    m.box({0, 0.04f, 0}, {0.02f, 0.1f, 0.01f}, pal::INK);
    m.pop();
    m.set_occluding(true);
    m.pop();
  }
  m.hip_roof({0, 0, 0}, {0.86f, 0.86f}, t1 + 0.08f, t1 + 0.62f, 0.0f, roofs::TEAL);
  m.cylinder({0, t1 + 0.6f, 0}, 0.02f, 0.01f, 0.2f, 6, pal::SUN);
  // The rows sit at t0 + 0.45 and t0 + 0.9. The upper panes end at t0 + 1.02, below the dials,
  // whose lower edge is at t1 - 0.56 = t0 + 1.14. A third row would run into the clocks.
  b.windows({0, 0}, {0.72f, 0.72f}, t0 + 0.45f, 0.45f, 2, 1, ALL_FACES, pal::CREAM, {0.14f, 0.24f});
  b.door({0, Y0, 0.65f}, FRONT_N, {0.3f, 0.44f}, hex("#6C4A3A"), pal::CREAM);
  b.windows({0, 0}, {1.3f, 1.3f}, Y0 + 0.3f, 0.0f, 1, 2, LEFT | RIGHT | BACK, pal::CREAM);
  return b.build();
}

// A wide shed with its front wall at z = 0.675. The front has the sliding door and the dock, so
// the generated windows go on the sides, as wide, low panes under the eaves.
ModelData galpao(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  glm::vec2 c(0, -0.05f), s(1.7f, 1.45f);
  b.block(c, s, Y0, 0.72f, hex("#B9A58B"));
  // A low metal roof in ribs, ridge along z so the gable faces the street.
  m.push(turn(PI_F * 0.5f));
  // Inside the quarter turn local x becomes depth, so the size is passed as (s.y, s.x) and the
  // centre as (-c.y, c.x). Local (0.05, 0) lands at x = 0, z = -0.05, which is the centre of the
  // body. Passing c and s unswapped would misplace the roof and turn its long side the wrong way.
  m.gable_roof({-c.y, 0, c.x}, {s.y + 0.1f, s.x + 0.16f}, 0.7f, 1.05f, hex("#8E9FA3"),
               hex("#B9A58B"), 0.05f);
  m.pop();
  // Big sliding door with a cross brace, and a loading dock.
  m.box({0, Y0 + 0.27f, c.y + s.y * 0.5f + 0.015f}, {0.8f, 0.52f, 0.03f}, hex("#C2553A"), 0.01f);
  m.box({0, Y0 + 0.27f, c.y + s.y * 0.5f + 0.035f}, {0.8f, 0.03f, 0.01f}, pal::CREAM);
  // The brace follows the door's diagonal: for 0.8 by 0.52 the angle is atan(0.52 / 0.8), about
  // 0.58, and the diagonal about 0.95. A bar of 0.92 at 0.57 stays just inside the panel, so a new
  // door size needs a new angle and length.
  m.push(at({0, Y0 + 0.27f, c.y + s.y * 0.5f + 0.035f}) * tilt_z(0.57f));
  m.box({0, 0, 0}, {0.92f, 0.03f, 0.01f}, pal::CREAM);
  m.pop();
  m.box({0.62f, Y0 + 0.06f, 0.8f}, {0.45f, 0.12f, 0.3f}, hex("#A39A8C"), 0.015f);
  // The crates are 0.16 high and centred at Y0 + 0.2, so they rest on the dock's top at Y0 + 0.12.
  for (int i = 0; i < 2; ++i) {
    m.box({0.52f + 0.2f * float(i), Y0 + 0.2f, 0.8f}, {0.16f, 0.16f, 0.16f}, pal::WOOD, 0.02f);
  }
  b.windows(c, s, Y0 + 0.45f, 0.0f, 1, 3, LEFT | RIGHT, hex("#E8E0CC"), {0.22f, 0.14f});
  return b.build();
}

// An open hall: six posts carry the roof, and block() is used just for the thin back wall. That
// wall's front is at z = -0.78 + 0.06 = -0.72, the plane where its two windows are placed.
ModelData mercado_aberto(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  // A roof on posts over market stalls with crates of produce.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      m.box({-0.72f + 0.72f * float(i), Y0 + 0.42f, -0.6f + 1.1f * float(j)}, {0.07f, 0.84f, 0.07f},
            pal::WOOD_DARK, 0.015f);
    }
  }
  m.push(turn(PI_F * 0.5f));
  // In the turned frame the offset of 0.05 along x becomes z = -0.05, midway between the post rows
  // at z = -0.6 and 0.5. The roof is 1.45 deep and 1.8 wide, so it extends past the posts on all
  // sides.
  m.gable_roof({0.05f, 0, 0}, {1.45f, 1.8f}, 0.94f, 1.3f, pal::TERRACOTTA, pal::WOOD, 0.05f);
  m.pop();
  const Rgb produce[4] = {hex("#E5484D"), pal::SUN, hex("#8CBF4A"), hex("#F08A3C")};
  for (int i = 0; i < 4; ++i) {
    float x = -0.6f + 0.4f * float(i);
    m.box({x, Y0 + 0.2f, 0.2f}, {0.34f, 0.06f, 0.5f}, pal::WOOD, 0.01f);
    for (int k = 0; k < 2; ++k) {
      float z = 0.08f + 0.24f * float(k);
      m.box({x, Y0 + 0.27f, z}, {0.28f, 0.08f, 0.2f}, pal::WOOD_DARK, 0.01f);
      for (int q = 0; q < 3; ++q) {
        // The balls have a radius of 0.045 and are centred 0.02 above the crate's top at Y0 +
        // 0.31, so they look half sunk in it. The index (i + k + q) % 4 gives three different
        // colours per crate and shifts by one for the next: stall 3, crate 1 uses 0, 1, 2. The
        // modulo is needed because the sum reaches 6.
        m.sphere({x - 0.08f + 0.08f * float(q), Y0 + 0.33f, z}, glm::vec3(0.045f), 5, 3,
                 produce[(i + k + q) % 4]);
      }
    }
    m.box({x, Y0 + 0.1f, 0.2f}, {0.05f, 0.2f, 0.05f}, pal::WOOD_DARK);
  }
  // A back wall with a lit stall window.
  b.block({0, -0.78f}, {1.6f, 0.12f}, Y0, 0.9f, walls::SAND);
  b.window({-0.4f, 0.55f, -0.72f}, FRONT_N, {0.3f, 0.2f}, pal::CREAM);
  b.window({0.4f, 0.55f, -0.72f}, FRONT_N, {0.3f, 0.2f}, pal::CREAM);
  return b.build();
}

// A stack of cylinders placed by their base, each starting where the one below ends: 0.03, then
// 0.03 + 0.6 = 0.63, then 0.69. The roof is a cylinder with a top radius of 0, ending at Y0 +
// 1.11, where the ball covers its tip. Changing one height means shifting all the parts above it.
ModelData quiosque(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 0);
  m.cylinder({0, Y0, 0}, 0.82f, 0.82f, 0.03f, 16, hex("#D9C7A6"));
  m.cylinder({0, Y0 + 0.03f, 0}, 0.42f, 0.42f, 0.6f, 8, pal::SEA, 0.02f);
  m.cylinder({0, Y0 + 0.63f, 0}, 0.5f, 0.5f, 0.06f, 8, pal::CREAM, 0.015f);
  m.cylinder({0, Y0 + 0.69f, 0}, 0.56f, 0.0f, 0.42f, 8, pal::TERRACOTTA);
  m.sphere({0, Y0 + 1.13f, 0}, glm::vec3(0.05f), 6, 3, pal::SUN);
  // Counter windows around the kiosk and a board of magazines.
  for (int f = 0; f < 3; ++f) {
    // The angles fan out around PI / 2, which points to +z. f = 1 gives out = (0, 0, 1), and f = 0
    // and f = 2 turn it by 0.4 radians to either side, so the windows face the front rather than
    // circling the kiosk.
    float a = -0.4f + 0.8f * float(f) / 2.0f + PI_F * 0.5f;
    glm::vec3 out(std::cos(a), 0, std::sin(a));
    b.window(out * 0.39f + glm::vec3(0, Y0 + 0.38f, 0), out, {0.22f, 0.2f}, pal::CREAM);
  }
  m.box({-0.6f, Y0 + 0.2f, 0.45f}, {0.3f, 0.34f, 0.04f}, pal::CREAM, 0.01f);
  for (int i = 0; i < 3; ++i) {
    m.box({-0.6f, Y0 + 0.1f + 0.1f * float(i), 0.475f}, {0.24f, 0.07f, 0.01f},
          i == 1 ? pal::BERRY : pal::SUN);
  }
  // A bench and a lamp on the little plaza.
  m.box({0.62f, Y0 + 0.14f, 0.5f}, {0.36f, 0.04f, 0.12f}, pal::WOOD, 0.01f);
  m.box({0.5f, Y0 + 0.07f, 0.5f}, {0.04f, 0.12f, 0.1f}, hex("#3F4B4E"));
  m.box({0.74f, Y0 + 0.07f, 0.5f}, {0.04f, 0.12f, 0.1f}, hex("#3F4B4E"));
  yard_tree(m, {0.65f, Y0, -0.62f}, 0.8f, pal::LEAF);
  return b.build();
}

// The body is shifted to x = -0.1, which puts its right wall at x = 0.575 and leaves room on the
// lot for the pipes at x = 0.62. The generated windows skip that wall, and also the front, which
// has the door and vents.
ModelData edificio_utilitario(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  glm::vec2 c(-0.1f, -0.1f), s(1.35f, 1.3f);
  b.block(c, s, Y0, 1.05f, walls::CONCRETE);
  m.box({c.x, 1.08f, c.y}, {s.x + 0.06f, 0.06f, s.y + 0.06f}, hex("#A9A59C"), 0.015f);
  // Pipes along the side, vents and a roof box.
  m.cylinder({0.62f, Y0, 0.2f}, 0.05f, 0.05f, 0.95f, 8, hex("#D9A441"), 0.015f);
  m.cylinder({0.62f, Y0, -0.05f}, 0.04f, 0.04f, 0.85f, 8, hex("#6C8FA6"), 0.015f);
  m.box({0.62f, 0.98f, 0.08f}, {0.12f, 0.06f, 0.38f}, hex("#D9A441"), 0.015f);
  for (int i = 0; i < 3; ++i) {
    m.box({-0.5f + 0.4f * float(i), 0.6f, c.y + s.y * 0.5f + 0.015f}, {0.22f, 0.14f, 0.03f},
          hex("#8E948F"), 0.01f);
    // Switched off for the thin slats and on again before the next vent's box, which is built with
    // the flag on. Both calls belong inside the loop for that reason.
    m.set_occluding(false);
    for (int k = 0; k < 3; ++k) {
      m.box({-0.5f + 0.4f * float(i), 0.56f + 0.04f * float(k), c.y + s.y * 0.5f + 0.033f},
            {0.2f, 0.012f, 0.008f}, hex("#5E6461"));
    }
    m.set_occluding(true);
  }
  m.box({-0.2f, 1.22f, -0.2f}, {0.5f, 0.22f, 0.4f}, hex("#B8B4AA"), 0.03f);
  b.door({-0.5f, Y0, c.y + s.y * 0.5f}, FRONT_N, {0.28f, 0.46f}, hex("#6C8FA6"), hex("#A9A59C"));
  b.windows(c, s, 0.8f, 0.0f, 1, 2, LEFT | BACK, hex("#A9A59C"), {0.2f, 0.14f});
  // A yellow-black warning band on the door frame.
  m.set_occluding(false);
  // Four squares at steps of 0.08 run from x = -0.62 to -0.38, centred on the door at x = -0.5.
  // Even ones are yellow and odd ones dark.
  for (int i = 0; i < 4; ++i) {
    m.box({-0.62f + 0.08f * float(i), Y0 + 0.55f, c.y + s.y * 0.5f + 0.04f}, {0.04f, 0.04f, 0.005f},
          i % 2 ? pal::INK : pal::SUN);
  }
  m.set_occluding(true);
  return b.build();
}

// A brick block with its front wall at z = 0.65. The arches are the one part built from outlines:
// a shape is computed once per opening, then used for the frame and, unscaled, for the dark
// doorway.
ModelData armazem_arcos(const std::string& name) {
  Building b(name);
  MeshBuilder& m = b.paint();
  building_lot(m, 2);
  glm::vec2 c(0, -0.05f), s(1.65f, 1.4f);
  float top = Y0 + 1.05f;
  b.block(c, s, Y0, top, walls::BRICK);
  m.box({c.x, top + 0.04f, c.y}, {s.x + 0.08f, 0.08f, s.y + 0.08f}, pal::CREAM, 0.02f);
  // Three arched openings on the front: a dark doorway, a cream arch and a keystone.
  for (int i = 0; i < 3; ++i) {
    float x = -0.52f + 0.52f * float(i);
    float z = c.y + s.y * 0.5f;
    std::vector<glm::vec2> arch = {{-0.17f, 0.0f}, {0.17f, 0.0f}};
    // The outline starts with the two feet, left then right, and the arc continues from the right
    // side over the crown to the left: k = 0 gives (0.17, 0.5), k = 3 gives (0, 0.67) and k = 6
    // gives (-0.17, 0.5). The points must keep this order around the shape, or the outline would
    // cross itself.
    for (int k = 0; k <= 6; ++k) {
      float a = PI_F * float(k) / 6.0f;
      arch.push_back({0.17f * std::cos(a), 0.5f + 0.17f * std::sin(a)});
    }
    // The outline lies in x/y: turn it up onto the face.
    m.push(at({x, Y0, z + 0.004f}) * tilt_x(-PI_F * 0.5f));
    std::vector<glm::vec2> frame;
    // Scaling from the foot's centre keeps the base on the ground while the frame grows past the
    // opening: the half width goes from 0.17 to 0.2125 and the crown from 0.67 to about 0.72. At a
    // spacing of 0.52 the frames still have about 0.095 between them.
    for (auto p : arch) frame.push_back({p.x * 1.25f, p.y * 1.08f});
    m.prism(frame, -0.02f, 0.0f, pal::CREAM);
    std::vector<glm::vec2> hole;
    for (auto p : arch) hole.push_back({p.x, p.y});
    m.prism(hole, -0.03f, -0.02f, hex("#4C3A33"));
    m.pop();
    m.box({x, Y0 + 0.69f, z + 0.025f}, {0.06f, 0.08f, 0.03f}, pal::CREAM, 0.008f);
  }
  b.windows(c, s, top - 0.25f, 0.0f, 1, 3, LEFT | RIGHT | BACK, pal::CREAM, {0.2f, 0.16f});
  m.push(turn(PI_F * 0.5f));
  // Turned and swapped as for a roof with its ridge along z, but with no overhang. It starts at
  // top + 0.06, below the cornice's top at top + 0.08, so its lower edge is tucked inside the
  // cream border.
  m.gable_roof({-c.y, 0, c.x}, {s.y, s.x}, top + 0.06f, top + 0.32f, roofs::SLATE, walls::BRICK,
               0.05f);
  m.pop();
  return b.build();
}

}  // namespace

// Registers a path and a builder function for each model, so the geometry is made when the catalog
// calls that function, not here.
void add_buildings(Catalog& c) {
  const std::string pack(CityKit::PACK);
  // Takes a path without the pack prefix, which it adds itself, and uses the file's stem as the
  // model name. The inner lambda copies make and name because both are locals that end with this
  // call, while the stored function may run later.
  auto add = [&](const std::string& relative, ModelData (*make)(const std::string&)) {
    std::string name = stem(relative);
    c.add(pack + relative, [make, name] { return make(name); });
  };
  const std::string casas = "02_Edificios/Casas/Tiles_1x1/tile_obst_city_";
  const std::string predios = "02_Edificios/Predios/Tiles_1x1/tile_obst_city_";
  const std::string baixas = "02_Edificios/Construcoes_baixas/Tiles_1x1/tile_obst_city_";
  // casa_baixa has a second parameter and so does not fit the function pointer that `add` expects.
  // Its two variants, with and without the lot, are registered by hand, and their names must be
  // kept in step with their paths manually.
  c.add(pack + casas + "casa_baixa_a_1x1.glb",
        [] { return casa_baixa("tile_obst_city_casa_baixa_a_1x1", true); });
  c.add(pack + std::string(CityKit::ENDLESS_HOUSE_PROP),
        [] { return casa_baixa("bld_city_casa_baixa_a_1x1", false); });
  add(casas + "casa_sobrado_a_1x1.glb", casa_sobrado);
  add(casas + "casa_patio_a_1x1.glb", casa_patio);
  add(casas + "casas_geminadas_a_1x1.glb", casas_geminadas);
  add(casas + "casa_quatro_aguas_a_1x1.glb", casa_quatro_aguas);
  add(casas + "casa_varanda_a_1x1.glb", casa_varanda);
  add(predios + "predio_medio_a_1x1.glb", predio_medio);
  add(predios + "loja_esquina_a_1x1.glb", loja_esquina);
  add(predios + "predio_varandas_a_1x1.glb", predio_varandas);
  add(predios + "predio_azulejo_a_1x1.glb", predio_azulejo);
  add(predios + "predio_recuo_a_1x1.glb", predio_recuo);
  add(predios + "torre_relogio_a_1x1.glb", torre_relogio);
  add(baixas + "construcao_baixa_a_1x1.glb", construcao_baixa);
  add(baixas + "galpao_a_1x1.glb", galpao);
  add(baixas + "mercado_aberto_a_1x1.glb", mercado_aberto);
  add(baixas + "quiosque_a_1x1.glb", quiosque);
  add(baixas + "edificio_utilitario_a_1x1.glb", edificio_utilitario);
  add(baixas + "armazem_arcos_a_1x1.glb", armazem_arcos);
}

}  // namespace velmor::kit
