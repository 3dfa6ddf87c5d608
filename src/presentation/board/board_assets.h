#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "domain/city_kit.h"
#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/node3d.h"
#include "scenes/kit_materials.h"

namespace velmor::board {

// The pieces the board instantiates by scene name. The three procedural pieces are our own
// classes (src/scenes); the base tile is a model file the kit writes.
inline constexpr std::string_view BASE_TILE_SCENE = CityKit::BASE_TILE_MODEL;
inline constexpr double BASE_TILE_FOOTPRINT = CityKit::BASE_TILE_SIZE;
inline constexpr std::string_view ROAD_TILE_SCENE = "scenes/tiles/road_tile";
inline constexpr std::string_view WALL_SCENE = "scenes/obstacles/wall_obstacle";
inline constexpr std::string_view PICKUP_SCENE = "scenes/pickups/pickup_token";
inline constexpr std::string_view TREE_SCENE = "scenes/props/tree_prop";
// The grass shader ("tint_color", "detail_scale"), shared with the pieces' packaged materials.
inline constexpr std::string_view GRASS_SHADER = KitMaterials::GRASS_SHADER;

// A new node of one of the procedural piece scenes above, not yet in a tree; null for any other
// name (the base tile is a model: instantiate it through the model cache).
std::unique_ptr<Node3D> instantiate_piece(std::string_view scene);

// Vehicle colours.
inline constexpr Color HERO_VAN_COLOR = Color::from_rgb24(0xFFC21A);
inline constexpr std::array<Color, 4> TRAFFIC_NEUTRAL_COLORS = {
    Color::from_rgb24(0xEDF2F4), Color::from_rgb24(0xA9C3D9), Color::from_rgb24(0xDDD3C2),
    Color::from_rgb24(0xA6B9AF)};
inline constexpr std::array<Color, 2> AMBIENT_TRAFFIC_COLORS = {Color::from_rgb24(0xB5BFC2),
                                                                Color::from_rgb24(0xC6C1B5)};
inline constexpr float VEHICLE_SCALE = float(CityKit::VEHICLE_SCALE);

// A new plain material: an albedo colour and a roughness, every other property at the engine's
// default.
std::shared_ptr<StandardMaterial> material(const Color& color, float roughness);
// A new grass surface of a colour ("tint_color"; "detail_scale" 72.0); a plain material of the
// colour when the grass shader is missing.
std::shared_ptr<Material> grass_surface(const Color& color);

// The materials shared by every build, made once when the board view enters the tree.
struct SharedMaterials {
  std::shared_ptr<StandardMaterial> route;   // suggested-route dashes
  std::shared_ptr<StandardMaterial> branch;  // optional-branch guides
  std::shared_ptr<StandardMaterial> teal;    // route arrow heads; copied for the reached trail
  std::shared_ptr<StandardMaterial> white;   // white parts of procedural landmarks

  static SharedMaterials make();
};

}  // namespace velmor::board
