#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/city_kit.h"

namespace velmor {

// The fixed words of the atelier's piece palette: its tools with their labels, the model each
// tool previews, the palette's categories, and the kit models offered as pieces of their own.
// Tool ids are stored in maps (painted cells, the "style" of wall pieces), so an id never
// changes. Every model path is relative to the city kit folder and comes from the kit's own
// tables, so the palette can only ever preview a model the kit provides.
class EditorVocabulary {
 public:
  EditorVocabulary() = delete;

  struct Tool {
    std::string_view id;
    std::string_view label;  // a source text or key, shown translated
  };

  static constexpr std::string_view EDITOR_PACK = CityKit::PACK;
  static constexpr std::string_view CITY_ROAD_PACK = CityKit::CITY_ROAD_PACK;
  // What a tool without a model of its own previews in the editor.
  static constexpr std::string_view NEUTRAL_PREVIEW = "01_Estradas/Base_neutra/road-empty.glb";
  static constexpr std::string_view ERASE_TOOL = "erase";

  static constexpr std::array<std::string_view, 7> EDITOR_CATEGORY_NAMES = {
      "Pavimento", "Construções", "Natureza", "Marcos", "Itens", "Ferramentas", "Biomas"};

  static constexpr std::array<Tool, 46> EDITOR_TOOLS = {{
      {"road", "Estrada"},
      {"road:crosswalk", "Faixa de pedestres"},
      {"road:signal", "Cruzamento com semáforo"},
      {"road:without_sidewalk", "Sem calçada"},
      {"road:worn", "Pavimento gasto"},
      {"building", "Edifício"},
      {"building_01", "Casa 01"},
      {"building_02", "Casa 02"},
      {"building_03", "Casa 03"},
      {"building_04", "Casa 04"},
      {"building_05", "Casa 05"},
      {"building_06", "Casa 06"},
      {"building_07", "Casa 07"},
      {"hedge", "Bosque"},
      {"tree_01", "Bosque 01"},
      {"tree_02", "Bosque 02"},
      {"tree_03", "Bosque 03"},
      {"water", "Água"},
      {"rock", "Rochas"},
      {"farm", "Quinta"},
      {"farm_01", "Quinta 01 · 2 slots"},
      {"farm_02", "Quinta 02 · 2 slots"},
      {"landmark:station", "Estação"},
      {"landmark:bakery", "Padaria"},
      {"landmark:gazebo", "Coreto"},
      {"landmark:bus_stop", "Paragem"},
      {"landmark:fountain", "Fonte"},
      {"landmark:tree", "Árvore decorativa"},
      {"landmark:well", "Poço"},
      {"landmark:crop", "Horta"},
      {"landmark:chest", "Caixa"},
      {"pickup:fuel", "FUEL_REFILL_ITEM"},
      {"pickup:collectible", "Colecionável"},
      {"pickup:extra_run", "Ordem extra"},
      {"pickup:shield", "Escudo"},
      {"pickup:clock", "Relógio"},
      {"pickup:multiplier", "Multiplicador ×2"},
      {"pickup:obstacle_pass", "Passe de obstáculo"},
      {"pickup:trap", "Armadilha"},
      {"pickup:hole", "Buraco"},
      {"pickup:oil", "Óleo"},
      {"pickup:barricade", "Barricada"},
      {"start", "Início A"},
      {"checkpoint", "Paragem B · etapa seguinte"},
      {"goal", "Destino final"},
      {"erase", "Apagar"},
  }};

  // The kit models offered as pieces: each becomes the tool "city:" + its path.
  static constexpr const std::array<std::string_view, 60>& CITY_PLACEABLE_ASSETS =
      CityKit::CITY_PLACEABLE_ASSETS;

  // Tool id -> preview model (relative to the kit folder), in palette order; tools without a
  // model of their own (the landmarks, the trap) have no entry.
  static const std::vector<std::pair<std::string_view, std::string>>& EDITOR_PREVIEW_ASSETS();

  // The label of a tool, or "" for an id that is not a built-in tool.
  static std::string_view tool_label(std::string_view tool);
  // The tool's entry in EDITOR_PREVIEW_ASSETS, or "".
  static std::string preview_entry(std::string_view tool);
  // What the editor's rotating preview shows for a built-in tool: its entry, else the neutral
  // road piece.
  static std::string editor_preview(std::string_view tool);
  // The model a phase tip's piece id names through these tables: a "city:" id of a placeable
  // row gives that row, any other id with a preview entry except "erase" gives the entry, and
  // anything else gives "". Relative to the kit folder.
  static std::string tip_model(std::string_view asset_id);
};

}  // namespace velmor
