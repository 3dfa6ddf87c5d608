/*
 * Chooses, loads and dresses the road model of one tile. configure() stores the settings and,
 * inside the scene tree, calls rebuild_model(), which drops the old model, resolves a path,
 * instantiates the scene, overrides its materials and adds a wear overlay for the worn finish.
 * Masks are cut to four bits before the kit's tables are consulted. The overlay hangs under the
 * road model and therefore goes away with it on the next rebuild.
 */
#include "scenes/tiles/road_tile.h"

#include <cstdio>
#include <glm/trigonometric.hpp>

#include "domain/city_kit.h"
#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/resource_cache.h"
#include "scenes/kit_materials.h"

namespace velmor {

namespace {

void override_every_mesh(Node* node, const std::shared_ptr<Material>& material) {
  if (auto* mesh = dynamic_cast<MeshInstance3D*>(node)) mesh->material_override = material;
  for (size_t i = 0; i < node->child_count(); ++i) override_every_mesh(node->child(i), material);
}

// The format must hold exactly one int conversion; text beyond 159 bytes is cut off.
std::string with_mask(const char* format, int mask) {
  char text[160];
  std::snprintf(text, sizeof text, format, mask);
  return text;
}

}  // namespace

std::string VelmorRoadTile::sidewalk_model_path(int mask) {
  return std::string(CityKit::PACK) + CityKit::road_scene(mask & 15);
}

std::string VelmorRoadTile::without_sidewalk_model_path(int mask) {
  std::string relative = CityKit::without_sidewalk_scene(mask & 15);
  return relative.empty() ? std::string() : std::string(CityKit::PACK) + relative;
}

bool VelmorRoadTile::has_without_sidewalk(int mask) {
  return CityKit::has_without_sidewalk(mask & 15);
}

// The top bit wraps round to north: 8 becomes (16 | 1) & 15 = 1. The mask must already be within 0
// to 15, or higher bits leak in through the right shift.
int VelmorRoadTile::turn_clockwise(int mask) { return ((mask << 1) | (mask >> 3)) & 15; }

VelmorRoadTile::WearChoice VelmorRoadTile::wear_overlay(int mask) {
  mask &= 15;
  for (const auto& overlay : CityKit::WEAR_OVERLAYS) {
    int turned = overlay.mask;
    // Tries the four turns of each overlay's base mask: a base of 1 reaches a wanted 4 through 1,
    // 2, 4, so q is 2.
    for (int q = 0; q < 4; ++q) {
      if (turned == mask) {
        return {std::string(CityKit::PACK) + std::string(CityKit::ROAD_FOLDER) +
                    std::string(overlay.model),
                q};
      }
      turned = turn_clockwise(turned);
    }
  }
  return {};  // every mask has a family; kept for a table that might lose one
}

void VelmorRoadTile::configure(int mask, bool use_city_appearance, std::string road_finish,
                               std::shared_ptr<Material> road_style) {
  _connections_mask = mask & 15;
  _city_appearance = use_city_appearance;
  _finish = std::move(road_finish);
  _surface_appearance = std::move(road_style);
  if (is_inside_tree()) rebuild_model();
}

void VelmorRoadTile::enter_tree() {
  if (!_built) rebuild_model();
}

void VelmorRoadTile::rebuild_model() {
  _built = true;
  if (Node3D* old = _road_model.get()) {
    remove_child(old);  // freed here: the new model takes the name at once
  }
  // Cleared before the early returns below, so a failed load leaves road_model() null.
  _road_model.reset();
  ResourceCache& cache = ResourceCache::shared();
  const int mask = _connections_mask;
  std::string path =
      model_path(mask, _finish, [&](const std::string& p) { return cache.exists(p); });
  if (path.empty() || !cache.exists(path)) {
    log::error(with_mask("Nenhum tile de estrada para a máscara %d.", mask));
    return;
  }
  auto scene = cache.load_scene(path);
  if (!scene) {
    log::error(with_mask("Não foi possível instanciar o tile de estrada da máscara %d.", mask));
    return;
  }
  std::unique_ptr<Node3D> model = scene->instantiate(std::string(MODEL_NODE));
  model->set_position({0.0f, float(SURFACE_Y - MODEL_SURFACE_Y), 0.0f});
  std::shared_ptr<Material> material = _surface_appearance;
  if (!material) {
    material = _city_appearance ? KitMaterials::city_street() : KitMaterials::city_vertex_colors();
  }
  // Runs before the overlay is attached; any later, the recursion would replace the wear model's
  // material too.
  override_every_mesh(model.get(), material);
  Node3D* placed = add_child(std::move(model));
  _road_model = placed;
  if (_finish == "worn") {
    WearChoice wear = wear_overlay(mask);
    auto overlay = wear.path.empty() ? nullptr : cache.load_scene(wear.path);
    if (overlay) {
      std::unique_ptr<Node3D> node = overlay->instantiate(std::string(WEAR_NODE));
      node->set_position({0.0f, 0.002f, 0.0f});
      // Negative because the quarter turns count clockwise seen from above: 2 turns give -180
      // degrees.
      node->set_rotation({0.0f, glm::radians(-90.0f * float(wear.quarter_turns)), 0.0f});
      placed->add_child(std::move(node));
    }
  }
}

}  // namespace velmor
