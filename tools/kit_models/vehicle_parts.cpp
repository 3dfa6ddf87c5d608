/*
 * Builds a car from boxes and wheels sized by one CarShape, and a rider from boxes and spheres
 * placed relative to a seat point. The car's half extents and cabin box are worked out first, and
 * the lights, glass and wheels are placed from them, so changing one dimension moves the parts
 * that depend on it.
 */
#include "vehicle_parts.h"

#include "tile_parts.h"

namespace velmor::kit {

int add_car(KitModel& k, int parent, const CarShape& s) {
  int body = k.node("Body", glm::mat4(1.0f), parent);
  MeshBuilder& m = k.paint(body);
  float hl = s.length * 0.5f, hw = s.width * 0.5f;
  float body_h = s.body_top - s.body_bottom;
  m.box({0, s.body_bottom + body_h * 0.5f, 0}, {s.width, body_h, s.length}, s.body, 0.07f);
  // Cabin: narrower than the body, its roof in the body colour.
  float cab_y0 = s.body_top - 0.01f, cab_y1 = s.body_top + s.cabin_height;
  // The cabin starts 0.01 below the body top so the two boxes overlap without a gap. With the
  // default shape it spans y 0.39 to 0.66 and is 0.54 wide.
  glm::vec3 cab_center(0, (cab_y0 + cab_y1) * 0.5f, s.cabin_offset);
  glm::vec3 cab_size(s.width - s.cabin_inset * 2, cab_y1 - cab_y0, s.cabin_length);
  m.box(cab_center, cab_size, s.body, 0.05f);
  // Bumpers, lights and the grille.
  m.box({0, s.body_bottom + 0.05f, hl - 0.01f}, {s.width * 0.94f, 0.08f, 0.06f}, s.trim, 0.025f);
  m.box({0, s.body_bottom + 0.05f, -hl + 0.01f}, {s.width * 0.94f, 0.08f, 0.06f}, s.trim, 0.025f);
  for (int side = -1; side <= 1; side += 2) {
    m.box({float(side) * hw * 0.66f, s.body_top - 0.08f, hl + 0.004f}, {0.12f, 0.07f, 0.03f},
          hex("#FFF2B0"), 0.015f);
    m.box({float(side) * hw * 0.7f, s.body_top - 0.08f, -hl - 0.004f}, {0.1f, 0.06f, 0.03f},
          hex("#E96055"), 0.012f);
    // Wing mirrors.
    m.box(
        {float(side) * (hw + 0.02f), cab_y0 + 0.04f, cab_center.z + s.cabin_length * 0.5f - 0.03f},
        {0.05f, 0.04f, 0.06f}, s.body, 0.012f);
  }
  m.box({0, s.body_bottom + 0.14f, hl + 0.006f}, {s.width * 0.34f, 0.06f, 0.02f}, hex("#41565A"),
        0.01f);
  // Windows all round the cabin, as their own part.
  int windows = k.node("Windows", glm::mat4(1.0f), parent);
  MeshBuilder& w = k.paint(windows);
  // The panes are 0.02 thick and centred 0.004 outside the cabin walls, so they stand 0.014 proud
  // and the rest is sunk in.
  float wy = (cab_y0 + cab_y1) * 0.5f + 0.01f, wh = (cab_y1 - cab_y0) * 0.62f;
  float front = cab_center.z + s.cabin_length * 0.5f, back = cab_center.z - s.cabin_length * 0.5f;
  w.box({0, wy, front + 0.004f}, {cab_size.x * 0.84f, wh, 0.02f}, s.glass, 0.008f);
  w.box({0, wy, back - 0.004f}, {cab_size.x * 0.8f, wh, 0.02f}, scale(s.glass, 0.9f), 0.008f);
  for (int side = -1; side <= 1; side += 2) {
    float x = float(side) * (cab_size.x * 0.5f + 0.004f);
    w.box({x, wy, cab_center.z}, {0.02f, wh, s.cabin_length * 0.8f}, scale(s.glass, 0.95f), 0.008f);
  }
  // Wheels, each its own node so they can turn.
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  for (int i = 0; i < 4; ++i) {
    // An odd i goes to +x and the first two go to the front. The default shape puts the wheels at
    // x 0.28 and z 0.38 either side of the centre, with the hub one radius up so the tyre touches
    // y = 0.
    float x = (i % 2 ? 1.0f : -1.0f) * (hw - 0.05f);
    float z = (i < 2 ? 1.0f : -1.0f) * (hl - s.wheel_radius - 0.06f);
    int wheel = k.node(names[i], at({x, s.wheel_radius, z}), parent);
    k.paint(wheel).wheel({0, 0, 0}, s.wheel_radius, 0.1f, 10, pal::TYRE, hex("#E4D6B5"));
  }
  return body;
}

void rider(MeshBuilder& m, glm::vec3 seat, Rgb shirt, Rgb helmet) {
  // The torso runs from 0.05 to 0.35 above the seat, and the helmet is centred 0.05 above the head
  // so that it covers the crown.
  m.box(seat + glm::vec3(0, 0.2f, -0.02f), {0.2f, 0.3f, 0.14f}, shirt, 0.05f);
  m.sphere(seat + glm::vec3(0, 0.45f, 0.0f), glm::vec3(0.085f), 8, 5, hex("#E6B58B"));
  m.sphere(seat + glm::vec3(0, 0.5f, -0.01f), {0.095f, 0.07f, 0.1f}, 8, 4, helmet);
  for (int s = -1; s <= 1; s += 2) {
    // Arms reaching for the handlebar, legs down to the pedals.
    m.push(at(seat + glm::vec3(0.1f * float(s), 0.28f, 0.06f)) * tilt_x(1.1f));
    // This box is placed in the pushed shoulder frame, so the pop must follow before the legs,
    // which use seat coordinates.
    m.box({0, 0, 0.0f}, {0.05f, 0.05f, 0.24f}, shirt, 0.015f);
    m.pop();
    m.box(seat + glm::vec3(0.06f * float(s), 0.0f, 0.08f), {0.07f, 0.07f, 0.2f}, hex("#39464C"),
          0.02f);
    // The shin's top at -0.02 overlaps the underside of the thigh at -0.035, which closes the
    // knee.
    m.box(seat + glm::vec3(0.06f * float(s), -0.12f, 0.16f), {0.06f, 0.2f, 0.06f}, hex("#39464C"),
          0.02f);
  }
}

}  // namespace velmor::kit
