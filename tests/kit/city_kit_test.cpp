// The city kit's tables and the gate from a level record's "city:" style to a kit file.
#include "domain/city_kit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmor {
namespace {

using namespace std::string_literals;

// Resolving swaps the "city:" prefix for the pack folder, and does so only when the rest is
// exactly the path of a known model. Anything else gives an empty optional, never a guessed path.
TEST(CityKit, CityStylesResolveOnlyToModelsTheTablesName) {
  EXPECT_EQ(
      CityKit::resolve_city_style(
          "city:02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_patio_a_1x1.glb"),
      "assets/tandel_cidade/02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_patio_a_1x1.glb");
  EXPECT_EQ(
      CityKit::resolve_city_style("city:09_Complementos_Cidade_P0/Obstaculos/obs_city_muro.glb"),
      "assets/tandel_cidade/09_Complementos_Cidade_P0/Obstaculos/obs_city_muro.glb");
  // A model of the board's own tables (not only the placeable list) is a kit model too.
  EXPECT_EQ(CityKit::resolve_city_style("city:07_Veiculos/veh_heroi.glb"),
            "assets/tandel_cidade/07_Veiculos/veh_heroi.glb");

  // Many of these change one detail of the pond path that ends the placeable table, so that detail
  // alone is the reason for refusal: nothing is trimmed, case-folded or normalised first. The two
  // strings with \0 need the s suffix. Built from a plain char pointer they would end at the null,
  // become the valid pond style and be accepted.
  const std::string refused[] = {
      "",
      "city:",
      "building_01",
      "biome:vila/casa.glb",
      "CITY:03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      " city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city: 03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:/etc/passwd",
      "city:/03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:../../data/levels.json",
      "city:03_Paisagem/../03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:./03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:03_Paisagem//Agua/tr_city_pond_a_1x1.glb",
      "city:03_Paisagem\\Agua\\tr_city_pond_a_1x1.glb",
      "city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb\0.png"s,
      "city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb\0"s,
      "city:assets/tandel_cidade/03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:res://03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
      "city:03_Paisagem/Agua/tr_city_pond_b_1x1.glb",
      "city:03_paisagem/agua/tr_city_pond_a_1x1.glb",
      "city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb ",
      "city:04_Materiais/cidade_vertex_colors",
      "city:03_Paisagem/Agua/",
  };
  for (const std::string& style : refused) {
    EXPECT_FALSE(CityKit::resolve_city_style(style).has_value()) << "accepted: " << style;
  }
}

TEST(CityKit, KitModelCheckTakesWholePackagedPathsOnly) {
  // Unlike a style, the path here includes the pack folder; the same model without it is refused
  // below.
  EXPECT_TRUE(
      CityKit::is_kit_model("assets/tandel_cidade/03_Paisagem/Props/nat_city_rochas_a.glb"));
  EXPECT_FALSE(CityKit::is_kit_model("03_Paisagem/Props/nat_city_rochas_a.glb"));
  // Comparison is by text: this path would lead to the same file once its ".." was worked out, yet
  // it is refused.
  EXPECT_FALSE(CityKit::is_kit_model(
      "assets/tandel_cidade/../tandel_cidade/03_Paisagem/Props/nat_city_rochas_a.glb"));
  EXPECT_FALSE(CityKit::is_kit_model("assets/tandel_biomas/vila/casa.glb"));
  // The pack folder alone names no model.
  EXPECT_FALSE(CityKit::is_kit_model("assets/tandel_cidade/"));
}

TEST(CityKit, TablesAreRelativeGlbPathsListedOnce) {
  std::set<std::string_view> seen;
  for (std::string_view m : CityKit::models()) {
    // insert reports false in second when an equal path is already there, so a repeated entry is
    // named in the message.
    EXPECT_TRUE(seen.insert(m).second) << "listed twice: " << m;
    EXPECT_NE(m.front(), '/') << m;
    EXPECT_EQ(m.find(".."), std::string_view::npos) << m;
    EXPECT_EQ(m.find('\\'), std::string_view::npos) << m;
    EXPECT_EQ(m.substr(m.size() - 4), ".glb") << m;
    // The two parts are joined without a separator. PACK must therefore end in a slash, as the
    // check above forbids one at the start of m.
    EXPECT_TRUE(CityKit::is_kit_model(std::string(CityKit::PACK) + std::string(m))) << m;
  }
  std::set<std::string_view> placeable(CityKit::CITY_PLACEABLE_ASSETS.begin(),
                                       CityKit::CITY_PLACEABLE_ASSETS.end());
  // Counted through a set, so a repeated path would bring the number below 60.
  EXPECT_EQ(placeable.size(), 60u);
  // Positions matter as well as content: icons 0 and 59 of CATALOG_ICONS are the first and last
  // entries of this table with "city:" in front.
  EXPECT_EQ(CityKit::CITY_PLACEABLE_ASSETS.front(),
            "09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb");
  EXPECT_EQ(CityKit::CITY_PLACEABLE_ASSETS[13],
            "09_Complementos_Cidade_P0/Props/prop_city_vaso.glb");
  EXPECT_EQ(CityKit::CITY_PLACEABLE_ASSETS[32],
            "02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb");
  EXPECT_EQ(CityKit::CITY_PLACEABLE_ASSETS.back(), "03_Paisagem/Agua/tr_city_pond_a_1x1.glb");
}

TEST(CityKit, RoadModelsByMaskAndFinish) {
  struct Case {
    // Sum of the sides the road connects to: 1 is up, 2 right, 4 down and 8 left. So 5 = 1 + 4 is
    // a vertical road, 3 = 1 + 2 a curve from right to up, and 15 the crossing.
    int mask;
    const char* road;
    // Model without a sidewalk; empty where there is none, as for the empty tile and the road
    // ends.
    const char* bare;
  } cases[] = {
      {0, "01_Estradas/Base_neutra/road-empty.glb", ""},
      {1, "01_Estradas/Complementos_P0/road-end-up.glb", ""},
      {8, "01_Estradas/Complementos_P0/road-end-left.glb", ""},
      {5, "01_Estradas/Com_calcada/road-vertical.glb",
       "01_Estradas/Sem_calcada/road-vertical-sem-calcada.glb"},
      {21, "01_Estradas/Com_calcada/road-vertical.glb",
       "01_Estradas/Sem_calcada/road-vertical-sem-calcada.glb"},
      {3, "01_Estradas/Com_calcada/road-curve-righttoup.glb",
       "01_Estradas/Sem_calcada/road-curve-righttoup-sem-calcada.glb"},
      {15, "01_Estradas/Com_calcada/road-cross.glb",
       "01_Estradas/Sem_calcada/road-cross-sem-calcada.glb"},
  };
  for (const Case& c : cases) {
    // road_scene gets the whole mask and has to ignore higher bits itself: 21 = 16 + 5 gives the
    // same road as 5. The other lookup gets the mask already cut to its low four bits, so 21
    // reaches it as 5.
    EXPECT_EQ(CityKit::road_scene(c.mask), c.road) << c.mask;
    EXPECT_EQ(CityKit::without_sidewalk_scene(c.mask & 15), c.bare) << c.mask;
  }
}

// Every model the editor's preview table and the phase tips name is a model of the kit.
TEST(CityKit, EditorPreviewAndTipModelsAreKitModels) {
  const char* named[] = {
      "01_Estradas/Com_calcada/road-cross.glb",
      "01_Estradas/Complementos_P0/road-crosswalk.glb",
      "01_Estradas/Complementos_P0/road-signal.glb",
      "01_Estradas/Sem_calcada/road-vertical-sem-calcada.glb",
      "01_Estradas/Complementos_P0/road-wear-straight-b.glb",
      "01_Estradas/Base_neutra/road-empty.glb",
      "08_Itens_Marcadores_P0/mrk_checkpoint.glb",
      "08_Itens_Marcadores_P0/mrk_partida.glb",
      "08_Itens_Marcadores_P0/mrk_destino.glb",
      "02_Edificios/Casas/Avulsos/bld_city_casa_baixa_a_1x1.glb",
  };
  // packaged takes a path relative to the pack, like the table entries, and is empty for a path it
  // does not know.
  for (const char* path : named) EXPECT_TRUE(CityKit::packaged(path).has_value()) << path;
  for (const auto& row : CityKit::ITEM_ASSETS)
    EXPECT_TRUE(CityKit::packaged(row.model)) << row.model;
  // A trap has no item model, which shows as empty text, although the catalogue has an icon for
  // it.
  EXPECT_EQ(CityKit::item_model("trap"), "");
  EXPECT_EQ(CityKit::vehicle_model("cargo_van"), "07_Veiculos/Lote_02_Transito_P0/veh_van.glb");
  // An unknown landmark gives null, so this must stop the test before the next line reads scale.
  ASSERT_NE(CityKit::landmark_model("crop"), nullptr);
  EXPECT_DOUBLE_EQ(CityKit::landmark_model("crop")->scale, 0.72);
  EXPECT_EQ(CityKit::landmark_model("lighthouse"), nullptr);
}

TEST(CityKit, CatalogIconsFollowTheAtlasOrder) {
  // The samples sit mostly at the ends of each group, where a shift shows first. The biomes take
  // five places each: 79 to 83, 84 to 88 and 89 to 93. "pickup:trap" comes last at 99, apart from
  // the pickups that end at 76; placed beside them it would move each icon from 77 on.
  const std::pair<int, const char*> icons[] = {
      {0, "city:09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb"},
      {59, "city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb"},
      {60, "road"},
      {64, "road:worn"},
      {65, "start"},
      {66, "goal"},
      {67, "pickup:hole"},
      {76, "pickup:obstacle_pass"},
      {77, "checkpoint"},
      {78, "erase"},
      {79, "biome:campo/bosque.glb"},
      {83, "biome:campo/terreno.glb"},
      {84, "biome:neve/bosque.glb"},
      {89, "biome:vila/bosque.glb"},
      {93, "biome:vila/terreno.glb"},
      {94, "landmark:station"},
      {98, "landmark:fountain"},
      {99, "pickup:trap"},
  };
  for (const auto& [index, id] : icons)
    EXPECT_EQ(CityKit::CATALOG_ICONS[size_t(index)], id) << index;
  // Together with the fixed positions, 100 distinct ids rule out an icon replaced by a copy of
  // another.
  std::set<std::string_view> unique(CityKit::CATALOG_ICONS.begin(), CityKit::CATALOG_ICONS.end());
  EXPECT_EQ(unique.size(), 100u);
}

}  // namespace
}  // namespace velmor
