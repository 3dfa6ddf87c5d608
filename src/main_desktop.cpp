#include "main_desktop.h"

#include <iostream>

#include "domain/level_catalog.h"
#include "engine/core/color.h"
#include "engine/core/files.h"
#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_device.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer3d.h"
#include "engine/render/resource_cache.h"

namespace velmor {

namespace {

constexpr float CELL_SPACING = 2.0f;

// The first map of the packaged catalogue, or an empty record.
Json first_packaged_level() {
  auto file = ResourceCache::shared().resolve(VelmorLevelCatalog::PACKAGED_PATH);
  if (!file) return Json::object();
  std::string error;
  auto text = files::read_text(*file, 16u << 20, &error);
  if (!text) return Json::object();
  auto doc = json::parse(*text, {}, &error);
  if (!doc) {
    log::warning("level catalogue unreadable: " + error);
    return Json::object();
  }
  const Json& levels = json::get_array(*doc, VelmorLevelCatalog::LEVELS_KEY);
  if (levels.empty() || !levels[0].is_object()) return Json::object();
  Json level = levels[0];
  VelmorLevelCatalog::normalize_cells(level);
  return level;
}

// Until the board view exists: the first map's cells as plain tiles (road, wall block, grass)
// under a sun with shadows, seen from the overview angle.
std::unique_ptr<Node> build_placeholder_board() {
  auto world = std::make_unique<Node>("World");
  Json level = first_packaged_level();
  int rows = static_cast<int>(std::clamp<int64_t>(json::get_int(level, "rows", 6), 1, 64));
  int cols = static_cast<int>(std::clamp<int64_t>(json::get_int(level, "cols", 6), 1, 64));
  std::vector<int> kind(static_cast<size_t>(rows * cols), 0);  // 0 grass, 1 road, 2 wall
  auto mark = [&](const char* key, int value) {
    for (const Json& cell : json::get_array(level, key)) {
      if (!cell.is_array() || cell.size() != 2) continue;
      int r = static_cast<int>(json::to_int(cell[0], -1)),
          c = static_cast<int>(json::to_int(cell[1], -1));
      if (r >= 0 && r < rows && c >= 0 && c < cols) kind[r * cols + c] = value;
    }
  };
  mark("route", 1);
  mark("walls", 2);

  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::SKY;
  env->ambient_energy = 0.4f;
  env->tonemap = ToneMapper::ACES;
  world->make_child<WorldEnvironment>("Environment")->environment = env;
  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-52, -35, 0});
  sun->shadow_enabled = true;

  auto grass = primitives::make_mesh(primitives::box({1.9f, 0.2f, 1.9f}),
                                     StandardMaterial::make(Color::from_rgb24(0x6a9a5b)));
  auto road = primitives::make_mesh(primitives::box({1.96f, 0.16f, 1.96f}),
                                    StandardMaterial::make(Color::from_rgb24(0x454a52)));
  auto block = primitives::make_mesh(primitives::box({1.6f, 1.4f, 1.6f}),
                                     StandardMaterial::make(Color::from_rgb24(0xd8c7a6)));
  auto* board = world->make_child<Node3D>("Board");
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      glm::vec3 at((c - (cols - 1) * 0.5f) * CELL_SPACING, 0.0f,
                   (r - (rows - 1) * 0.5f) * CELL_SPACING);
      std::string suffix = std::to_string(r) + "_" + std::to_string(c);
      int k = kind[r * cols + c];
      auto* tile = board->make_child<MeshInstance3D>("Tile_" + suffix, k == 1 ? road : grass);
      tile->set_position(at + glm::vec3(0, 0.1f, 0));
      if (k == 2) {
        board->make_child<MeshInstance3D>("Wall_" + suffix, block)
            ->set_position(at + glm::vec3(0, 0.9f, 0));
      }
    }
  }
  auto* camera = world->make_child<Camera3D>("Camera");
  float extent = std::max(rows, cols) * CELL_SPACING;
  camera->set_orthogonal(extent * 0.9f, 0.1f, 200.0f);
  camera->look_at_from_position(glm::vec3(0, 0.7071f, 0.7071f) * (extent * 2.0f), glm::vec3(0));
  camera->make_current();
  return world;
}

}  // namespace

int run_desktop_game(const std::vector<std::string>& user_args) {
  set_user_args(user_args);
  SdlPlatform platform;
  PlatformConfig config;
  config.title = "Velmor Drift";
  config.window_size = {1280, 800};
  config.resizable = true;
  std::string error;
  if (!platform.init(config, &error)) {
    std::cerr << "velmor: " << error << "\n";
    return 1;
  }

  SceneTree tree;
  Node* world = tree.root()->add_child(build_placeholder_board());
  FrameLoop loop(platform, tree);
  auto renderer = std::make_unique<Renderer3D>(*platform.gl_device());
  auto draw = loop.draw.connect([&](GlDevice& device, glm::ivec2) {
    if (!renderer->render(world)) device.clear(Color(0.53f, 0.70f, 0.86f, 1.0f));
  });
  int code = loop.run();
  // GPU objects go while their context still exists.
  draw.disconnect();
  renderer.reset();
  platform.shutdown();
  return code;
}

}  // namespace velmor
