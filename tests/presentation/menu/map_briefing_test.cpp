/*
 * Checks the texts and layout choices of the map briefing as plain values, from small JSON levels
 * and without building any widgets. The meta line and chips are worked out from a level's fields,
 * with fallbacks where a field is absent. layout() turns size and device flags into a set of
 * classes, which plan_caption() and side_fraction() then read.
 */
#include "presentation/menu/map_briefing.h"

#include <gtest/gtest.h>

#include "menu_tables.h"

namespace velmor {
namespace {

class MapBriefingTest : public testing::MenuTablesTest {
 protected:
  void SetUp() override {
    MenuTablesTest::SetUp();
    Localization::apply("en");
  }
};

TEST_F(MapBriefingTest, MetaLines) {
  const Json city = {{"id", "cidade_rua"}, {"district", " Centro Velho · Rua "}};
  // `index` is zero-based, so 4 reads ROUTE 05; -1 marks a map outside the campaign, and the draft
  // flag then wins over the game mode. A challenge without "challenge_number" is 01 whatever its
  // index: index 7 does not become 08. An unknown mode reads as classic, and a missing district as
  // RIVOZARIZ.
  const struct {
    Json level;
    int index;
    const char* line;
  } cases[] = {
      {city, 4, "ROUTE 05 · OLD TOWN · CLASSIC DELIVERY"},
      {{{"district", "Orla"}, {"difficulty", "Difícil"}},
       0,
       "ROUTE 01 · ORLA · CLASSIC DELIVERY · HARD"},
      {{{"game_mode", "time_attack"}}, 11, "ROUTE 12 · RIVOZARIZ · CONTRA O RELÓGIO"},
      {{{"editor_draft_preview", true}, {"game_mode", "oneshot"}}, -1, "DRAFT TEST"},
      {{{"name", "Rascunho"}}, -1, "CUSTOM MAP"},
      {{{"id", "cidade_correios_da_praca"}, {"game_mode", "delivery_window"}},
       2,
       "PILOT · DELIVERY WINDOW"},
      {{{"id", "cidade_correios_da_praca"}, {"game_mode", "oneshot"}, {"challenge_number", 3}},
       2,
       "CHALLENGE 03 · ONESHOT"},
      {{{"game_mode", "delivery_window"}}, 7, "CHALLENGE 01 · DELIVERY WINDOW"},
      {{{"game_mode", "no_such_mode"}}, 0, "ROUTE 01 · RIVOZARIZ · CLASSIC DELIVERY"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapBriefing::meta_line(c.level, c.index), c.line) << c.level;
}

TEST_F(MapBriefingTest, Chips) {
  // `language` picks only the plural form. The words still come from the English table applied in
  // SetUp, which is why French gives "0 item".
  auto values = [](const Json& level, const char* language = "en") {
    std::vector<std::string> out;
    for (const auto& chip : MapBriefing::chips(level, language)) {
      out.push_back(chip.caption + "=" + chip.value.text);
    }
    return out;
  };
  // A gallon is shown as 4 litres, so 3 gallons give 12 L. Part seconds round up: 24.2 becomes 25.
  Json plain = {
      {"initial_fuel", 3}, {"fuel_unit", "gallons"}, {"seconds", 24.2}, {"pickups", Json::array()}};
  EXPECT_EQ(values(plain),
            (std::vector<std::string>{"FUEL_CHIP=12 L", "⏱ TEMPO=25 s", "★ BÔNUS=0 items"}));
  // French says "0 objet"; Portuguese "0 itens".
  EXPECT_EQ(values(plain, "fr_FR")[2], "★ BÔNUS=0 item");

  // Fuel counted in steps is converted to gallons, rounding up: 5 steps give 2 gallons.
  Json items = {{"initial_fuel", 5},
                {"seconds", 40},
                {"game_mode", "time_attack"},
                {"pickups", {{{"kind", "coins"}}, {{"kind", "fuel"}}}}};
  // Time attack cuts the 40 seconds to 26, and only one of the two pickups counts as a bonus.
  EXPECT_EQ(values(items),
            (std::vector<std::string>{"FUEL_CHIP=8 L", "⏱ TEMPO=26 s", "★ BÔNUS=1 item"}));

  // A tick is 0.12 s, so 50 to 75 ticks read 6–9 and 100 to 150 read 12–18.
  Json window = {{"game_mode", "delivery_window"},
                 {"initial_fuel", 4},
                 {"fuel_unit", "gallons"},
                 {"delivery_windows_ticks", {{50, 75}, {100, 150}}}};
  EXPECT_EQ(values(window)[2], "JANELAS EM B=6–9 / 12–18 s");
  window["delivery_window_at_goal"] = true;
  EXPECT_EQ(values(window)[2], "JANELAS NO DESTINO=6–9 / 12–18 s");

  // The levels from here on carry only a mode, so these values are what each mode shows by
  // default.
  EXPECT_EQ(values({{"game_mode", "economy"}})[1], "⏱ TEMPO=∞");
  EXPECT_EQ(values({{"game_mode", "minimum_score"}})[2], "★ META=700 pts");
  EXPECT_EQ(values({{"game_mode", "oneshot"}})[2], "★ META=1 ordem IR");
  EXPECT_TRUE(MapBriefing::chips({{"game_mode", "oneshot"}}, "en")[2].value.translated);
}

TEST_F(MapBriefingTest, LayoutClassesAndActions) {
  // The side layout needs a mobile device and a width of at least 1.28 times the height: 1024 x
  // 800 just reaches it, 1000 x 800 does not. The short caption goes with side, compact web or
  // narrow portrait; 430 x 900 without touch is none of these and keeps the long one.
  const struct {
    float w, h;
    bool mobile, touch;
    bool side, portrait, compact_web, narrow;
    const char* plan;
  } cases[] = {
      {1280, 800, false, false, false, false, false, false, "COMEÇAR A PLANEJAR  →"},
      {1280, 720, true, false, true, false, false, false, "PLANEJAR  →"},
      {1024, 800, true, false, true, false, false, false, "PLANEJAR  →"},  // 1.28 x 800
      {1000, 800, true, false, false, false, false, false, "COMEÇAR A PLANEJAR  →"},
      {360, 640, true, false, false, true, false, true, "PLANEJAR  →"},
      {430, 900, true, true, false, true, true, false, "PLANEJAR  →"},
      {430, 900, true, false, false, true, false, false, "COMEÇAR A PLANEJAR  →"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    auto l = MapBriefing::layout(c.w, c.h, c.mobile, c.touch);
    EXPECT_EQ(l.side, c.side);
    EXPECT_EQ(l.portrait, c.portrait);
    EXPECT_EQ(l.compact_web, c.compact_web);
    EXPECT_EQ(l.narrow_portrait, c.narrow);
    EXPECT_EQ(MapBriefing::plan_caption(l), c.plan);
    EXPECT_EQ(MapBriefing::side_fraction(l), c.side ? 0.255 : 0.0);
  }
  EXPECT_EQ(MapBriefing::intro(Json::object()), ShownText::key("FUEL_BRIEFING_FALLBACK"));
  EXPECT_EQ(MapBriefing::intro({{"intro", "Siga a rua."}}), ShownText::key("Siga a rua."));
}

}  // namespace
}  // namespace velmor
