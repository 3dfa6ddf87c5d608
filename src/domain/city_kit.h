#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The city kit: the packaged models every board, editor and menu picture draws from, and the one
// gate from a level record's text to a kit file. Paths in the tables are relative to PACK; a
// level record (from a file, the editor or a server) only ever reaches a file that these tables
// name, so a "city:" style can never point anywhere else.
class CityKit {
 public:
  struct StyleModel {
    std::string_view style;
    std::string_view model;
  };
  struct StyleCandidates {
    std::string_view style;
    std::array<std::string_view, 2> models;  // an empty second entry: one candidate
    int count;
  };
  struct WearOverlay {
    int mask;  // the base mask the overlay covers; others are quarter turns of it
    std::string_view model;
  };
  struct LandmarkModel {
    std::string_view kind;
    std::string_view model;  // empty for "tree": one of DECOR_TREES by position
    double scale;
  };

  static constexpr std::string_view PACK = "assets/tandel_cidade/";
  static constexpr std::string_view STYLE_PREFIX = "city:";
  static constexpr std::string_view ROAD_FOLDER = "01_Estradas/";
  static constexpr std::string_view CITY_ROAD_PACK =
      "assets/tandel_cidade/01_Estradas/Com_calcada/";

  // The kit's vertex-colour material; its surface shader lives beside it as MATERIAL + ".glsl".
  static constexpr std::string_view VERTEX_COLOR_MATERIAL =
      "assets/tandel_cidade/04_Materiais/cidade_vertex_colors";
  static constexpr std::string_view MATERIAL_SHADER_ENDING = ".glsl";
  // Material names that keep their own look when the kit material is laid over a model.
  static constexpr std::string_view SIGNAL_MATERIAL_PREFIX = "Signal_";
  static constexpr std::string_view NIGHT_WINDOW_MATERIAL = "City_Window_Night";
  // Node-name endings of item models: the floating object and the ring on the road.
  static constexpr std::string_view ITEM_PART_ENDING = "__item";
  static constexpr std::string_view ITEM_RING_ENDING = "__anel";

  // Geometry every kit tile shares: a 2.0 x 2.0 cell whose walkable surface lies 0.095 above
  // the model's origin. The plain base slab is 1.55 wide and is scaled to fill a cell.
  static constexpr double TILE_SIZE = 2.0;
  static constexpr double MODEL_SURFACE_Y = 0.095;
  static constexpr double BASE_TILE_SIZE = 1.55;
  static constexpr std::string_view BASE_TILE_MODEL = "scenes/tiles/base_tile.glb";
  static constexpr double VEHICLE_SCALE = 0.72;

  // Road pieces by connection mask (north 1, east 2, south 4, west 8), inside ROAD_FOLDER.
  static constexpr std::array<std::string_view, 16> ROAD_SCENES = {
      "Base_neutra/road-empty.glb",
      "Complementos_P0/road-end-up.glb",
      "Complementos_P0/road-end-right.glb",
      "Com_calcada/road-curve-righttoup.glb",
      "Complementos_P0/road-end-down.glb",
      "Com_calcada/road-vertical.glb",
      "Com_calcada/road-curve-downtoright.glb",
      "Com_calcada/road-t-right.glb",
      "Complementos_P0/road-end-left.glb",
      "Com_calcada/road-curve-lefttoup.glb",
      "Com_calcada/road-horizontal.glb",
      "Com_calcada/road-t-up.glb",
      "Com_calcada/road-curve-downtoleft.glb",
      "Com_calcada/road-t-left.glb",
      "Com_calcada/road-t-down.glb",
      "Com_calcada/road-cross.glb",
  };
  static constexpr std::array<std::string_view, 2> ROAD_FINISHES = {"without_sidewalk", "worn"};
  // Masks with at least two connected sides have a model without sidewalks.
  static constexpr std::array<int, 11> WITHOUT_SIDEWALK_MASKS = {3,  5,  6,  7,  9, 10,
                                                                 11, 12, 13, 14, 15};
  static constexpr std::array<WearOverlay, 6> WEAR_OVERLAYS = {{
      {0, "Complementos_P0/road-wear-empty-b.glb"},
      {1, "Complementos_P0/road-wear-end-b.glb"},
      {3, "Complementos_P0/road-wear-corner-b.glb"},
      {5, "Complementos_P0/road-wear-straight-b.glb"},
      {11, "Complementos_P0/road-wear-tee-b.glb"},
      {15, "Complementos_P0/road-wear-cross-b.glb"},
  }};
  // A crosswalk is authored on a north-south straight; the signal crossing on a four-way crossing
  // with lens meshes named "Signal_" + colour under heads that face their axis.
  static constexpr std::string_view ROAD_CROSSWALK =
      "01_Estradas/Complementos_P0/road-crosswalk.glb";
  static constexpr std::string_view ROAD_SIGNAL = "01_Estradas/Complementos_P0/road-signal.glb";

