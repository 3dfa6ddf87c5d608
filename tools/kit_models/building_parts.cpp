/*
 * Provides the shared parts that buildings are put together from: walls, windows, doors, awnings,
 * planters and chimneys, plus lots and small plants. Building sends painted shapes to paint() and
 * window panes to glass(), so panes stay apart from the rest. Parts fixed to a wall take a point
 * on it and an outward normal, then stack thin boxes at growing distances along that normal. The
 * normal must be a unit vector along x or z, because the box sizes are swapped between those axes
 * and never rotated.
 */
#include "building_parts.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmor::kit {

namespace walls {
const Rgb CREAM = hex("#F3E3C3"), PEACH = hex("#F0C4A0"), ROSE = hex("#E6B1A4"),
          MINT = hex("#BCD6C0"), SKY = hex("#AFCBD3"), BUTTER = hex("#F1D38C"),
          LILAC = hex("#D3C6D9"), SAND = hex("#E2CDA6"), BRICK = hex("#B8674D"),
          CONCRETE = hex("#C3BFB6");
}
namespace roofs {
const Rgb TERRACOTTA = hex("#C85E3E"), CLAY = hex("#B5543F"), SLATE = hex("#5F6E7A"),
          MOSS = hex("#6F7F5A"), TEAL = hex("#3E8C88");
}

namespace {
// Box size with `across` along the face and `depth` along its normal.
glm::vec3 on_face(glm::vec3 out, float across, float height, float depth) {
  // For a normal of (1, 0, 0), across 0.3, height 0.4 and depth 0.03 become (0.03, 0.4, 0.3).
  return std::abs(out.x) > 0.5f ? glm::vec3(depth, height, across)
                                : glm::vec3(across, height, depth);
}
}  // namespace

Building::Building(const std::string& name) : _k(name) {
  _body = _k.node("Body");
  _windows = _k.node("Windows");
}

void Building::block(glm::vec2 c, glm::vec2 size, float y0, float y1, Rgb color, float chamfer) {
  paint().box({c.x, (y0 + y1) * 0.5f, c.y}, {size.x, y1 - y0, size.y}, color, chamfer);
}

void Building::window(glm::vec3 p, glm::vec3 out, glm::vec2 size, Rgb frame, bool shutters,
                      Rgb shutter) {
  MeshBuilder& m = paint();
  m.box(p + out * 0.012f, on_face(out, size.x + 0.07f, size.y + 0.07f, 0.03f), frame, 0.01f);
  m.box(p + out * 0.03f + glm::vec3(0, -size.y * 0.5f - 0.04f, 0),
        on_face(out, size.x + 0.12f, 0.035f, 0.07f), frame, 0.008f);
  glass().box(p + out * 0.026f, on_face(out, size.x, size.y, 0.03f), Rgb{}, 0.0f);
  m.set_occluding(false);
  m.box(p + out * 0.044f, on_face(out, 0.022f, size.y, 0.012f), frame);
  // The crossbar sits above the middle by 12% of the pane's height.
  m.box(p + out * 0.044f + glm::vec3(0, size.y * 0.12f, 0), on_face(out, size.x, 0.02f, 0.012f),
        frame);
  m.set_occluding(true);
  if (shutters) {
    glm::vec3 side = std::abs(out.x) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    for (int s = -1; s <= 1; s += 2) {
      // A shutter covers 0.03 to 0.11 beyond the pane's edge, tucking slightly over the frame,
      // which ends at 0.035.
      m.box(p + out * 0.02f + side * (float(s) * (size.x * 0.5f + 0.07f)),
            on_face(out, 0.08f, size.y + 0.04f, 0.025f), shutter, 0.008f);
    }
  }
}

// `y0` is the middle of the lowest row of windows, not the floor level, and `faces` is a bit mask
// of the sides to fill.
void Building::windows(glm::vec2 c, glm::vec2 size, float y0, float floor_h, int floors,
                       int per_face, int faces, Rgb frame, glm::vec2 window_size) {
  struct F {
    int bit;
    glm::vec3 out;
  } list[4] = {{FRONT, {0, 0, 1}}, {BACK, {0, 0, -1}}, {LEFT, {-1, 0, 0}}, {RIGHT, {1, 0, 0}}};
  for (const F& f : list) {
    if (!(faces & f.bit)) continue;
    bool along_x = std::abs(f.out.z) > 0.5f;
    float width = along_x ? size.x : size.y;
    float half_depth = along_x ? size.y * 0.5f : size.x * 0.5f;
    for (int fl = 0; fl < floors; ++fl) {
      for (int i = 0; i < per_face; ++i) {
        // Centres each window in an equal share of the wall: a width of 1.2 with two windows gives
        // -0.3 and 0.3.
        float u = -width * 0.5f + width * (float(i) + 0.5f) / float(per_face);
        glm::vec3 p(c.x, y0 + floor_h * float(fl), c.y);
        p += f.out * half_depth;
        p += along_x ? glm::vec3(u, 0, 0) : glm::vec3(0, 0, u);
        window(p, f.out, window_size, frame);
      }
    }
  }
}

