// The atelier screen's pure rules: the form's fields and payload, the balance line, the
// template offer, the grid's cell sizes, the palette's tiles and columns, and the search.
#include "presentation/atelier/editor_form.h"

#include <gtest/gtest.h>

#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_catalog_search.h"
#include "presentation/atelier/editor_tool_rules.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// The rules build their texts through the translation tables, so the tests need the tables loaded
// and a known language.
class EditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static loads the tables once for the whole process; later tests reuse the result.
    static bool tables = Localization::load_tables() > 0;
    ASSERT_TRUE(tables);
    // The language is global and one test below switches it, so it is set again before each test.
    Localization::apply("pt_BR");
  }
};

// Squares run along rows of five: route_of(13) goes from [0,0] to [2,2]. The balance depends on
// how many there are and on which pickups lie on them.
Json route_of(int cells) {
  Json route = Json::array();
  for (int i = 0; i < cells; ++i) route.push_back(Json::array({i / 5, i % 5}));
  return route;
}

// Expected lines are built from the same translated templates, so these tests check the numbers
// and the choice of template, not the wording.
std::string fill(const char* key, std::vector<text::FillArg> args) {
  return text::fill(ui::tr(key), args);
}

TEST_F(EditorFormTest, FieldLimitsAndTheLitresOfTheFuelFields) {
  EXPECT_EQ(EditorForm::SIZE_RANGE.min, 3);
  EXPECT_EQ(EditorForm::SIZE_RANGE.max, 15);
  // Fuel is entered in litres but stored in gallons, at four litres each: the step of 4 is one
  // gallon, and 3996 is 999 gallons.
  EXPECT_EQ(EditorForm::FUEL_RANGE.max, 3996);
  EXPECT_EQ(EditorForm::FUEL_RANGE.step, 4);
  EXPECT_EQ(EditorForm::SECONDS_RANGE.min, 1);
  EXPECT_EQ(EditorForm::SECONDS_RANGE.max, 3600);
  EXPECT_EQ(EditorForm::litres(999), 3996);
  EXPECT_EQ(EditorForm::gallons(3996), 999);
  EXPECT_EQ(EditorForm::gallons(6), 2);  // 1.5 rounds to the nearest
  EXPECT_EQ(EditorForm::gallons(5), 1);
}

TEST_F(EditorFormTest, ThePayloadCarriesTheFormsValuesAndNeverTheSize) {
  // The map's own name, theme and fuel differ from the form's, so a value that was not replaced
  // would show.
  Json map = {{"name", "Velho"},    {"rows", 6},         {"cols", 7},
              {"theme", "village"}, {"initial_fuel", 5}, {"route", route_of(3)}};
  EditorForm::Fields fields;
  fields.name = "  Porto Novo ";
  // One profile sets two keys: "city_night" becomes theme "city" and lighting "night".
  fields.profile = "city_night";
  fields.fuel_litres = 40;
  fields.refill_litres = 8;
  fields.seconds = 120;
  Json payload = EditorForm::payload(map, fields);
  EXPECT_EQ(payload["name"], "Porto Novo");
  EXPECT_EQ(payload["theme"], "city");
  EXPECT_EQ(payload["lighting"], "night");
  // 40 litres / 4 = 10 gallons, and the refill's 8 / 4 = 2.
  EXPECT_EQ(payload["initial_fuel"], 10);
  EXPECT_EQ(payload["fuel_value"], 2);
  EXPECT_EQ(payload["seconds"], 120);
  EXPECT_EQ(payload["rows"], 6);
  EXPECT_EQ(payload["cols"], 7);
  EXPECT_EQ(payload["route"], map["route"]);
  EXPECT_EQ(map["name"], "Velho");  // a copy

  fields = {};
  fields.name = "";
  // An empty name differs from one never set: the empty one is kept, while an unset one falls back
  // to the map's name, then to "Mapa novo".
  EXPECT_EQ(EditorForm::payload(map, fields)["name"], "");
  EXPECT_EQ(EditorForm::payload(map, {})["name"], "Velho");
  EXPECT_EQ(EditorForm::payload(Json::object(), {})["name"], "Mapa novo");
}

