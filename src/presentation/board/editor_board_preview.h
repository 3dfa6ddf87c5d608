#pragma once
#include <array>
#include <string_view>

#include "engine/render/node3d.h"

namespace velmor {

// The board view's design-time sample (the child "EditorPreview"): a fixed 5 x 5 board of city
// kit tiles with the van on marker A and marker B, so that the stage's camera, lights and
// environment can be judged on a real board without a map. The game itself never shows it:
// inside the running game it hides as soon as it enters the tree and builds nothing (and every
// level shown hides it again); the design tool (board_demo --design-preview) builds it.
class EditorBoardPreview : public Node3D {
 public:
  static constexpr std::string_view NAME = "EditorPreview";
  // The sample board, north to south, west to east; road pieces are named by file only.
  static constexpr std::array<std::array<std::string_view, 5>, 5> BOARD = {{
      {"road-curve-downtoright.glb", "road-horizontal.glb", "road-horizontal.glb",
       "road-t-down.glb", "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb"},
      {"road-vertical.glb", "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb", "road-cross.glb",
       "road-vertical.glb", "road-horizontal.glb"},
      {"road-vertical.glb", "03_Paisagem/Agua/tr_city_pond_a_1x1.glb", "road-cross.glb",
       "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb", "road-vertical.glb"},
      {"road-t-right.glb", "road-horizontal.glb", "road-cross.glb",
       "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb", "road-t-left.glb"},
      {"02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_medio_a_1x1.glb",
       "road-horizontal.glb", "road-vertical.glb", "03_Paisagem/Tiles_1x1/tr_city_ground_a.glb",
       "road-empty.glb"},
  }};
  static constexpr float TILE_Y = 0.2675f;
  static constexpr std::string_view VAN = "07_Veiculos/veh_heroi.glb";

  // `design_time`: built (by the design tool); otherwise hidden and empty.
  explicit EditorBoardPreview(bool design_time = false);

  // The packaged path of a cell's model.
  static std::string model_path(std::string_view cell);
  // Rebuilds the sample from scratch; returns how many pieces were placed (a model that cannot
  // be loaded leaves its cell empty).
  int _build_preview();

 protected:
  void enter_tree() override;

 private:
  bool _design_time;
};

}  // namespace velmor