// Unlike window(), `p` is the foot of the door, so the parts are lifted by half their height.
void Building::door(glm::vec3 p, glm::vec3 out, glm::vec2 size, Rgb color, Rgb frame) {
  MeshBuilder& m = paint();
  m.box(p + out * 0.012f + glm::vec3(0, size.y * 0.5f + 0.02f, 0),
        on_face(out, size.x + 0.08f, size.y + 0.05f, 0.03f), frame, 0.01f);
  m.box(p + out * 0.024f + glm::vec3(0, size.y * 0.5f, 0), on_face(out, size.x, size.y, 0.03f),
        color, 0.012f);
  m.set_occluding(false);
  glm::vec3 side = std::abs(out.x) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  m.box(p + out * 0.045f + glm::vec3(0, size.y * 0.5f, 0) + side * (size.x * 0.3f),
        {0.03f, 0.03f, 0.03f}, hex("#E9C46A"));
  m.set_occluding(true);
  // The doorstep runs from the wall to 0.14 out and rises 0.036 from the door's foot.
  m.box(p + out * 0.07f + glm::vec3(0, 0.018f, 0), on_face(out, size.x + 0.14f, 0.036f, 0.14f),
        hex("#CFC3AE"), 0.01f);
}

void Building::awning(glm::vec3 p, glm::vec3 out, float width, Rgb a, Rgb b, int stripes,
                      float depth) {
  MeshBuilder& m = paint();
  bool along_x = std::abs(out.z) > 0.5f;
  // Turns the local +z axis to point away from the wall, so the awning can be built once for all
  // four sides.
  float yaw = along_x ? (out.z > 0 ? 0.0f : PI_F) : (out.x > 0 ? PI_F * 0.5f : -PI_F * 0.5f);
  m.push(at(p, yaw) * tilt_x(0.42f));
  float w = width / float(stripes);
  for (int i = 0; i < stripes; ++i) {
    float x = -width * 0.5f + w * (float(i) + 0.5f);
    // The extra 0.002 of width makes neighbouring stripes overlap and hides the seams.
    m.box({x, 0, depth * 0.47f}, {w + 0.002f, 0.025f, depth}, i % 2 ? b : a, 0.006f);
  }
  m.pop();
  // The scalloped valance hanging from the front edge.
  m.push(at(p, yaw));
  for (int i = 0; i < stripes; ++i) {
    float x = -width * 0.5f + w * (float(i) + 0.5f);
    // Built without the tilt, so the valance hangs straight down. The same index rule keeps each
    // flap in the colour of its stripe, and the 0.9 leaves the gaps between flaps.
    m.box({x, -depth * 0.5f, depth * 0.91f}, {w * 0.9f, 0.07f, 0.02f}, i % 2 ? b : a, 0.01f);
  }
  m.pop();
}

void Building::planter(glm::vec3 p, glm::vec3 out, float width) {
  MeshBuilder& m = paint();
  m.box(p + out * 0.06f, on_face(out, width, 0.07f, 0.09f), pal::WOOD, 0.012f);
  glm::vec3 side = std::abs(out.x) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  const Rgb flowers[3] = {pal::BERRY, pal::SUN, hex("#F08A5D")};
  for (int i = 0; i < 3; ++i) {
    glm::vec3 q =
        p + out * 0.07f + side * (width * (float(i) - 1.0f) * 0.3f) + glm::vec3(0, 0.06f, 0);
    m.sphere(q, {0.045f, 0.04f, 0.045f}, 6, 3, i == 1 ? pal::LEAF : flowers[i]);
  }
}

void Building::chimney(glm::vec3 base, float height, Rgb color) {
  MeshBuilder& m = paint();
  // `base` is the foot of the shaft; the cap then lies exactly on top, from height to height +
  // 0.04.
  m.box(base + glm::vec3(0, height * 0.5f, 0), {0.14f, height, 0.14f}, color, 0.015f);
  m.box(base + glm::vec3(0, height + 0.02f, 0), {0.18f, 0.04f, 0.18f}, scale(color, 0.85f), 0.01f);
}

// Variant 1 adds the garden and variant 2 changes the paving; any other number gives the plain
// lot.
void building_lot(MeshBuilder& m, int variant) {
  Rgb paving = variant == 2 ? hex("#CBBFA8") : pal::PAVING;
  paved_lot(m, paving, pal::KERB);
  if (variant == 1) {
    // A front garden strip along the street side.
    m.box2({0, SURFACE + 0.012f, 0.72f}, {1.7f, 0.024f, 0.3f}, pal::GRASS, hex("#7D6B55"), 0.008f);
  }
}

void yard_tree(MeshBuilder& m, glm::vec3 p, float s, Rgb leaf) {
  // The trunk ends at 0.45 and the crown starts at 0.30 at scale 1, so the two overlap.
  m.cylinder(p, 0.05f * s, 0.035f * s, 0.45f * s, 6, pal::WOOD_DARK);
  m.sphere(p + glm::vec3(0, 0.55f * s, 0), glm::vec3(0.28f, 0.25f, 0.28f) * s, 7, 4, leaf);
  m.sphere(p + glm::vec3(0.1f * s, 0.74f * s, -0.04f * s), glm::vec3(0.18f) * s, 6, 4,
           lighten(leaf, 0.12f));
}

void bush(MeshBuilder& m, glm::vec3 p, float r, Rgb leaf) {
  // The centre is 0.7 r up with a vertical radius of 0.8 r, which sinks the bush 0.1 r into the
  // ground.
  m.sphere(p + glm::vec3(0, r * 0.7f, 0), glm::vec3(r, r * 0.8f, r), 7, 4, leaf);
}

}  // namespace velmor::kit
