#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"

namespace velmor {

// The packaged materials the board's pieces share: made once per process on first use, so every
// tile, lamp and vehicle of every board draws with the very same material objects (and batches
// together). A shader that cannot be read gives a plain stand-in that still shows the vertex
// colours, so a broken install draws a plain board instead of nothing.
class KitMaterials {
 public:
  static constexpr std::string_view CITY_STREET_SHADER = "materials/city_street";
  static constexpr std::string_view CITY_WATER_SHADER = "materials/city_water";
  static constexpr std::string_view GRASS_SHADER = "materials/grass_surface";
  static constexpr std::string_view CITY_FLOOR_SHADER = "materials/city_diorama_floor";
  static constexpr std::string_view LANTERN_SHADER = "materials/city_night_lantern";
  static constexpr std::string_view LAMP_POOL_SHADER = "materials/city_night_lamp_pool";

  // The city kit's vertex-colour material.
  static std::shared_ptr<Material> city_vertex_colors();
  // The city street material (road tiles and street features); tinted copies are made from it.
  static std::shared_ptr<Material> city_street();
  static std::shared_ptr<Material> city_water();
  static std::shared_ptr<Material> night_lantern();
  static std::shared_ptr<Material> night_lamp_pool();

  // A new material of a packaged shader ("materials/grass_surface" or a packaged path whose
  // ".glsl" file holds the surface), its source read once per process. Null when unreadable.
  static std::shared_ptr<ShaderMaterial> make_shader_material(std::string_view packaged_name);

  // Forgets every shared material and shader source (tests that swap the package roots).
  static void reset();
};

}  // namespace velmor
