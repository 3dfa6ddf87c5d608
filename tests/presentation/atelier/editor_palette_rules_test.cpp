// The palette's vocabulary rules, the catalogue atlas and the grid's cell style.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_catalog_atlas.h"
#include "presentation/atelier/editor_cell_style.h"
#include "presentation/atelier/editor_tool_rules.h"
#include "presentation/atelier/editor_vocabulary.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

using Rules = EditorToolRules;

TEST(EditorToolRules, EveryCategoryHoldsItsPiecesInPaletteOrder) {
  // These counts add up to the 121 checked below. A new piece changes its category's count, the
  // totals here and the atlas's piece count further down.
  const std::map<std::string, size_t> counts = {
      {"Pavimento", 5}, {"Construções", 41}, {"Natureza", 36}, {"Marcos", 9},
      {"Itens", 11},    {"Ferramentas", 4},  {"Biomas", 15}};
  size_t total = 0;
  std::set<std::string> seen;
  for (std::string_view category : EditorVocabulary::EDITOR_CATEGORY_NAMES) {
    std::vector<std::string> ids = Rules::tool_ids_for_category(category);
    // at() throws for a name not in the table, so a new category cannot go by uncounted.
    EXPECT_EQ(ids.size(), counts.at(std::string(category))) << category;
    for (const std::string& id : ids) {
      // Listing and classifying must agree in both directions: a piece listed under a category is
      // also sorted into it.
      EXPECT_EQ(Rules::category_for_tool(id), category) << id;
      seen.insert(id);
    }
    total += ids.size();
  }
  EXPECT_EQ(total, 121u);
  // The set is as large as the sum, so no id appears twice, within a category or across two.
  EXPECT_EQ(seen.size(), 121u);
  EXPECT_EQ(Rules::palette_vocabulary().size(), 121u);
  // Kit models first, then the built-in tools, each in table order.
  auto built = Rules::tool_ids_for_category("Construções");
  EXPECT_EQ(built.front(), "city:09_Complementos_Cidade_P0/Especiais/bld_garagem.glb");
  // Thirty entries stand before "building", so a kit model added to this category moves it along.
  EXPECT_EQ(built[30], "building");
  EXPECT_EQ(built.back(), "farm_02");
  auto nature = Rules::tool_ids_for_category("Natureza");
  EXPECT_EQ(nature.front(), "city:09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb");
  EXPECT_EQ(nature.back(), "rock");
  EXPECT_EQ(Rules::tool_ids_for_category("Ferramentas"),
            (std::vector<std::string>{"start", "checkpoint", "goal", "erase"}));
  auto biomes = Rules::tool_ids_for_category("Biomas");
  EXPECT_EQ(biomes.front(), "biome:vila/terreno.glb");
  EXPECT_EQ(biomes[1], "biome:vila/casa.glb");
  EXPECT_EQ(biomes.back(), "biome:neve/obstaculo.glb");
  // An unknown category gives an empty list, not an error.
  EXPECT_TRUE(Rules::tool_ids_for_category("Nada").empty());
}

TEST(EditorToolRules, TheFirstMatchingTestDecidesTheCategory) {
  // Ids that no test recognises end in "Ferramentas", as "eraser" and the unknown biome do. "road"
  // needs a whole match or a colon after it, so "roadside" is not paving. The two 09_Complementos
  // paths differ in category, so that folder alone does not decide.
  const std::pair<const char*, const char*> cases[] = {
      {"biome:campo/marco.glb", "Biomas"},
      {"biome:lua/marco.glb", "Ferramentas"},  // no such biome
      {"city:02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb", "Construções"},
      {"city:09_Complementos_Cidade_P0/Props/prop_city_cone.glb", "Natureza"},
      {"city:09_Complementos_Cidade_P0/Obstaculos/obs_city_muro.glb", "Construções"},
      {"city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb", "Natureza"},
      {"road", "Pavimento"},
      {"road:worn", "Pavimento"},
      {"roadside", "Ferramentas"},
      {"building_05", "Construções"},
      {"farm_01", "Construções"},
      {"tree_02", "Natureza"},
      {"water", "Natureza"},
      {"landmark:well", "Marcos"},
      {"pickup:oil", "Itens"},
      {"goal", "Ferramentas"},
      {"eraser", "Ferramentas"},
  };
  for (const auto& [id, category] : cases) EXPECT_EQ(Rules::category_for_tool(id), category) << id;
}

