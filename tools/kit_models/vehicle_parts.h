#pragma once
#include <string>

#include "kit_common/kit_model.h"

namespace velmor::kit {

// The shape of a four-wheeled vehicle, front toward +z, wheels standing on y = 0.
struct CarShape {
  float length = 1.14f, width = 0.66f;
  float body_bottom = 0.1f, body_top = 0.4f;
  float cabin_height = 0.26f, cabin_length = 0.62f, cabin_offset = -0.06f, cabin_inset = 0.06f;
  float wheel_radius = 0.13f;
  bool boxy = false;  // vans and buses: the cabin is the whole body
  Rgb body, trim = hex("#ECE3CB"), glass = hex("#7DB3C4");
};

// Adds the vehicle's nodes under `parent`: "Body", "Windows" and four "Wheel_*" nodes.
// Returns the body node for extra parts.
int add_car(KitModel& k, int parent, const CarShape& shape);

// A little rider (for bikes and scooters) sitting at `seat`, facing +z.
void rider(MeshBuilder& m, glm::vec3 seat, Rgb shirt, Rgb helmet);

}  // namespace velmor::kit
