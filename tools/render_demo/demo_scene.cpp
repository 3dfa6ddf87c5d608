/*
 * Builds the whole demo in code: a lit street crossing under one root node, plus a separate little
 * world with a van for the thumbnail. Meshes and materials are made once and shared by the nodes
 * that repeat them, while position, rotation and scale are set on each node. The positions depend
 * on one another: the probe points rely on the sun's angle and the building sizes, and the smoke
 * on the height of one roof. A model that fails to load leaves only a note, and the rest of the
 * scene is still built.
 */
#include "demo_scene.h"

#include <glm/trigonometric.hpp>

#include "demo_model.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh.h"
#include "engine/render/primitive_meshes.h"

namespace velmor::render_demo {

namespace {

// Text that does not parse as a colour turns magenta, so a typing mistake shows up in the picture
// instead of stopping the build.
Color hex(const char* text) { return Color::from_hex(text).value_or(Color(1, 0, 1)); }

MeshInstance3D* add_mesh(Node* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                         glm::vec3 position) {
  auto* m = parent->make_child<MeshInstance3D>(name, std::move(mesh));
  m->set_position(position);
  return m;
}

// The view has its own world, so its environment, sun and camera are set up here and owe nothing
// to the main scene.
std::unique_ptr<RenderView> build_thumbnail() {
  auto view = std::make_unique<RenderView>(glm::ivec2(240, 240));
  Node* world = view->world();
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::COLOR;
  env->background_color = hex("#d0308c");  // a colour nothing else in the demo uses
  env->ambient_color = hex("#ffffff");
  env->ambient_energy = 0.45f;
  env->tonemap = ToneMapper::FILMIC;
  auto* we = world->make_child<WorldEnvironment>("Environment");
  we->environment = env;
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-50, -30, 0});
  sun->energy = 1.2f;
  auto van_body = StandardMaterial::make(hex("#f2c14e"));
  van_body->roughness = 0.4f;
  auto* van = world->make_child<Node3D>("Van");
  add_mesh(van, "Body", primitives::make_mesh(primitives::box({1.2f, 0.7f, 2.0f}), van_body),
           {0, 0.55f, 0});
  auto cabin = StandardMaterial::make(hex("#3a6ea5"));
  // The body's top is at 0.55 + 0.35 = 0.9 and the cabin's underside at 1.1 - 0.225 = 0.875, so
  // the two overlap slightly and leave no gap.
  add_mesh(van, "Cabin", primitives::make_mesh(primitives::box({1.1f, 0.45f, 0.8f}), cabin),
           {0, 1.1f, -0.5f});
  auto tyre = StandardMaterial::make(hex("#202020"));
  auto wheel = primitives::make_mesh(primitives::cylinder(0.25f, 0.25f, 0.2f, 16), tyre);
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the side and the high bit the end: 0 gives (-0.62, -0.65), 1 gives
    // (0.62, -0.65) and 3 gives (0.62, 0.65). The height equals the wheel's radius, so the tyres
    // touch y = 0.
    auto* w = add_mesh(van, "Wheel" + std::to_string(i), wheel,
                       {i % 2 ? 0.62f : -0.62f, 0.25f, i / 2 ? 0.65f : -0.65f});
    // Turns the cylinder's upright axis sideways so that it lies across the van like an axle.
    w->set_rotation_degrees({0, 0, 90});
  }
  van->set_rotation_degrees({0, 35, 0});
  auto* cam = world->make_child<Camera3D>("Camera");
  cam->set_perspective(40.0f, 0.1f, 50.0f);
  cam->look_at_from_position({3.2f, 3.0f, 3.8f}, {0, 0.6f, 0});
  cam->make_current();
  view->camera = cam;
  return view;
}

}  // namespace