TEST(EditorToolRules, NamesFollowTheFirstRuleThatApplies) {
  // Without tables, ui::tr would have nothing to translate with and the comparisons below would
  // prove little.
  ASSERT_GT(Localization::load_tables(), 0);
  for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
    Localization::apply(locale);
    // Kit models are named after their files, in every language.
    EXPECT_EQ(Rules::tool_label("city:03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"),
              "Park A 2\u00d7"
              "1");
    // The prefix "tr_city_" or "tile_obst_city_" is dropped from a name, but "prop_city_" and
    // "bld_" stay and are capitalised like other words.
    EXPECT_EQ(Rules::tool_label("city:09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb"),
              "Prop City Bicicletario");
    EXPECT_EQ(Rules::tool_label("city:09_Complementos_Cidade_P0/Especiais/bld_correios.glb"),
              "Bld Correios");
    EXPECT_EQ(
        Rules::tool_label("city:02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb"),
        "Casa Baixa A");
    // A file name without a size gives a plain label. A 1x1 size is dropped as well, as in "Pond
    // A", while 2x1 is shown.
    EXPECT_EQ(Rules::tool_label("city:03_Paisagem/Tiles_1x1/tr_city_ground_a.glb"), "Ground A");
    EXPECT_EQ(Rules::tool_label("city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb"), "Pond A");
    // An id with no rule of its own is made readable from its letters: underscores become blanks
    // and each word gets a capital.
    EXPECT_EQ(Rules::tool_label("eraser"), "Eraser");
    EXPECT_EQ(Rules::tool_label("my_odd_tool"), "My Odd Tool");
    // Translated labels for the built-in tools, the biome pieces and the traffic kinds.
    EXPECT_EQ(Rules::tool_label("water"), ui::tr("Água"));
    // Both sides are translated here, so this checks which key is used and not what it says.
    EXPECT_EQ(Rules::tool_label("pickup:fuel"), ui::tr("FUEL_REFILL_ITEM"));
    EXPECT_EQ(Rules::tool_label("biome:vila/terreno.glb"),
              ui::tr("Vila") + ": " + ui::tr("Terreno"));
    EXPECT_EQ(Rules::tool_label("traffic:bus"), ui::tr("AT_TRAFFIC_BUS"));
  }
  // Back to a fixed language, for the other tests too, since the setting is global. The literals
  // below then check the translated text itself.
  Localization::apply("pt_BR");
  EXPECT_EQ(Rules::tool_label("biome:vila/terreno.glb"), "Vila: Terreno");
  EXPECT_EQ(Rules::tool_label("start"), "Início A");
}