  static constexpr std::array<StyleCandidates, 6> OBSTACLE_ASSETS = {{
      {"building",
       {"02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb",
        "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_medio_a_1x1.glb"},
       2},
      {"hedge", {"03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb", ""}, 1},
      {"farm", {"03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb", ""}, 1},
      {"water", {"03_Paisagem/Agua/tr_city_pond_a_1x1.glb", ""}, 1},
      {"rock", {"03_Paisagem/Props/nat_city_rochas_a.glb", ""}, 1},
      {"crates", {"03_Paisagem/Props/nat_city_rochas_a.glb", ""}, 1},
  }};
  static constexpr std::array<StyleModel, 12> SPECIAL_OBSTACLE_ASSETS = {{
      {"building_01", "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb"},
      {"building_02", "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_sobrado_a_1x1.glb"},
      {"building_03", "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_patio_a_1x1.glb"},
      {"building_04", "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_medio_a_1x1.glb"},
      {"building_05", "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_azulejo_a_1x1.glb"},
      {"building_06", "02_Edificios/Predios/Tiles_1x1/tile_obst_city_predio_varandas_a_1x1.glb"},
      {"building_07", "02_Edificios/Predios/Tiles_1x1/tile_obst_city_torre_relogio_a_1x1.glb"},
      {"tree_01", "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb"},
      {"tree_02", "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb"},
      {"tree_03", "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb"},
      {"farm_01", "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
      {"farm_02", "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
  }};
  static constexpr std::array<std::string_view, 2> TWO_SLOT_OBSTACLE_STYLES = {"farm_01",
                                                                               "farm_02"};
  static constexpr std::array<std::string_view, 3> DECOR_TREES = {
      "03_Paisagem/Props/nat_city_arvore_copa_a.glb",
      "03_Paisagem/Props/nat_city_oliveira_a.glb",
      "03_Paisagem/Props/nat_city_cipreste_a.glb",
  };
  // Props stand on this ground tile; "/Props/" and "/Obstaculos/" models are props.
  static constexpr std::string_view GROUND_TILE = "03_Paisagem/Tiles_1x1/tr_city_ground_a.glb";
  static constexpr std::string_view NIGHT_STREETLAMP =
      "09_Complementos_Cidade_P0/Props/prop_city_poste_lanterna.glb";

  // Vehicle models face +z in the file, wheels on y = 0, centred on the origin.
  static constexpr std::array<StyleModel, 8> VEHICLE_ASSETS = {{
      {"car", "07_Veiculos/veh_car_hatch.glb"},
      {"van", "07_Veiculos/veh_heroi.glb"},
      {"bus", "07_Veiculos/veh_bus.glb"},
      {"sedan", "07_Veiculos/Lote_02_Transito_P0/veh_car_sedan.glb"},
      {"taxi", "07_Veiculos/Lote_02_Transito_P0/veh_taxi.glb"},
      {"cargo_van", "07_Veiculos/Lote_02_Transito_P0/veh_van.glb"},
      {"bike", "07_Veiculos/Lote_02_Transito_P0/veh_bike.glb"},
      {"moto", "07_Veiculos/Lote_02_Transito_P0/veh_moto.glb"},
  }};
  // Pickup kinds with a model; the model's origin sits on the road surface.
  static constexpr std::array<StyleModel, 11> ITEM_ASSETS = {{
      {"fuel", "08_Itens_Marcadores_P0/itm_galao.glb"},
      {"coins", "08_Itens_Marcadores_P0/itm_gema.glb"},
      {"collectible", "08_Itens_Marcadores_P0/itm_gema.glb"},
      {"extra_run", "08_Itens_Marcadores_P0/itm_ir_extra.glb"},
      {"shield", "08_Itens_Marcadores_P0/itm_escudo.glb"},
      {"clock", "08_Itens_Marcadores_P0/itm_relogio.glb"},
      {"multiplier", "08_Itens_Marcadores_P0/itm_multiplicador.glb"},
      {"obstacle_pass", "08_Itens_Marcadores_P0/itm_passe.glb"},
      {"hole", "01_Estradas/Complementos_P0/itm-buraco.glb"},
      {"oil", "01_Estradas/Complementos_P0/itm-oleo.glb"},
      {"barricade", "01_Estradas/Complementos_P0/prop-work-barricade.glb"},
  }};
  // Route markers by kind: "start", "checkpoint", "goal".
  static constexpr std::array<StyleModel, 3> MARKER_ASSETS = {{
      {"start", "08_Itens_Marcadores_P0/mrk_partida.glb"},
      {"checkpoint", "08_Itens_Marcadores_P0/mrk_checkpoint.glb"},
      {"goal", "08_Itens_Marcadores_P0/mrk_destino.glb"},
  }};
  static constexpr std::array<LandmarkModel, 4> LANDMARK_ASSETS = {{
      {"tree", "", 0.38},
      {"well", "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb", 0.38},
      {"crop", "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb", 0.72},
      {"chest", "03_Paisagem/Props/prp_city_banco_a.glb", 0.32},
  }};
  // The house prop of the endless road strip (a house without its lot).
  static constexpr std::string_view ENDLESS_HOUSE_PROP =
      "02_Edificios/Casas/Avulsos/bld_city_casa_baixa_a_1x1.glb";

  // The kit models the map editor offers as pieces of their own, in palette order.
  static const std::array<std::string_view, 60> CITY_PLACEABLE_ASSETS;

  // The 100 icons of the atelier's catalogue sheet, by icon index: the tool id each one shows.
  static const std::array<std::string_view, 100> CATALOG_ICONS;
  static constexpr int CATALOG_ICON_SIZE = 96;
  static constexpr int CATALOG_COLUMNS = 12;

  // Every model of the kit, relative to PACK, each once, in table order.
  static const std::vector<std::string_view>& models();
  // Every packaged model the kit and its neighbours provide: the kit's models with PACK, the
  // biome pieces and the base tile.
  static std::vector<std::string> packaged_models();

  // True when the packaged path ("assets/tandel_cidade/...") names a model of the kit tables.
  static bool is_kit_model(std::string_view packaged_path);
  // The packaged model path of a level's "city:" style, or nothing. Only a path the kit's tables
  // name resolves: anything else (absolute, "..", backslashes, NUL, other files) is refused.
  static std::optional<std::string> resolve_city_style(std::string_view style);
  // PACK + a path relative to it when the tables name that model, else nothing.
  static std::optional<std::string> packaged(std::string_view relative);

  // Road model (relative to PACK) of a mask (low four bits used).
  static std::string road_scene(int mask);
  // The model without sidewalks of a mask, or "" when the mask has none.
  static std::string without_sidewalk_scene(int mask);
  static bool has_without_sidewalk(int mask);

  // Table look-ups, relative to PACK; "" when the key has no row.
  static std::string_view vehicle_model(std::string_view type);
  static std::string_view item_model(std::string_view kind);
  static std::string_view marker_model(std::string_view kind);
  static std::string_view special_obstacle_model(std::string_view style);
  static const StyleCandidates* obstacle_candidates(std::string_view style);
  static const LandmarkModel* landmark_model(std::string_view kind);
};

}  // namespace velmor
