#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_model_cache.h"
#include "presentation/board/board_render_profile.h"
#include "presentation/board/board_state.h"

namespace velmor {

// The stage every map is drawn on: the camera, the environment, the sun and the fill light, the
// look each map takes from its theme, lighting and biome, and the city's night street lamps.
class BoardStage {
 public:
  // Names of the stage's nodes, children of the board view.
  static constexpr std::string_view CAMERA_NODE = "Camera";
  static constexpr std::string_view SUN_NODE = "Sun";
  static constexpr std::string_view FILL_NODE = "FillLight";
  static constexpr std::string_view ENVIRONMENT_NODE = "WorldEnvironment";

  struct ThemeColors {
    Color ground;
    Color sky;
    Color horizon;
  };
  // Where a night street lamp stands beside its road cell's centre.
  struct LampSpot {
    glm::vec3 shoulder{0.0f};
    glm::vec3 setback{0.0f};
  };

  BoardStage(Node3D& view, BoardState& state, BoardModelCache& models,
             board::RenderProfile profile = board::platform_render_profile());

  // The stage for a board view the scene gave none: environment, sun, camera, fill light and a
  // soft diorama fill, until the first map sets its own look.
  void build_stage();
  // The environment, then the sun and the fill light, for the current theme and lighting.
  void apply_theme();
  // On a biome map the biome's sky, ambient light and sun replace the theme's, graded to night on
  // a night map; mist on any map turns the fog on; makes the biome's road material.
  void apply_biome_environment();
  // The mist's thickness and how far past the overview camera's focus distance it stays clear.
  static constexpr float MIST_DENSITY = 0.075f;
  static constexpr double MIST_CLEAR_AHEAD = 6.0;

  ThemeColors theme_colors() const { return theme_palette(_state.current_theme); }
  static ThemeColors theme_palette(std::string_view theme);
  bool is_city_night() const {
    return _state.current_theme == "city" && _state.current_lighting == "night";
  }
  // A board drawn at night with its street lamps: the city at night, or a biome map at night.
  bool is_night_lit() const {
    return is_city_night() || (!_state.current_biome.empty() && _state.current_lighting == "night");
  }

  // Places the lamp of one road tile, when the city at night shows one there.
  void build_city_night_streetlamp(GridCell cell, glm::vec3 center, int mask,
                                   const std::string& finish);
  // Whether (and where) a road cell of that mask gets a night lamp; nothing for the plain board.
  static std::optional<LampSpot> streetlamp_spot(GridCell cell, int mask);

  // The stage nodes, or null when the board view has none.
  WorldEnvironment* environment_node() const;
  DirectionalLight3D* sun() const;
  DirectionalLight3D* fill_light() const;

  const board::RenderProfile& profile() const { return _profile; }
  void set_profile(const board::RenderProfile& p) { _profile = p; }

 private:
  void configure_environment();
  void apply_stage_lighting();

  Node3D& _view;
  BoardState& _state;
  BoardModelCache& _models;
  board::RenderProfile _profile;
  std::shared_ptr<Mesh> _lamp_pool_mesh;
};

}  // namespace velmor
