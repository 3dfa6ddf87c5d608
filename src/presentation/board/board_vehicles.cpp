/*
 * Builds each vehicle as a node tree under the shared board root, first from a packaged kit model
 * and otherwise from primitive boxes and cylinders. The finished tree is marked as moving and
 * handed to the root, which owns it from then on; callers get a plain pointer. For the player,
 * lamps and rings are added after that step, and the rings are also recorded in the board state by
 * effect name, so other code can find them without searching the tree.
 */
#include "presentation/board/board_vehicles.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "domain/city_kit.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "scenes/mesh_assembly.h"

namespace velmor {

namespace prim = primitives;
using assembly::add_part;

namespace {

std::shared_ptr<StandardMaterial> mat(uint32_t rgb, float roughness) {
  return assembly::plain_material(Color::from_rgb24(rgb), roughness);
}

constexpr float QUARTER_TURN = glm::half_pi<float>();

}  // namespace

// Names are matched exactly. "van" has no line of its own: it shares the last one with every
// unlisted type, so changing those numbers changes both.
BoardVehicles::CarProportions BoardVehicles::car_proportions(std::string_view type) {
  if (type == "bus") return {0.67f, 1.15f, {0.52f, 0.27f, 0.63f}};
  if (type == "car") return {0.58f, 0.78f, {0.43f, 0.22f, 0.43f}};
  if (type == "bike") return {0.22f, 0.7f, {0.22f, 0.12f, 0.24f}};
  return {0.6f, 0.88f, {0.44f, 0.22f, 0.45f}};
}

std::string BoardVehicles::vehicle_model_path(std::string_view type) {
  std::string_view model = CityKit::vehicle_model(type);
  if (model.empty()) model = CityKit::vehicle_model("van");
  return std::string(CityKit::PACK) + std::string(model);
}

Node3D* BoardVehicles::build_vehicle(const Color& color, const std::string& node_name,
                                     std::string_view vehicle_type, bool is_player) {
  Node3D* root = _state.board_root.get();
  if (!root) return nullptr;
  std::unique_ptr<Node3D> vehicle;
  // The model goes inside an outer node, which keeps the half turn and the scale on the inner one.
  // Code that later poses the returned node therefore cannot overwrite either of them.
  if (auto model =
          _models.instantiate_model(vehicle_model_path(vehicle_type), std::string(MODEL_NODE))) {
    _models.apply_city_vehicle_material(model.get());
    model->set_rotation({0.0f, glm::pi<float>(), 0.0f});
    model->set_scale(glm::vec3(board::VEHICLE_SCALE));
    vehicle = std::make_unique<Node3D>(node_name);
    vehicle->add_child(std::move(model));
  } else {
    // No wrapper, turn or VEHICLE_SCALE here: the procedural car already faces -z and is built at
    // board size.
    vehicle = build_procedural_car(color, node_name, vehicle_type);
  }
  // Vehicles drive while the board around them stands still.
  vehicle->set_motion_hint(MotionHint::MOVING);
  Node3D* placed = root->add_child(std::move(vehicle));
  // The details hang on the outer node, beside the model rather than under it, so their offsets
  // are board units facing -z for both kinds of vehicle.
  if (is_player) attach_vehicle_details(*placed);
  return placed;
}

std::unique_ptr<Node3D> BoardVehicles::build_procedural_car(const Color& color,
                                                            const std::string& node_name,
                                                            std::string_view type) {
  auto car = std::make_unique<Node3D>(node_name);
  const CarProportions p = car_proportions(type);
  const float W = p.width, L = p.length;
  const glm::vec3 cabin = p.cabin;
  add_part(car.get(), "Body", prim::box({W, 0.23f, L}), assembly::plain_material(color, 0.48f),
           {{0.0f, 0.02f, 0.0f}});
  // The cabin is sunk into the body so that no gap shows: the body's top is at 0.02 + 0.115 =
  // 0.135, while the van's cabin starts at 0.19 - 0.11 = 0.08.
  add_part(car.get(), "Cabin", prim::box(cabin), mat(0xf4e9ce, 0.42f), {{0.0f, 0.19f, 0.02f}});
  // The factor is 0.46 and not 0.5 because the cabin sits 0.02 back. For the van the cabin front
  // is at 0.02 - 0.225 = -0.205 and the pane reaches -0.207 - 0.009 = -0.216, just proud of it.
  add_part(car.get(), "Windshield", prim::box({0.84f * cabin.x, 0.12f, 0.018f}),
           mat(0x77b5c5, 0.22f), {{0.0f, 0.2f, -0.46f * cabin.z}});
  add_part(car.get(), "LeftSideWindow", prim::box({0.02f, 0.105f, 0.24f}), mat(0x92c8d0, 0.24f),
           {{-(W / 2 + 0.015f), 0.18f, -0.04f}});
  add_part(car.get(), "RightSideWindow", prim::box({0.02f, 0.105f, 0.24f}), mat(0x92c8d0, 0.24f),
           {{W / 2 + 0.015f, 0.18f, -0.04f}});
  auto bumper = mat(0xece3cb, 0.52f);
  add_part(car.get(), "FrontBumper", prim::box({0.92f * W, 0.07f, 0.055f}), bumper,
           {{0.0f, -0.02f, -0.48f * L}});
  add_part(car.get(), "RearBumper", prim::box({0.92f * W, 0.07f, 0.055f}), bumper,
           {{0.0f, -0.02f, 0.48f * L}});
  // The lamps are centred on the end face, so half of their 0.028 depth stands out of the body.
  for (float side : {-1.0f, 1.0f}) {
    add_part(car.get(), "Headlight", prim::box({0.12f, 0.09f, 0.028f}), mat(0xfff0ad, 0.24f),
             {{side * 0.34f * W, 0.07f, -L / 2}});
  }
  for (float side : {-1.0f, 1.0f}) {
    add_part(car.get(), "TailLight", prim::box({0.12f, 0.09f, 0.028f}), mat(0xe96055, 0.32f),
             {{side * 0.34f * W, 0.07f, L / 2}});
  }
  add_part(car.get(), "FrontGrille", prim::box({0.38f * W, 0.055f, 0.025f}), mat(0x41565a, 0.58f),
           {{0.0f, 0.07f, -L / 2 - 0.018f}});
  // These heights fit the van's cabin, whose roof is at 0.30: the badge spans 0.310 to 0.328 and
  // the mark 0.325 to 0.337, so the mark shows on top. An unlisted type gets the van's proportions
  // but no badge.
  if (type == "van") {
    add_part(car.get(), "RoofDeliveryBadge", prim::box({0.25f, 0.018f, 0.26f}),
             mat(0x4aa99c, 0.32f), {{0.0f, 0.319f, 0.045f}});
    add_part(car.get(), "RoofBadgeMark", prim::box({0.055f, 0.012f, 0.18f}), mat(0xe9efcf, 0.4f),
             {{0.0f, 0.331f, 0.045f}});
  }
  const bool bike = type == "bike";
  const float radius = bike ? 0.105f : 0.13f;
  auto tyre = mat(0x26383a, 0.96f);
  auto hub = mat(0xe4d6b5, 0.5f);
  // A quarter turn about z lays a cylinder's upright axis along x, the axle direction.
  const glm::vec3 axis_along_x(0.0f, 0.0f, QUARTER_TURN);
  if (bike) {
    for (float z : {-0.29f, 0.29f}) {
      add_part(car.get(), "BikeWheel", prim::cylinder(radius, radius, 0.06f, 12), tyre,
               {{0.0f, -0.01f, z}, axis_along_x});
    }
  } else {
    for (float z : {-1.0f, 1.0f}) {
      for (float x : {-1.0f, 1.0f}) {
        glm::vec3 at(x * 0.48f * W, -0.01f, z * 0.31f * L);
        add_part(car.get(), "Wheel", prim::cylinder(radius, radius, 0.12f, 12), tyre,
                 {at, axis_along_x});
        // The x sign pushes each cap outward on its own side. It reaches 0.065 + 0.0625 = 0.1275
        // from the wheel's centre, past the tyre's 0.06, so it stays visible.
        add_part(car.get(), "HubCap", prim::cylinder(0.48f * radius, 0.48f * radius, 0.125f, 12),
                 hub, {at + glm::vec3(x * 0.065f, 0.0f, 0.0f), axis_along_x});
      }
    }
  }
  return car;
}

void BoardVehicles::attach_vehicle_details(Node3D& vehicle) {
  for (int side : {-1, 1}) {
    auto* lamp = vehicle.make_child<SpotLight3D>("Headlamp_" + std::to_string(side));
    lamp->set_position({side * 0.19f, 0.24f, -0.52f});
    // With the vehicle facing -z, a negative angle about x tips the forward direction down,
    // towards the road.
    lamp->set_rotation_degrees({-6.0f, 0.0f, 0.0f});
    lamp->color = Color::from_rgb24(0xffe4b3);
    lamp->energy = 0.72f;
    lamp->range = 5.2f;
    lamp->spot_angle_degrees = 42.0f;
    lamp->spot_attenuation = 0.72f;
    lamp->shadow_enabled = false;
  }
  // The three rings share one mesh, so the colour has to come from a separate material override on
  // each node.
  auto ring_mesh = prim::make_mesh(prim::torus(0.38f, 0.46f));
  for (const PowerupRing& ring : POWERUP_RINGS) {
    const Color c = Color::from_rgb24(ring.color);
    auto m = assembly::plain_material(c.with_alpha(0.56f), 0.26f);
    m->transparency = Transparency::ALPHA;
    m->emission = c;
    m->emission_energy = 0.28f;
    auto* node =
        vehicle.make_child<MeshInstance3D>("Powerup_" + std::string(ring.effect), ring_mesh);
    node->material_override = m;
    node->set_position({0.0f, 0.06f, 0.0f});
    // Stretching along z makes an oval that suits a body longer than it is wide.
    node->set_scale({1.0f, 1.0f, 1.35f});
    node->hide();
    auto* glow = node->make_child<OmniLight3D>("PowerupGlow");
    glow->set_position({0.0f, 0.27f, 0.0f});
    glow->color = c;
    glow->energy = 0.24f;
    glow->range = 1.8f;
    glow->shadow_enabled = false;
    // The vehicle owns the ring and the map just refers to it. Building another player vehicle
    // replaces the entries of the same effects.
    _state.powerup_rings[std::string(ring.effect)] = node;
  }
}

}  // namespace velmor
