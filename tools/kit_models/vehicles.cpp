// Vehicles: the player's delivery van and the traffic. Each faces +z with its wheels on y = 0,
// centred on the origin; the board turns it half a turn and scales it by 0.72, so the sizes
// here are the board's contact boxes divided by that scale.
#include "building_parts.h"
#include "kit_catalog.h"
#include "vehicle_parts.h"

namespace velmor::kit {
namespace {

// Uses the default CarShape dimensions and sets only the body colour, so a change to those
// defaults reshapes this car directly.
ModelData hatch() {
  KitModel k("veh_car_hatch");
  CarShape s;
  s.body = hex("#A6B9AF");
  add_car(k, 0, s);
  return k.build();
}

// Longer than the hatch but with a shorter, lower cabin. The cabin spans z -0.32 to 0.24 on a body
// reaching 0.6 each way, which leaves a bonnet of 0.36 and a boot of 0.28.
ModelData sedan() {
  KitModel k("veh_car_sedan");
  CarShape s;
  s.length = 1.2f;
  s.cabin_length = 0.56f;
  s.cabin_offset = -0.04f;
  s.cabin_height = 0.23f;
  s.body = hex("#A9C3D9");
  add_car(k, 0, s);
  return k.build();
}

ModelData taxi() {
  KitModel k("veh_taxi");
  CarShape s;
  s.length = 1.2f;
  s.cabin_length = 0.58f;
  s.cabin_offset = -0.04f;
  s.cabin_height = 0.23f;
  s.body = hex("#EDF2F4");
  // The returned node is painted again below, so the taxi's extras belong to the body and move
  // with it.
  int body = add_car(k, 0, s);
  MeshBuilder& m = k.paint(body);
  // A checkered band along both sides and the roof sign.
  m.set_occluding(false);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 10; ++i) {
      // Ten squares of 0.1 cover z -0.5 to 0.5. The x of 0.333 is written out rather than derived:
      // it fits the default half width of 0.33, leaving the squares 0.008 proud, and has to be
      // changed along with the width.
      float z = -0.5f + 0.1f * float(i);
      for (int row = 0; row < 2; ++row) {
        // Adding the row to the index shifts the second row by one square, which gives the checker
        // pattern.
        Rgb c = (i + row) % 2 ? hex("#2B3336") : pal::SUN;
        m.box({float(side) * 0.333f, 0.27f + 0.045f * float(row), z + 0.05f}, {0.01f, 0.045f, 0.1f},
              c);
      }
    }
  }
  // Switched back on before the roof sign, so only the checkered band is built with occluding off.
  m.set_occluding(true);
  // The sign is 0.08 tall and centred 0.04 above the roof, so it rests exactly on it. The dark
  // plate that follows reaches z 0.027, just past the sign's front face at 0.02.
  m.box({0, s.body_top + s.cabin_height + 0.04f, -0.04f}, {0.26f, 0.08f, 0.12f}, pal::SUN, 0.025f);
  m.box({0, s.body_top + s.cabin_height + 0.04f, 0.022f}, {0.18f, 0.03f, 0.01f}, hex("#2B3336"));
  return k.build();
}

