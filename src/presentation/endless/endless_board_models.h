#pragma once
// What the endless board places on its road strip, each made new: kit models with the city's
// vertex colours, the feature markers with their camera-facing badges, the parcel, the
// checkpoint pin and the patrol car with its beacon. Stateless; models come from the shared
// resource cache.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "domain/city_kit.h"
#include "engine/core/color.h"
#include "engine/render/node3d.h"

namespace velmor {

class MeshInstance3D;

class EndlessBoardPieces {
 public:
  EndlessBoardPieces() = delete;

  // The packaged models and materials of the board (the help overlay shows some of them too).
  static constexpr std::string_view VAN_MODEL =
      "assets/tandel_cidade/07_Veiculos/Lote_02_Transito_P0/veh_van.glb";
  static constexpr std::string_view PATROL_MODEL =
      "assets/tandel_cidade/07_Veiculos/Lote_02_Transito_P0/veh_car_sedan.glb";
  static constexpr std::string_view TREE_MODEL =
      "assets/tandel_cidade/03_Paisagem/Props/nat_city_arvore_copa_a.glb";
  static constexpr std::string_view HOUSE_MODEL =
      "assets/tandel_cidade/02_Edificios/Casas/Avulsos/bld_city_casa_baixa_a_1x1.glb";
  static constexpr std::string_view BARRICADE_MODEL =
      "assets/tandel_cidade/01_Estradas/Complementos_P0/prop-work-barricade.glb";
  static constexpr std::string_view POTHOLE_MODEL =
      "assets/tandel_cidade/01_Estradas/Complementos_P0/itm-buraco.glb";
  static constexpr std::string_view FUEL_MODEL =
      "assets/tandel_cidade/08_Itens_Marcadores_P0/itm_galao.glb";
  static constexpr std::string_view CLOCK_MODEL =
      "assets/tandel_cidade/08_Itens_Marcadores_P0/itm_relogio.glb";
  static constexpr std::string_view SHIELD_MODEL =
      "assets/tandel_cidade/08_Itens_Marcadores_P0/itm_escudo.glb";
  static constexpr std::string_view CITY_MATERIAL = CityKit::VERTEX_COLOR_MATERIAL;
  static constexpr std::string_view SLOT_GRID_SHADER = "materials/endless_slot_grid";

  static constexpr double PROP_Y = 0.36;
  static constexpr double PROP_SCALE = 0.72;
  static constexpr double VEHICLE_Y = 0.39;
  static constexpr double VEHICLE_SCALE = CityKit::VEHICLE_SCALE;
  static constexpr double MARKER_Y = 0.419;
  static constexpr double PIN_Y = 0.85;
  static constexpr double BEACON_Y = 0.56;
  static constexpr double BEACON_PERIOD = 0.65;
  static constexpr double BEACON_LIT = 0.46;
  static constexpr Color BEACON_COLOR = Color::from_rgb24(0xFF7E61);
  static constexpr Color PIN_COLOR = Color::from_rgb24(0xFFE3A4);
  static constexpr Color BADGE_OUTLINE = Color::from_rgb24(0x16272E);

  // Node names other code looks for.
  static constexpr std::string_view MODEL_NODE = "Model";
  static constexpr std::string_view BADGE_NODE = "Badge";
  static constexpr std::string_view PIN_NODE = "CheckpointPin";
  static constexpr std::string_view PATROL_NODE = "PatrolCar";
  static constexpr std::string_view BEACON_NODE = "Beacon";

  // A new node of a packaged model named `name`, with the city colours over every surface that
  // carries vertex colours when asked; null (with a warning) when the model cannot be read.
  static std::unique_ptr<Node3D> model(std::string_view path, const std::string& name,
                                       bool city_colours = true);
  // The city colours laid over a model's vertex-coloured surfaces, at any depth.
  static void apply_city_colours(Node3D& model);

  // The marker of a feature kind ("barricade", "pothole", "parcel", "fuel", "time") at the
  // origin of its node, with its model (when it loads) and its badge; null for any other kind.
  // `turned_mask` is the road under it as the tile reads it (a barricade turns to block it).
  static std::unique_ptr<Node3D> marker(const std::string& kind, int turned_mask);
  // The marker node's name for a kind: the kind with its first letter upper-case.
  static std::string marker_name(const std::string& kind);
  // A box with a tape across its top and one down its front, in its own colours.
  static std::unique_ptr<Node3D> parcel_model();
  // The floating "B%d" label of a block's checkpoint (block 0 reads "B1"), and its text.
  static std::unique_ptr<Node3D> checkpoint_pin(int64_t block_index);
  static std::string pin_text(int64_t block_index);
  // The patrol car with its beacon as the child BEACON_NODE; null when the car cannot be read.
  static std::unique_ptr<Node3D> patrol_car();
  // Whether the beacon is lit at this moment of the patrol clock.
  static bool beacon_lit(double elapsed, bool parked);
};

}  // namespace velmor
