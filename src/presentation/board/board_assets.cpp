/*
 * Builds the board's procedural pieces from their scene names, and its plain, grass and shared
 * materials, with every plain surface going through the same helper and the shared set adding
 * emission on top.
 */
#include "presentation/board/board_assets.h"

#include "scenes/kit_materials.h"
#include "scenes/obstacles/wall_obstacle.h"
#include "scenes/pickups/pickup_token.h"
#include "scenes/props/tree_prop.h"
#include "scenes/tiles/road_tile.h"

namespace velmor::board {

std::unique_ptr<Node3D> instantiate_piece(std::string_view scene) {
  if (scene == ROAD_TILE_SCENE) return std::make_unique<VelmorRoadTile>();
  if (scene == WALL_SCENE) return std::make_unique<VelmorWallObstacle>();
  if (scene == PICKUP_SCENE) return std::make_unique<VelmorPickupToken>();
  if (scene == TREE_SCENE) return std::make_unique<VelmorTreeProp>();
  return nullptr;
}

std::shared_ptr<StandardMaterial> material(const Color& color, float roughness) {
  auto m = StandardMaterial::make(color);
  m->roughness = roughness;
  return m;
}

std::shared_ptr<Material> grass_surface(const Color& color) {
  auto grass = KitMaterials::make_shader_material(GRASS_SHADER);
  // The fallback keeps the requested colour, and the high roughness leaves it nearly matt; the
  // caller gets a usable material on this path too.
  if (!grass) return material(color, 0.95f);
  grass->set_param("tint_color", color);
  grass->set_param("detail_scale", 72.0f);
  return grass;
}

SharedMaterials SharedMaterials::make() {
  SharedMaterials m;
  m.route = material(Color::from_rgb24(0xf0d981), 0.64f);
  // Only route and teal emit light, route the stronger at 0.42 against 0.1; branch and white keep
  // the default emission.
  m.route->emission = Color::from_rgb24(0xdfc45e);
  m.route->emission_energy = 0.42f;
  m.branch = material(Color::from_rgb24(0xa5e7c7), 0.52f);
  m.teal = material(Color::from_rgb24(0x30c6bd), 0.45f);
  m.teal->emission = Color::from_rgb24(0x20bcb5);
  m.teal->emission_energy = 0.1f;
  m.white = material(Color::from_rgb24(0xf1f0d9), 0.55f);
  return m;
}

}  // namespace velmor::board
