/*
 * Pins the pure sizing and line-breaking rules used around the result and pause screens with
 * tables of inputs and expected values, mostly on either side of a limit. The last test covers
 * ResultRankStatus, which takes a translated text, remembers its key and translates that key again
 * on reading.
 */
#include <gtest/gtest.h>

#include "engine/ui/translation_server.h"
#include "presentation/result/game_ui_result_rules.h"

namespace velmor {
namespace {

TEST(ResultRules, ExtraOrderDialogWidth) {
  struct Case {
    float viewport, width;
  };
  // The width is the viewport less 40, held between 250 and 410: 449 gives 409, 200 would give 160
  // and is raised to 250, 800 is cut to 410.
  for (const Case& c : {Case{300, 260}, Case{200, 250}, Case{800, 410}, Case{290, 250},
                        Case{450, 410}, Case{449, 409}})
    EXPECT_EQ(result_rules::extra_order_dialog_width(c.viewport), c.width) << c.viewport;
}

TEST(ResultRules, PauseCardIsCompactBelow460) {
  struct Case {
    ui::Vec2 viewport;
    bool compact;
    float width;
  };
  // Height alone decides compactness, and 460 itself is still regular. Width is the viewport less
  // 28, at most 420, so 360 gives 332.
  for (const Case& c : {Case{{1280, 800}, false, 420}, Case{{1280, 460}, false, 420},
                        Case{{800, 440}, true, 420}, Case{{360, 640}, false, 332}}) {
    result_rules::PauseCard card = result_rules::pause_card(c.viewport);
    EXPECT_EQ(card.compact, c.compact) << c.viewport.y;
    EXPECT_EQ(card.note, !c.compact);
    EXPECT_EQ(card.width, c.width);
    EXPECT_EQ(card.primary_height, c.compact ? 48 : 56);
    EXPECT_EQ(card.button_height, c.compact ? 44 : 52);
  }
  EXPECT_LT(result_rules::pause_card({800, 440}).padding,
            result_rules::pause_card({800, 800}).padding);
  EXPECT_LT(result_rules::pause_card({800, 440}).spacing,
            result_rules::pause_card({800, 800}).spacing);
}

TEST(ResultRules, ShortWideResultScreens) {
  // The limits are a width of at least 570 and a height below 520; the next two lines miss one
  // each. A true second argument wins over the size.
  EXPECT_TRUE(result_rules::result_short_wide({570, 519}, false));
  EXPECT_FALSE(result_rules::result_short_wide({569, 400}, false));
  EXPECT_FALSE(result_rules::result_short_wide({1280, 520}, false));
  EXPECT_TRUE(result_rules::result_short_wide({500, 700}, true));
}

TEST(ResultRules, FigureLinesBreakOnlyBetweenTheirParts) {
  struct Case {
    const char* line;
    const char* kept;
  };
  // A space beside a figure is glued unless it borders the "·" separator. The French space before
  // a colon is glued too, so the colon cannot start a line.
  for (const Case& c :
       {Case{"Itens 2/3 · Vidas 3/3", "Itens\u00A02/3 · Vidas\u00A03/3"},
        Case{"Normal · 5×5 · ~1 min", "Normal · 5×5 · ~1\u00A0min"}, Case{"Pace 0", "Pace\u00A00"},
        Case{"", ""},
        Case{"Merit points in the score: items +67 · route +100",
             "Merit points in the score: items\u00A0+67 · route\u00A0+100"},
        Case{"Points du score : objets +67", "Points du score\u00A0: objets\u00A0+67"}})
    EXPECT_EQ(result_rules::keep_parts_whole(c.line), c.kept) << c.line;
}

// A language change while the result shows must not change what the status stands for.
TEST(ResultRankStatus, KeepsItsStateAcrossALanguageChange) {
  auto& ts = ui::translation_server();
  ts.clear();
  ui::PoTable fr, en;
  fr.entries = {{"COMP_SCORE_SENT", "Score envoyé et validé."},
                {"COMP_SCORE_SENDING", "Envoi du score…"}};
  en.entries = {{"COMP_SCORE_SENT", "Score sent and confirmed."},
                {"COMP_SCORE_SENDING", "Sending your score…"}};
  ts.add_table("fr_FR", fr);
  ts.add_table("en", en);
  ts.set_locale("fr_FR");

  ResultRankStatus status;
  EXPECT_TRUE(status.empty());
  EXPECT_FALSE(status.confirmed());
  // The text is matched against the current locale's translations to find its key.
  status.set("Envoi du score…");
  EXPECT_EQ(status.key(), "COMP_SCORE_SENDING");
  EXPECT_FALSE(status.confirmed());
  status.set("Score envoyé et validé.");
  EXPECT_TRUE(status.confirmed());
  // Nothing is set again after the switch, so the answers below must come from the stored key.
  ts.set_locale("en");
  EXPECT_TRUE(status.confirmed());
  EXPECT_EQ(status.text(), "Score sent and confirmed.");

  // A text that is no known status is kept as it came and confirms nothing.
  status.set("Servidor ocupado.");
  EXPECT_EQ(status.key(), "");
  EXPECT_FALSE(status.confirmed());
  EXPECT_EQ(status.text(), "Servidor ocupado.");
  status.clear();
  EXPECT_TRUE(status.empty());
  // No fixture cleans up here, and as the checks are all EXPECT, this line runs even after a
  // failed one.
  ts.clear();
}

}  // namespace
}  // namespace velmor