TEST_F(EditorFormTest, TheBalanceLineCountsStepsAndTheFuelOnTheRoute) {
  // 13 squares are 12 steps at one litre each; 5 gallons are 20 litres, which leaves 20 - 12 = 8
  // over.
  Json map = {{"route", route_of(13)}, {"initial_fuel", 5}, {"seconds", 75}};
  EXPECT_EQ(EditorForm::balance_summary(map),
            fill("FUEL_EDITOR_ROUTE", {int64_t{12}, int64_t{20}, int64_t{12},
                                       fill("FUEL_EDITOR_SURPLUS", {int64_t{8}}), int64_t{75}}));
  // A can on the route with value 0 adds the can field's gallons; one beside it adds nothing.
  map["fuel_value"] = 2;
  // The can at [0,3] adds 2 gallons, so 20 + 8 = 28 litres and 28 - 12 = 16 over. [4,4] is off the
  // route, and the one-number position [1] matches no square, so their 9 gallons never count.
  map["pickups"] = Json::array({Json{{"at", Json::array({0, 3})}, {"kind", "fuel"}, {"value", 0}},
                                Json{{"at", Json::array({4, 4})}, {"kind", "fuel"}, {"value", 9}},
                                Json{{"at", Json::array({1})}, {"kind", "fuel"}, {"value", 9}}});
  EXPECT_EQ(EditorForm::balance_summary(map),
            fill("FUEL_EDITOR_ROUTE", {int64_t{12}, int64_t{28}, int64_t{12},
                                       fill("FUEL_EDITOR_SURPLUS", {int64_t{16}}), int64_t{75}}));
  // 15 squares take 14 litres, and 2 gallons give only 8, so 6 are short. A map without seconds is
  // shown with 90.
  map = {{"route", route_of(15)}, {"initial_fuel", 2}};
  EXPECT_EQ(EditorForm::balance_summary(map),
            fill("FUEL_EDITOR_ROUTE", {int64_t{14}, int64_t{8}, int64_t{14},
                                       fill("FUEL_EDITOR_DEFICIT", {int64_t{6}}), int64_t{90}}));
  // A single square has no steps, so the line asks for a route and shows the clock alone; the 50
  // gallons do not appear.
  map = {{"route", route_of(1)}, {"initial_fuel", 50}, {"seconds", 42}};
  EXPECT_EQ(
      EditorForm::balance_summary(map),
      fill("Liga A ao destino para calcular o consumo da rota. Cronómetro: %d s.", {int64_t{42}}));
}

TEST_F(EditorFormTest, TemplatesForDevelopersOnlyStayHiddenFromOthers) {
  Json templates =
      Json::array({Json{{"id", "a"}, {"name", "Porto"}},
                   Json{{"id", "b"}, {"development_status", "DEV"}}, Json{{"id", ""}}});
  // The result holds places in the full list, so entry 2 keeps its place when entry 1 is hidden.
  EXPECT_EQ(EditorForm::template_indices(templates, false), (std::vector<int>{0, 2}));
  EXPECT_EQ(EditorForm::template_indices(templates, true), (std::vector<int>{0, 1, 2}));
  // Numbers count from 1 by place in the full list. The name falls back to the id, and an empty id
  // to the translated "Fase".
  EXPECT_EQ(EditorForm::template_label(templates, 0), ui::tr("CAMPANHA") + " · 01 · Porto");
  EXPECT_EQ(EditorForm::template_label(templates, 1), "DEV · 02 · b");
  EXPECT_EQ(EditorForm::template_label(templates, 2),
            ui::tr("CAMPANHA") + " · 03 · " + ui::tr("Fase"));
}

