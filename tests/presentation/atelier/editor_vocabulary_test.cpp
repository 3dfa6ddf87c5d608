/*
 * Compares the editor's tool, preview and placeable tables, and the lookups that read them, with
 * fixed expectations. One test pins labels and previews for chosen tools, one checks the tables as
 * a whole, and one follows tool ids to the model shown as a tip. The tables are read in place and
 * nothing is changed, so the tests need no set-up and no order.
 */
#include "presentation/atelier/editor_vocabulary.h"

#include <gtest/gtest.h>

#include <set>

namespace velmor {
namespace {

using V = EditorVocabulary;

// Labels, not models, tell some tools apart: building and building_01 share one house, and farm_01
// and farm_02 share one park. A change to a shared model therefore shows up in several rows.
TEST(EditorVocabulary, ToolsPreviewTheKitModelsOfTheirRows) {
  // Tool id, label, preview model (relative to the kit folder; "" for none).
  const struct {
    const char* tool;
    const char* label;
    const char* preview;
  } rows[] = {
      {"road", "Estrada", "01_Estradas/Com_calcada/road-cross.glb"},
      {"road:crosswalk", "Faixa de pedestres", "01_Estradas/Complementos_P0/road-crosswalk.glb"},
      {"road:signal", "Cruzamento com semáforo", "01_Estradas/Complementos_P0/road-signal.glb"},
      {"road:without_sidewalk", "Sem calçada",
       "01_Estradas/Sem_calcada/road-vertical-sem-calcada.glb"},
      {"road:worn", "Pavimento gasto", "01_Estradas/Complementos_P0/road-wear-straight-b.glb"},
      {"building", "Edifício", "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb"},
      {"building_01", "Casa 01",
       "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb"},
      {"building_03", "Casa 03",
       "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_patio_a_1x1.glb"},
      {"building_07", "Casa 07",
       "02_Edificios/Predios/Tiles_1x1/tile_obst_city_torre_relogio_a_1x1.glb"},
      {"hedge", "Bosque", "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb"},
      {"tree_01", "Bosque 01", "03_Paisagem/Tiles_1x1/tr_city_grove_a_1x1.glb"},
      {"tree_03", "Bosque 03", "03_Paisagem/Tiles_1x1/tr_city_plaza_a_1x1.glb"},
      {"water", "Água", "03_Paisagem/Agua/tr_city_pond_a_1x1.glb"},
      {"rock", "Rochas", "03_Paisagem/Props/nat_city_rochas_a.glb"},
      {"farm", "Quinta", "03_Paisagem/Tiles_1x1/tr_city_garden_a_1x1.glb"},
      {"farm_01", "Quinta 01 · 2 slots", "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
      {"farm_02", "Quinta 02 · 2 slots", "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
      {"landmark:chest", "Caixa", ""},
      {"landmark:well", "Poço", ""},
      {"pickup:fuel", "FUEL_REFILL_ITEM", "08_Itens_Marcadores_P0/itm_galao.glb"},
      {"pickup:collectible", "Colecionável", "08_Itens_Marcadores_P0/itm_gema.glb"},
      {"pickup:multiplier", "Multiplicador ×2", "08_Itens_Marcadores_P0/itm_multiplicador.glb"},
      {"pickup:trap", "Armadilha", ""},
      {"pickup:barricade", "Barricada", "01_Estradas/Complementos_P0/prop-work-barricade.glb"},
      {"start", "Início A", "07_Veiculos/veh_heroi.glb"},
      {"checkpoint", "Paragem B · etapa seguinte", "08_Itens_Marcadores_P0/mrk_checkpoint.glb"},
      {"goal", "Destino final", "07_Veiculos/veh_heroi.glb"},
      {"erase", "Apagar", "01_Estradas/Base_neutra/road-empty.glb"},
  };
  for (const auto& row : rows) {
    // Names the tool in a failure, since all rows run through the same three checks.
    SCOPED_TRACE(row.tool);
    EXPECT_EQ(V::tool_label(row.tool), row.label);
    // An empty string is the answer for a tool without a model, here the landmarks and the trap.
    // The fallback piece belongs to editor_preview alone.
    EXPECT_EQ(V::preview_entry(row.tool), row.preview);
    // The editor shows the neutral road piece where a tool has no model.
    EXPECT_EQ(V::editor_preview(row.tool),
              *row.preview ? row.preview : "01_Estradas/Base_neutra/road-empty.glb");
  }
}

TEST(EditorVocabulary, TablesHaveTheirSizesAndEveryPreviewIsAKitModel) {
  // The sizes are exact, so adding or removing an entry in one of these tables means changing its
  // number here.
  EXPECT_EQ(V::EDITOR_TOOLS.size(), 46u);
  EXPECT_EQ(V::EDITOR_PREVIEW_ASSETS().size(), 36u);
  EXPECT_EQ(V::CITY_PLACEABLE_ASSETS.size(), 60u);
  EXPECT_EQ(V::EDITOR_CATEGORY_NAMES.front(), "Pavimento");
  EXPECT_EQ(V::EDITOR_CATEGORY_NAMES.back(), "Biomas");

  std::set<std::string_view> ids;
  // insert() gives false in second for an id already in the set, so a repeated tool id fails and
  // is printed. The set holds views, which is fine while the table outlives it.
  for (const auto& tool : V::EDITOR_TOOLS) EXPECT_TRUE(ids.insert(tool.id).second) << tool.id;
  // Every tool without an entry is a landmark or the trap.
  for (const auto& tool : V::EDITOR_TOOLS) {
    if (V::preview_entry(tool.id).empty()) {
      // rfind with position 0 can only match at the start, which makes it a prefix test.
      EXPECT_TRUE(tool.id.rfind("landmark:", 0) == 0 || tool.id == "pickup:trap") << tool.id;
    }
  }
  for (const auto& [tool, model] : V::EDITOR_PREVIEW_ASSETS()) {
    // The tables store paths relative to the kit folder, so the folder is put in front before
    // asking whether the kit has the model.
    EXPECT_TRUE(CityKit::is_kit_model(std::string(CityKit::PACK) + model)) << tool << " " << model;
  }
}

// Ids beginning with "city:" carry a model path, which is returned only if the placeable list has
// it; other ids go through the preview table. The eraser gives no tip model although its preview
// is the empty road, and an unknown id gives an empty string rather than an error.
TEST(EditorVocabulary, TipModelsResolveThroughTheTables) {
  const std::pair<const char*, const char*> cases[] = {
      {"erase", ""},
      {"landmark:well", ""},
      {"pickup:trap", ""},
      {"city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb", "03_Paisagem/Agua/tr_city_pond_a_1x1.glb"},
      {"city:09_Complementos_Cidade_P0/Props/prop_city_cone.glb",
       "09_Complementos_Cidade_P0/Props/prop_city_cone.glb"},
      // Only rows of the placeable list: a kit model that is not a piece, or a path outside.
      {"city:07_Veiculos/veh_heroi.glb", ""},
      {"city:../../secrets.glb", ""},
      {"city:", ""},
      {"pickup:shield", "08_Itens_Marcadores_P0/itm_escudo.glb"},
      {"farm_01", "03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
      {"unknown", ""},
  };
  for (const auto& [id, model] : cases) EXPECT_EQ(V::tip_model(id), model) << id;
}

}  // namespace
}  // namespace velmor