TEST(CatalogAtlas, EveryPieceHasItsSquareOfTheSheet) {
  // The sheet has 12 squares of 96 to a row. Index 99 is row 8, column 3, so x = 3 * 96 = 288 and
  // y = 8 * 96 = 768.
  EXPECT_EQ(CatalogAtlas::rect(0), (CatalogAtlas::Rect{0, 0, 96, 96}));
  EXPECT_EQ(CatalogAtlas::rect(12), (CatalogAtlas::Rect{0, 96, 96, 96}));
  EXPECT_EQ(CatalogAtlas::rect(13), (CatalogAtlas::Rect{96, 96, 96, 96}));
  EXPECT_EQ(CatalogAtlas::rect(99), (CatalogAtlas::Rect{288, 768, 96, 96}));
  // Pieces may share a square: "building", "building_01" and a kit house all use 32, and "water"
  // uses the kit pond's 59. Biomes take five squares each in the order campo, neve, vila, with
  // "bosque" first and "terreno" last, which is not the palette's order, where vila and its
  // "terreno" come first.
  const std::pair<const char*, int> cases[] = {
      {"city:09_Complementos_Cidade_P0/Props/prop_city_bicicletario.glb", 0},
      {"city:09_Complementos_Cidade_P0/Props/prop_city_vaso.glb", 13},
      {"city:02_Edificios/Casas/Tiles_1x1/tile_obst_city_casa_baixa_a_1x1.glb", 32},
      {"city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb", 59},
      {"building", 32},
      {"building_01", 32},
      {"rock", 29},
      {"landmark:tree", 26},
      {"farm_02", 55},
      {"water", 59},
      {"road", 60},
      {"road:worn", 64},
      {"start", 65},
      {"goal", 66},
      {"pickup:hole", 67},
      {"pickup:obstacle_pass", 76},
      {"checkpoint", 77},
      {"erase", 78},
      {"biome:campo/bosque.glb", 79},
      {"biome:campo/terreno.glb", 83},
      {"biome:neve/bosque.glb", 84},
      {"biome:vila/bosque.glb", 89},
      {"biome:vila/terreno.glb", 93},
      {"landmark:station", 94},
      {"landmark:fountain", 98},
      {"pickup:trap", 99},
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(CatalogAtlas::index_of(id), index) << id;
  // This counts pieces, not squares; shared squares let 121 pieces fit in indices 0 to 99.
  EXPECT_EQ(CatalogAtlas::piece_count(), 121);
  // The check is whether an index exists, not whether it is above zero: index 0 is a real square
  // and must pass.
  for (const std::string& id : EditorToolRules::palette_vocabulary())
    EXPECT_TRUE(CatalogAtlas::index_of(id)) << id;
  // Traffic kinds can have labels but are not palette pieces, so the lookup gives no index for
  // them.
  for (const char* kind : {"sedan", "taxi", "van", "bike", "bus"})
    EXPECT_FALSE(CatalogAtlas::index_of(std::string("traffic:") + kind));
}

Json cell(int r, int c) { return Json::array({r, c}); }

TEST(EditorCellStyle, TheFirstContentOfTheCellGivesSymbolAndColour) {
  // Several cells hold more than one thing, to pin down which comes first: [4,2] is the start and
  // part of the park, and [4,4] is an unstyled wall and a fuel can. The park's cells and [2,1] are
  // not in "walls", so a style's footprint alone must be enough to draw them.
  Json map = {
      {"rows", 5},
      {"cols", 5},
      {"start", cell(4, 2)},
      {"goal", cell(0, 2)},
      {"checkpoints", Json::array()},
      {"walls", Json::array({cell(1, 1), cell(1, 4), cell(3, 3), cell(4, 4)})},
      {"wall_styles",
       Json::array({Json{{"at", cell(1, 1)},
                         {"style", "farm_01"},
                         {"footprint", Json::array({cell(1, 1), cell(2, 1)})}},
                    Json{{"at", cell(1, 4)}, {"style", "biome:vila/casa.glb"}},
                    Json{{"at", cell(3, 3)}, {"style", "rock"}},
                    Json{{"at", cell(4, 3)},
                         {"style", "city:03_Paisagem/Tiles_2x1/tr_city_park_a_2x1.glb"},
                         {"footprint", Json::array({cell(4, 3), cell(4, 2)})}}})},
      {"pickups", Json::array({Json{{"at", cell(2, 0)}, {"kind", "hole"}},
                               Json{{"at", cell(2, 2)}, {"kind", "trap"}},
                               Json{{"at", cell(2, 3)}, {"kind", "mystery"}},
                               Json{{"at", cell(4, 4)}, {"kind", "fuel"}},
                               Json{{"at", cell(0, 4)}, {"kind", "fuel"}}})},
      {"landmarks", Json::array({Json{{"at", cell(0, 0)}, {"asset", "fountain"}}})},
      {"road_features", Json::array({Json{{"at", cell(0, 1)}, {"kind", "crosswalk"}},
                                     Json{{"at", cell(0, 3)}, {"kind", "signal"}}})},
      {"road_finishes", Json::array({Json{{"at", cell(3, 0)}, {"kind", "worn"}},
                                     Json{{"at", cell(3, 1)}, {"kind", "without_sidewalk"}}})}};
  const struct {
    int row, col;
    const char* symbol;
    const char* color;
  } cases[] = {
      {4, 2, "A", "#45b7a4"},  // the start, inside the park's footprint
      {0, 2, "B", "#f28f67"},  // the goal without checkpoints
      {1, 1,
       "\u2691\u00d7"
       "2",
       "#92704b"},                  // a two-slot farm's anchor
      {2, 1, "\u2194", "#755b40"},  // and its second cell
      {4, 3,
       "\u2691\u00d7"
       "2",
       "#92704b"},                  // a 2x1 kit tile
      {1, 4, "\u2302", "#776E53"},  // a one-cell village house
      {3, 3, "\u25b2", "#707b7b"},  // rock
      {4, 4, "\u2302", "#b47c54"},  // a plain wall over a fuel can shows the wall
      {0, 4, "\u26fd", "#37a982"},
      {2, 0, "\u26a0", "#ab893f"},  // hole
      {2, 2, "\u26a0", "#db6868"},  // trap
      {2, 3, "\u25c9", "#ab893f"},  // unlisted kind
      {0, 0, "\u2605", "#61718f"},  // landmark
      {0, 1, "\u25a4", "#455f60"},  // crosswalk keeps the plain fill
      {0, 3, "\u271a", "#455f60"},
      {3, 0, "\u25a7", "#455f60"},
      {3, 1, "\u2550", "#455f60"},
      {3, 4, "\u00b7", "#455f60"},
  };
  for (const auto& c : cases) {
    // look() takes the whole map, since a cell's symbol can depend on content anchored elsewhere,
    // such as a footprint or the number of checkpoints.
    auto look = VelmorEditorCellStyle::look(map, c.row, c.col);
    EXPECT_EQ(look.symbol, c.symbol) << c.row << "," << c.col;
    EXPECT_EQ(look.color, c.color) << c.row << "," << c.col;
  }
  // Letters follow the route: A is the start, checkpoints come next and the goal takes the letter
  // after them. One checkpoint takes B and moves the goal from B to C.
  map["checkpoints"] = Json::array({Json{{"at", cell(2, 4)}}});
  EXPECT_EQ(VelmorEditorCellStyle::symbol(map, 0, 2), "C");
  EXPECT_EQ(VelmorEditorCellStyle::symbol(map, 2, 4), "B");
  // The letter alone does not set the colour: this B has the checkpoint's colour, not the one the
  // goal had as B.
  EXPECT_EQ(VelmorEditorCellStyle::look(map, 2, 4).color, "#e9a36a");
  // Maps that come from files may hold anything: nothing here throws.
  EXPECT_EQ(VelmorEditorCellStyle::symbol(Json::array(), 0, 0), "\u00b7");
  // Each value has the wrong shape in its own way: text for a list, a number and text as entries,
  // an entry without a position, and a number for a cell. All are passed over, and the cell looks
  // like empty road.
  Json odd = {{"walls", "x"}, {"pickups", Json::array({3, "a", Json::object()})}, {"start", 7}};
  EXPECT_EQ(VelmorEditorCellStyle::symbol(odd, 0, 0), "\u00b7");
}

}  // namespace
}  // namespace velmor