// A tall box van: the player's (yellow, with its teal roof badge and a parcel mark) or a
// white cargo van.
ModelData van(const std::string& name, bool hero) {
  // The name is passed in because both variants share this builder. The body and cabin dimensions
  // are common to them, and hero changes only the colour and the added parts.
  KitModel k(name);
  CarShape s;
  s.length = 1.36f;
  s.width = 0.7f;
  s.body_top = 0.42f;
  s.cabin_height = 0.36f;
  s.cabin_length = 0.98f;
  s.cabin_offset = -0.16f;
  s.cabin_inset = 0.02f;
  s.wheel_radius = 0.14f;
  s.body = hero ? hex("#FFC21A") : hex("#DDD3C2");
  int body = add_car(k, 0, s);
  MeshBuilder& m = k.paint(body);
  // Roof parts are placed from this height, 0.78 here, so they follow a change to the body top or
  // cabin height.
  float roof = s.body_top + s.cabin_height;
  if (hero) {
    m.box({0, roof + 0.012f, -0.14f}, {0.34f, 0.025f, 0.36f}, hex("#4AA99C"), 0.01f);
    // Its underside at roof + 0.022 sinks into the teal badge, whose top is at roof + 0.0245, so
    // no gap shows between the layers.
    m.box({0, roof + 0.028f, -0.14f}, {0.08f, 0.012f, 0.26f}, hex("#E9EFCF"));
    // The parcel mark on both flanks and a cream stripe under it.
    for (int side = -1; side <= 1; side += 2) {
      float x = float(side) * 0.338f;
      m.box({x, 0.6f, -0.25f}, {0.012f, 0.16f, 0.2f}, hex("#B97A3F"), 0.01f);
      // The factor 1.01 moves this strap out from 0.338 to about 0.341, so its face stands clear
      // of the parcel mark instead of sharing a plane with it.
      m.box({x * 1.01f, 0.6f, -0.25f}, {0.012f, 0.16f, 0.03f}, hex("#E9CFA0"));
      m.box({x, 0.36f, -0.1f}, {0.012f, 0.04f, 1.0f}, hex("#FFF4DD"));
    }
  } else {
    for (int side = -1; side <= 1; side += 2) {
      // The stripe covers y 0.43 to 0.49, between the body top at 0.42 and the lower edge of the
      // side glass.
      m.box({float(side) * 0.338f, 0.46f, -0.2f}, {0.012f, 0.06f, 0.8f}, hex("#5B86A8"));
    }
    m.box({0, roof + 0.03f, -0.2f}, {0.5f, 0.04f, 0.6f}, hex("#8E949A"), 0.01f);
    for (int i = 0; i < 3; ++i) {
      // The three bars sit at z -0.45, -0.2 and 0.05. Each is sunk 0.005 into the rack's slab and
      // overhangs it by 0.01 on both sides.
      m.box({0, roof + 0.055f, -0.45f + 0.25f * float(i)}, {0.52f, 0.02f, 0.03f}, hex("#6F757A"));
    }
  }
  return k.build();
}

ModelData bus() {
  KitModel k("veh_bus");
  CarShape s;
  s.length = 2.6f;
  s.width = 0.86f;
  s.body_top = 0.42f;
  s.cabin_height = 0.56f;
  s.cabin_length = 2.5f;
  s.cabin_offset = 0.0f;
  s.cabin_inset = 0.02f;
  s.wheel_radius = 0.16f;
  s.body = hex("#A6B9AF");
  s.glass = hex("#6FA7B8");
  int body = add_car(k, 0, s);
  MeshBuilder& m = k.paint(body);
  float roof = s.body_top + s.cabin_height;
  // Cream upper half with a row of windows, a destination sign and roof vents.
  m.box({0, roof - 0.1f, 0}, {s.width - 0.03f, 0.2f, 2.49f}, hex("#F1E7CF"), 0.05f);
  // Parented to the body, unlike the "Windows" node from add_car, which hangs beside the body
  // under the same parent.
  int windows = k.node("SideWindows", glm::mat4(1.0f), body);
  MeshBuilder& w = k.paint(windows);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 6; ++i) {
      // Panes 0.28 long at a spacing of 0.34 leave pillars of 0.06. Their outer face at x 0.434 is
      // 0.01 beyond the long side glass add_car has already placed, and their top at y 0.78 meets
      // the cream band.
      w.box({float(side) * (s.width * 0.5f - 0.006f), 0.68f, -0.95f + 0.34f * float(i)},
            {0.02f, 0.2f, 0.28f}, s.glass, 0.01f);
    }
  }
  m.box({0, roof - 0.06f, 1.3f}, {0.5f, 0.09f, 0.02f}, hex("#2B3336"), 0.01f);
  // Reaches z 1.317 against the dark panel's 1.31, so the yellow strip shows in front of it.
  m.box({0, roof - 0.06f, 1.312f}, {0.36f, 0.03f, 0.01f}, pal::SUN);
  for (int i = 0; i < 2; ++i) {
    m.box({0, roof + 0.03f, -0.6f + 1.0f * float(i)}, {0.4f, 0.06f, 0.36f}, hex("#D6D8D2"), 0.02f);
  }
  // The door on the kerb side (the right, -x when facing +z).
  m.box({-s.width * 0.5f - 0.003f, 0.42f, 0.85f}, {0.01f, 0.56f, 0.3f}, hex("#7D8F88"), 0.005f);
  return k.build();
}

