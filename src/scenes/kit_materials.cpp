#include "scenes/kit_materials.h"

#include <map>

#include "domain/city_kit.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/package_root.h"

namespace velmor {

namespace {

struct Shared {
  std::map<std::string, std::optional<std::string>, std::less<>> sources;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
};

Shared& shared() {
  static Shared s;
  return s;
}

// The shader file of a packaged material name: the name itself when it ends in ".glsl", else the
// name with ".glsl" added.
std::string shader_file(std::string_view name) {
  std::string file(name);
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".glsl") != 0) file += ".glsl";
  return file;
}

const std::optional<std::string>& shader_source(std::string_view name) {
  auto& sources = shared().sources;
  auto it = sources.find(name);
  if (it != sources.end()) return it->second;
  std::optional<std::string> text;
  if (auto file = find_packaged_file(shader_file(name))) text = files::read_text(*file, 1 << 20);
  if (!text) log::warning("missing packaged shader " + shader_file(name));
  return sources.emplace(std::string(name), std::move(text)).first->second;
}

// The shared material of a name, made once: the shader's surface, or the plain stand-in.
std::shared_ptr<Material> shared_material(std::string_view name) {
  auto& materials = shared().materials;
  auto it = materials.find(name);
  if (it != materials.end()) return it->second;
  std::shared_ptr<Material> m = KitMaterials::make_shader_material(name);
  if (!m) {
    auto plain = std::make_shared<StandardMaterial>();
    plain->vertex_color = true;
    plain->roughness = 0.86f;
    m = plain;
  }
  return materials.emplace(std::string(name), m).first->second;
}

}  // namespace

std::shared_ptr<ShaderMaterial> KitMaterials::make_shader_material(std::string_view packaged_name) {
  const auto& source = shader_source(packaged_name);
  if (!source) return nullptr;
  std::string name(packaged_name);
  if (name.rfind("materials/", 0) == 0) name = name.substr(10);
  return ShaderMaterial::from_source(name, *source);
}

std::shared_ptr<Material> KitMaterials::city_vertex_colors() {
  std::shared_ptr<Material> m = shared_material(CityKit::VERTEX_COLOR_MATERIAL);
  // The kit is painted matte; leaving its highlights out spares most of the board their cost.
  m->specular = false;
  return m;
}
std::shared_ptr<Material> KitMaterials::city_street() {
  return shared_material(CITY_STREET_SHADER);
}
std::shared_ptr<Material> KitMaterials::city_water() { return shared_material(CITY_WATER_SHADER); }
std::shared_ptr<Material> KitMaterials::night_lantern() { return shared_material(LANTERN_SHADER); }
std::shared_ptr<Material> KitMaterials::night_lamp_pool() {
  return shared_material(LAMP_POOL_SHADER);
}

void KitMaterials::reset() {
  shared().sources.clear();
  shared().materials.clear();
}

}  // namespace velmor