// The camera pointer in the result leads into the tree that world owns, so it is valid only as
// long as that tree lives.
DemoScene build_demo_scene(const std::filesystem::path& model_path) {
  DemoScene s;
  s.world = std::make_unique<Node>("DemoWorld");
  Node* w = s.world.get();

  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::SKY;
  env->sky_top = hex("#7db2c9");
  env->sky_horizon = hex("#efe6ca");
  env->ground_bottom = hex("#46684a");
  env->ground_horizon = hex("#cdc6ad");
  env->ambient_color = hex("#dceaf6");
  env->ambient_energy = 0.36f;
  env->tonemap = ToneMapper::ACES;
  env->exposure = 0.96f;
  env->fog_enabled = true;
  env->fog_color = hex("#c9d3d6");
  env->fog_density = 0.018f;
  env->fog_start = 8.0f;
  w->make_child<WorldEnvironment>("Environment")->environment = env;

  auto* sun = w->make_child<DirectionalLight3D>("Sun");
  // Points the light down and toward the north-east; a change here moves the shadows, and
  // shadow_probe and lit_probe must then be checked again.
  sun->set_rotation_degrees({-48, -28, 0});
  sun->color = hex("#ffe2b0");
  sun->energy = 1.05f;
  sun->shadow_enabled = true;
  sun->shadow_splits = 4;
  sun->shadow_max_distance = 38.0f;
  auto* fill = w->make_child<DirectionalLight3D>("FillLight");
  // A yaw of 150 against the sun's -28 is 178 degrees apart, so this weak light reaches the faces
  // the sun leaves dark.
  fill->set_rotation_degrees({-25, 150, 0});
  fill->color = hex("#bfd8ff");
  fill->energy = 0.18f;

  // Ground and a crossing of two roads.
  auto grass = StandardMaterial::make(hex("#557f59"));
  add_mesh(w, "Ground", primitives::make_mesh(primitives::plane({40, 40}), grass), {0, 0, 0});
  auto asphalt = StandardMaterial::make(hex("#3d4147"));
  asphalt->roughness = 0.9f;
  auto road_ns = primitives::make_mesh(primitives::box({2.4f, 0.04f, 40}), asphalt);
  auto road_ew = primitives::make_mesh(primitives::box({40, 0.04f, 2.4f}), asphalt);
  add_mesh(w, "RoadNorthSouth", road_ns, {-3, 0.02f, 0});
  // Raised 0.001 above the other road: the tops lie at 0.041 and 0.04, so they do not share a
  // plane and flicker where the roads cross.
  add_mesh(w, "RoadEastWest", road_ew, {0, 0.021f, 3});
  auto paint = StandardMaterial::make(hex("#f4f1e6"));
  auto dash = primitives::make_mesh(primitives::box({0.12f, 0.01f, 0.8f}), paint);
  for (int i = -10; i <= 10; ++i) {
    if (i == 3 || i == 2 || i == 4) continue;
    // A dash is 0.01 thick, so its top at 0.05 stays clear of both road surfaces.
    add_mesh(w, "Dash" + std::to_string(i + 10), dash, {-3, 0.045f, i * 2.0f});
  }

  // Buildings: the same box mesh at several heights draws as one instanced group.
  auto wall = StandardMaterial::make(hex("#d9cbb0"));
  auto roof = StandardMaterial::make(hex("#a8553a"));
  auto block = primitives::make_mesh(primitives::box({1, 1, 1}), wall);
  auto cap = primitives::make_mesh(primitives::prism({1, 0.6f, 1}), roof);
  struct Building {
    glm::vec3 at;
    glm::vec3 size;
  };
  const Building buildings[] = {
      {{1.5f, 0, -1.5f}, {2.2f, 3.5f, 2.2f}}, {{5, 0, -2}, {2, 2, 2.5f}},
      {{-6.5f, 0, -1}, {2.5f, 2.5f, 2}},      {{-7, 0, 6.5f}, {2, 1.6f, 2}},
      {{5.5f, 0, 6.5f}, {2.6f, 2.2f, 2}},     {{1.5f, 0, 7}, {1.6f, 1.2f, 1.6f}}};
  int n = 0;
  for (const auto& b : buildings) {
    // The unit box is centred on its origin, so it is lifted by half the height to stand on the
    // ground: a building 3.5 tall has its centre at 1.75. Scaling by size then gives the real
    // dimensions.
    auto* body =
        add_mesh(w, "Building" + std::to_string(n), block, b.at + glm::vec3(0, b.size.y * 0.5f, 0));
    body->set_scale(b.size);
    // The prism is 0.6 high, so a centre 0.3 above the walls rests it on them: for a height of 3.5
    // it spans 3.5 to 4.1.
    auto* top = add_mesh(w, "Roof" + std::to_string(n), cap,
                         b.at + glm::vec3(0, b.size.y + b.size.y * 0.0f + 0.3f * 1.0f, 0));
    // The height is left unscaled, so low and tall buildings get the same roof pitch height; the
    // extra 5 percent makes eaves, 2.31 wide over walls of 2.2.
    top->set_scale({b.size.x * 1.05f, 1.0f, b.size.z * 1.05f});
    ++n;
  }
  // The tall building's shadow falls east and north of it; this grass east of it is in that
  // shadow and in view (nothing stands between it and the camera in the south).
  s.shadow_probe = glm::vec3(3.1f, 0.0f, -1.6f);
  // Grass south of the buildings and 0.8 short of the east-west road, whose edge is at z = 1.8. It
  // must stay on grass, or the two probes would compare different materials.
  s.lit_probe = glm::vec3(3.5f, 0.0f, 1.0f);

  // Trees as one multimesh per part.
  auto leaves = StandardMaterial::make(hex("#3f7a3a"));
  auto bark = StandardMaterial::make(hex("#6b4a2b"));
  auto crowns = std::make_shared<MultiMesh>();
  crowns->mesh = primitives::make_mesh(primitives::sphere(0.55f, 1.1f, 12, 8), leaves);
  auto trunks = std::make_shared<MultiMesh>();
  trunks->mesh = primitives::make_mesh(primitives::cylinder(0.09f, 0.12f, 0.7f, 8), bark);
  const glm::vec2 tree_spots[] = {{-9, -6}, {-1, -7},  {8, -6}, {9, 1},
                                  {-9, 1},  {8.5f, 9}, {-1, 10}};
  // The y of a spot is the world's z. Trunks reach from 0 to 0.7 and crowns start at 1.1 - 0.55 =
  // 0.55, so each crown covers the top of its trunk.
  for (auto p : tree_spots) {
    trunks->transforms.push_back(Transform3D::from_translation({p.x, 0.35f, p.y}));
    crowns->transforms.push_back(Transform3D::from_translation({p.x, 1.1f, p.y}));
  }
  w->make_child<MultiMeshInstance3D>("TreeTrunks")->multimesh = trunks;
  w->make_child<MultiMeshInstance3D>("TreeCrowns")->multimesh = crowns;

  // Two coloured street lights at the crossing, with glowing lamp heads.
  struct Lamp {
    glm::vec3 at;
    const char* color;
  };
  // Opposite corners of the crossing, each 1.6 from its centre (-3, 3) on both axes; the roads
  // reach 1.2, so the poles stand 0.4 off the asphalt.
  const Lamp lamps[] = {{{-4.6f, 0, 4.6f}, "#ff6a3d"}, {{-1.4f, 0, 1.4f}, "#3da5ff"}};
  auto pole_mat = StandardMaterial::make(hex("#2b2f36"));
  auto pole = primitives::make_mesh(primitives::cylinder(0.05f, 0.06f, 1.6f, 8), pole_mat);
  int li = 0;
  for (const auto& l : lamps) {
    add_mesh(w, "LampPole" + std::to_string(li), pole, l.at + glm::vec3(0, 0.8f, 0));
    // Each lamp needs its own material because the colour differs, while the pole mesh is shared.
    auto glow = StandardMaterial::make(hex(l.color));
    glow->emission = hex(l.color);
    glow->emission_energy = 2.0f;
    glow->unshaded = true;
    add_mesh(w, "LampHead" + std::to_string(li),
             primitives::make_mesh(primitives::sphere(0.14f, 0.28f, 10, 6), glow),
             l.at + glm::vec3(0, 1.65f, 0))
        ->cast_shadow = false;
    auto* light = w->make_child<OmniLight3D>("StreetLight" + std::to_string(li));
    light->set_position(l.at + glm::vec3(0, 1.5f, 0));
    light->color = hex(l.color);
    light->energy = 2.2f;
    light->range = 4.0f;
    ++li;
  }

  // A little chimney smoke, stepped to a fixed point so every capture matches.
  auto smoke_mat = StandardMaterial::make(hex("#e8e8e8"));
  smoke_mat->transparency = Transparency::ALPHA;
  auto* smoke = w->make_child<CpuParticles3D>("Smoke");
  smoke->mesh = primitives::make_mesh(primitives::sphere(0.12f, 0.24f, 8, 6), smoke_mat);
  smoke->set_position({5, 2.7f, -2});
  smoke->amount = 14;
  smoke->lifetime = 2.0f;
  smoke->initial_velocity_min = 0.4f;
  smoke->initial_velocity_max = 0.6f;
  smoke->spread_degrees = 15.0f;
  smoke->gravity = {0.15f, 0.1f, 0};
  smoke->scale_end = 2.2f;
  smoke->color = Color(1, 1, 1, 0.7f);
  smoke->color_end = Color(1, 1, 1, 0.0f);
  // 60 steps of 1/30 second make 2 seconds, one full particle lifetime. The steps must come after
  // the settings above, which they run on.
  for (int i = 0; i < 60; ++i) smoke->advance(1.0f / 30.0f);

  // A model file, placed on the grass beside the crossing.
  {
    std::string error;
    // With an empty path the loader is not called, so the reason is filled in on the next line.
    std::unique_ptr<Node3D> model =
        model_path.empty() ? nullptr : instantiate_model_file(model_path, &error);
    if (model_path.empty()) error = "no model file";
    if (model) {
      model->set_name("Model");
      model->set_position({-0.7f, 0, -4.6f});
      model->set_scale({1.6f, 1.6f, 1.6f});
      model->set_rotation_degrees({0, 20, 0});
      w->add_child(std::move(model));
      s.model_note = "model placed: " + model_path.filename().string();
    } else {
      s.model_note = "model skipped: " + error;
    }
  }

  auto* cam = w->make_child<Camera3D>("Camera");
  cam->set_orthogonal(16.0f, 0.05f, 200.0f);
  cam->look_at_from_position({0, 12.5f, 14.5f}, {0, 0, 0.5f});
  cam->make_current();
  // Kept apart from the tree so that callers can render with it and project the probe points
  // without searching for the node.
  s.camera = cam;

  s.thumbnail = build_thumbnail();
  return s;
}

}  // namespace velmor::render_demo