// Two-wheelers: a bicycle with a rider, a scooter with a rider.
ModelData two_wheeler(const std::string& name, bool motor) {
  KitModel k(name);
  // This reference is still used after the wheel nodes are added, so it has to stay valid while
  // the model gains nodes.
  MeshBuilder& m = k.paint(k.node("Body"));
  const Rgb frame = motor ? hex("#C94F6D") : hex("#2F9C95");
  float r = motor ? 0.13f : 0.15f;
  const char* wheels[2] = {"Wheel_F", "Wheel_R"};
  for (int i = 0; i < 2; ++i) {
    float z = (i == 0 ? 1.0f : -1.0f) * (motor ? 0.34f : 0.3f);
    // The hub sits one radius above the ground, so both wheels touch y = 0 whichever radius is
    // chosen.
    int node = k.node(wheels[i], at({0, r, z}));
    MeshBuilder& wm = k.paint(node);
    wm.wheel({0, 0, 0}, r, motor ? 0.08f : 0.04f, 12, pal::TYRE, hex("#D9D4C8"));
  }
  if (motor) {
    m.box({0, 0.28f, -0.05f}, {0.2f, 0.18f, 0.5f}, frame, 0.06f);
    m.box({0, 0.38f, 0.28f}, {0.16f, 0.3f, 0.08f}, frame, 0.03f);
    m.box({0, 0.56f, 0.3f}, {0.36f, 0.03f, 0.03f}, hex("#3F4B4E"));
    m.box({0, 0.42f, -0.15f}, {0.18f, 0.05f, 0.28f}, hex("#2B3336"), 0.02f);
    m.box({0, 0.42f, 0.33f}, {0.08f, 0.05f, 0.02f}, hex("#FFF2B0"));
    m.box({0, 0.36f, -0.31f}, {0.1f, 0.05f, 0.04f}, hex("#E96055"), 0.01f);
    rider(m, {0, 0.44f, -0.12f}, hex("#3D7BA8"), hex("#F2F0E6"));
  } else {
    m.push(at({0, 0.3f, 0}) * tilt_x(0.0f));
    m.box({0, 0.06f, 0}, {0.03f, 0.03f, 0.5f}, frame);
    m.pop();
    // The two frame tubes tilt in opposite directions, and each has its own push and pop so the
    // tilts do not add up.
    m.push(at({0, 0.28f, 0.15f}) * tilt_x(-0.5f));
    m.box({0, 0, 0}, {0.03f, 0.3f, 0.03f}, frame);
    m.pop();
    m.push(at({0, 0.28f, -0.12f}) * tilt_x(0.35f));
    m.box({0, 0, 0}, {0.03f, 0.3f, 0.03f}, frame);
    m.pop();
    m.box({0, 0.46f, -0.1f}, {0.08f, 0.03f, 0.12f}, hex("#2B3336"), 0.01f);
    m.box({0, 0.5f, 0.26f}, {0.32f, 0.025f, 0.025f}, hex("#3F4B4E"));
    m.box({0, 0.34f, -0.36f}, {0.16f, 0.03f, 0.14f}, hex("#3F4B4E"));
    m.box({0, 0.4f, -0.36f}, {0.16f, 0.1f, 0.14f}, pal::SUN, 0.02f);
    m.box({0, 0.44f, 0.3f}, {0.06f, 0.05f, 0.04f}, hex("#FFF2B0"), 0.01f);
    m.box({0, 0.33f, -0.44f}, {0.07f, 0.04f, 0.02f}, hex("#E96055"), 0.008f);
    // The seat point matches the saddle box above, at y 0.46 and z -0.1, so moving one means
    // moving the other.
    rider(m, {0, 0.46f, -0.1f}, pal::BERRY, hex("#F4B73F"));
  }
  return k.build();
}

}  // namespace

// Pairs each output path with a builder that takes no arguments. The lambdas bind the name and
// variant for the shared builders, and each model's name equals its file's stem, so the two should
// be renamed together.
void add_vehicles(Catalog& c) {
  const std::string pack = std::string(CityKit::PACK) + "07_Veiculos/";
  c.add(pack + "veh_car_hatch.glb", hatch);
  c.add(pack + "veh_heroi.glb", [] { return van("veh_heroi", true); });
  c.add(pack + "veh_bus.glb", bus);
  c.add(pack + "Lote_02_Transito_P0/veh_car_sedan.glb", sedan);
  c.add(pack + "Lote_02_Transito_P0/veh_taxi.glb", taxi);
  c.add(pack + "Lote_02_Transito_P0/veh_van.glb", [] { return van("veh_van", false); });
  c.add(pack + "Lote_02_Transito_P0/veh_bike.glb", [] { return two_wheeler("veh_bike", false); });
  c.add(pack + "Lote_02_Transito_P0/veh_moto.glb", [] { return two_wheeler("veh_moto", true); });
}

}  // namespace velmor::kit