TEST_F(EditorFormTest, GridCellsShareTheBoardPanel) {
  // Small boards stop at a side of 54. On phones the side does not drop below 44 even for 15x15,
  // while on the desktop the same board shrinks to 16.1.
  const struct {
    float w, h;
    bool mobile;
    int rows, cols;
    float side;
    int symbol;
  } cases[] = {
      {1280, 720, false, 3, 3, 54, 19},     {1280, 720, false, 5, 5, 54, 19},
      {1280, 720, false, 15, 15, 16.1f, 9}, {1920, 1080, false, 15, 15, 26.56f, 16},
      {430, 932, true, 5, 5, 52.92f, 19},   {430, 932, true, 6, 6, 44, 19},
      {430, 932, true, 15, 15, 44, 19},     {932, 430, true, 3, 3, 54, 19},
      {932, 430, true, 5, 5, 44, 19},
  };
  for (const auto& c : cases) {
    float side =
        EditorForm::grid_cell_side(ui::Vec2(c.w, c.h), c.mobile, c.w > c.h, c.rows, c.cols);
    // The table holds sides rounded to two decimals, hence the tolerance.
    EXPECT_NEAR(side, c.side, 0.02f) << c.w << "x" << c.h << " " << c.rows;
    EXPECT_EQ(EditorForm::grid_symbol_size(side), c.symbol) << c.w << "x" << c.h << " " << c.rows;
  }
}

TEST_F(EditorFormTest, PaletteTilesAndColumnsByViewAndPlatform) {
  // The second argument works in opposite directions: it lowers the first view's tile from 110 to
  // 96 but raises the other's from 53 to 57.
  EXPECT_EQ(EditorForm::palette_tile(true, false).height, 110);
  EXPECT_EQ(EditorForm::palette_tile(true, false).icon.y, 65);
  EXPECT_EQ(EditorForm::palette_tile(true, true).height, 96);
  EXPECT_EQ(EditorForm::palette_tile(true, true).icon.y, 52);
  EXPECT_EQ(EditorForm::palette_tile(false, false).height, 53);
  EXPECT_EQ(EditorForm::palette_tile(false, true).height, 57);
  EXPECT_EQ(EditorForm::palette_tile(false, true).icon, ui::Vec2(49, 43));
  // Without the grid there is one column at any of these widths. With it, the desktop goes from 2
  // at 800 to 4 at 1920, and a phone has 2 at 320 but 3 from 390.
  const struct {
    float width;
    bool mobile, landscape, grid;
    int columns;
  } cases[] = {
      {1280, false, true, true, 3},  {800, false, true, true, 2}, {1920, false, true, true, 4},
      {1280, false, true, false, 1}, {390, true, false, true, 3}, {844, true, true, true, 3},
      {430, true, false, true, 3},   {320, true, false, true, 2}, {932, true, true, false, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditorCatalogSearch::grid_columns(c.width, c.mobile, c.landscape, c.grid), c.columns)
        << c.width << " " << c.mobile << c.grid;
  }
}

TEST_F(EditorFormTest, SearchFoldsCaseAccentsAndSpacesAndRanksMatches) {
  EXPECT_EQ(EditorCatalogSearch::fold("  ÁGUA   Funda "), "agua funda");
  // A ligature unfolds into two letters, so the folded text can have more letters than what was
  // typed.
  EXPECT_EQ(EditorCatalogSearch::fold("Ça Œuvre Ñandú"), "ca oeuvre nandu");
  EXPECT_EQ(EditorCatalogSearch::fold("a\u0301gua"), "agua");  // a combining accent
  // A query of only blanks and a combining mark folds to nothing, which the search below treats as
  // no query.
  EXPECT_EQ(EditorCatalogSearch::fold(" \u0301  "), "");
  auto label = [](const std::string& id) { return EditorToolRules::tool_label(id); };
  const std::vector<std::string> nature = EditorToolRules::tool_ids_for_category("Natureza");
  // Matching is on the label, not the id: "water" is found because its label in pt_BR folds to
  // "agua".
  auto found = EditorCatalogSearch::search(nature, "  ÁGUA ", label);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), "water");  // the exact name first
  found = EditorCatalogSearch::search(nature, "agu", label);
  EXPECT_NE(std::find(found.begin(), found.end(), "water"), found.end());
  // An empty folded query returns the whole list in its given order.
  EXPECT_EQ(EditorCatalogSearch::search(nature, "  \u0301 ", label), nature);
  // Exact, then prefix, then contains, each in palette order.
  std::vector<std::string> ids = {"p1", "p2", "p3", "p4"};
  std::vector<std::string> names = {"casa grande", "a casa", "casa", "outra"};
  // "casa" is p3 exactly, starts p1 and lies inside p2; "outra" does not contain it.
  EXPECT_EQ(EditorCatalogSearch::search_folded(ids, names, "casa"),
            (std::vector<std::string>{"p3", "p1", "p2"}));
  // Three letters that match nothing: no fuzzy pass. Four: one typo forgiven.
  EXPECT_FALSE(EditorCatalogSearch::search_folded(ids, names, "cas_").empty());
  EXPECT_TRUE(EditorCatalogSearch::search_folded(ids, names, "xsa").empty());
  // "otra" is "outra" with one letter dropped.
  EXPECT_EQ(EditorCatalogSearch::search_folded(ids, names, "otra"),
            (std::vector<std::string>{"p4"}));
  // Four letters open the fuzzy pass, but it still needs a near match.
  EXPECT_TRUE(EditorCatalogSearch::search_folded(ids, names, "zzzz").empty());
  std::vector<std::string> many(30, "ponte"), many_ids;
  for (int i = 0; i < 30; ++i) many_ids.push_back("id" + std::to_string(i));
  // "ponta" is one letter away from all 30 names, and the result is cut to 12.
  EXPECT_EQ(EditorCatalogSearch::search_folded(many_ids, many, "ponta").size(), 12u);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// The route message counts the route's squares; the fuel lines after it count steps (one fewer)
// and must not call them squares, in any language.
TEST_F(EditorFormTest, FuelLinesCallTheirNumberStepsNotSquares) {
  for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
    Localization::apply(locale);
    // The count of 7 selects the plural form, so the word taken from it is the plural one.
    std::string route = text::fill(
        ui::translation_server().translate_plural("Rota válida: %d casas.", 7), {int64_t{7}});
    // The word the route message counts squares with ("casas", "squares", "casillas", "cases").
    std::string squares = route.substr(route.rfind(' ') + 1);
    // The word is the last one of the message; cutting at the full stop turns "casas." into
    // "casas".
    squares = squares.substr(0, squares.find('.'));
    // An empty word would be found in every line and a very short one by chance, so the search
    // below needs a real word.
    ASSERT_GE(squares.size(), 4u) << locale << ": " << route;
    for (const char* key :
         {"FUEL_EDITOR_SIMPLE", "FUEL_EDITOR_ROUTE", "FUEL_EDITOR_EXPORT", "FUEL_EDITOR_INVALID"}) {
      std::string line = EditorCatalogSearch::fold(ui::tr(key));
      EXPECT_EQ(line.find(EditorCatalogSearch::fold(squares)), std::string::npos)
          << locale << " " << key << ": " << ui::tr(key);
      // An untranslated key would pass the check above, because it does not hold the word for
      // squares; this catches a line that fell back to its key.
      EXPECT_NE(line, EditorCatalogSearch::fold(key)) << locale << " " << key << " untranslated";
    }
  }
  // Tests that do not use this fixture would otherwise inherit the last language of the loop.
  Localization::apply("pt_BR");
}

}  // namespace
}  // namespace velmor
