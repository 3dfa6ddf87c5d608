/*
 * Builds DeliveryResultModel from hand-made facts and compares the texts, colours, sizes and
 * buttons it holds for the result card. Most tests take won_facts() or lost_facts(), change the
 * fields in question and call Model::make with the viewport, the short-wide flag, whether a
 * recording exists and whether the run is headless. The fixture swaps the tables of the shared
 * translation server before each test and clears them afterwards, so expected strings depend on
 * those tables. The last test plays real sessions instead and passes them through
 * DeliveryResultFacts::read first.
 */
#include <gtest/gtest.h>

#include "domain/fuel_presentation.h"
#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/ui/translation_server.h"
#include "presentation/result/game_ui_delivery_result_model.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

using namespace velmor::testing;
using Action = DeliveryResultAction;
using Model = DeliveryResultModel;

// Large enough to be neither compact nor two-column, so tests that are not about layout see the
// regular sizes.
constexpr ui::Vec2 REGULAR(1280, 800);

// The figures' lines bind labels to their numbers with no-break spaces; read them plainly.
std::string plain(std::string text) {
  // U+00A0 takes two bytes in UTF-8, hence the length 2. Each pass removes one occurrence, so the
  // search ends at npos.
  for (size_t at; (at = text.find("\u00A0")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

// A won classic attempt with every number distinct, so a swapped argument shows.
DeliveryResultFacts won_facts() {
  DeliveryResultFacts f;
  f.won = true;
  f.reason = "Entrega concluída!";
  f.stars = 4;
  // The tests address criteria by position: 0 delivery, 1 lives, 2 score, 3 items, 4 spare
  // resources. Four of the five are met, in step with stars = 4.
  f.criteria = {{"Entrega concluída", true, "Chegou ao destino"},
                {"Sem perder vidas", true, "3/3 vidas"},
                {"Pontuação ≥ 60%", true, "900/600 pts"},
                {"Todos os itens", false, "1/2 itens"},
                {"Sobra de recursos", true, "2 gal · 13s"}};
  f.official_score = 1336;
  // There is no "pace" key here; the merit test adds it where it wants that part. "timing" is
  // present from the start, yet it shows only once delivery_window is set.
  f.merit = {{"total", 1336}, {"items", 11},    {"safety", 22}, {"orders", 33},
             {"route", 44},   {"decision", 55}, {"timing", 66}};
  f.litres_left = 7;
  f.seconds_left = 13;
  f.items_found = 1;
  f.items_total = 2;
  f.lives = 3;
  f.orders_left = 1;
  return f;
}

DeliveryResultFacts lost_facts() {
  // Starting from the win keeps the other criteria as they were. Criterion 4 therefore still says
  // met, and the loss test relies on that to see the model turn it off.
  DeliveryResultFacts f = won_facts();
  f.won = false;
  f.reason = "Van destruída: suas vidas acabaram após a colisão com obstáculo.";
  f.stars = 0;
  f.criteria[0] = {"Entrega concluída", false, "Não chegou ao destino"};
  f.merit = Json::object();
  f.official_score = 420;
  return f;
}

// Translation tables of our own, so the filled texts are predictable.
class DeliveryResultModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is shared by the whole process, so whatever another test left in it goes before
    // this table is added.
    auto& ts = ui::translation_server();
    ts.clear();
    ui::PoTable en;
    // Only the texts that a test needs to see filled or translated are listed. Other keys come
    // back unchanged, which is why tests under "en" still expect captions such as "TENTAR
    // NOVAMENTE" or "RESULT_SHARE".
    en.entries = {{"RESULT_DELIVERY_STATS", "Items %d/%d · Lives %d/%d · Fuel %d L · IR %d"},
                  {"COMP_PERFORMANCE_FACTORS", "I %d · S %d · O %d · R %d · D %d"},
                  {"COMP_SCORE_PACE", "Pace %d"},
                  {"COMP_SCORE_WINDOW_BONUS", "Window %d"},
                  {"%d L · %d s", "%d L / %d s"},
                  {"Sobra de recursos", "Spare resources"},
                  {"Van destruída: suas vidas acabaram após a colisão com %s.",
                   "Van wrecked after hitting %s."},
                  {"obstáculo", "an obstacle"}};
    ts.add_table("en", en);
    ts.set_locale("en");
    // The memo is dropped after the tables change, here and in TearDown, so that texts remembered
    // from other tables cannot reach a test.
    Localization::clear_memo();
  }
  void TearDown() override {
    ui::translation_server().clear();
    Localization::clear_memo();
  }
};

// A win hides the stock sentence "Entrega concluída!" but shows a reason that says more, and an
// empty reason gives no line for either outcome. In the loss case the sentence matches the "%s"
// pattern with "obstáculo"; that word is translated by itself to "an obstacle" and then put into
// "Van wrecked after hitting %s."
TEST_F(DeliveryResultModelTest, ReasonLineFollowsTheWinRule) {
  struct Case {
    bool won;
    const char* reason;
    const char* shown;  // nullptr: no reason line
  };
  for (const Case& c : {
           Case{true, "Entrega concluída!", nullptr},
           Case{true, "", nullptr},
           Case{false, "", nullptr},
           Case{true, "Entrega concluída! Com folga.", "Entrega concluída! Com folga."},
           Case{false, "Van destruída: suas vidas acabaram após a colisão com obstáculo.",
                "Van wrecked after hitting an obstacle."},
       }) {
    DeliveryResultFacts f = c.won ? won_facts() : lost_facts();
    f.reason = c.reason;
    Model m = Model::make(f, REGULAR, false, true, false);
    if (!c.shown) {
      EXPECT_FALSE(m.reason) << c.reason;
      continue;
    }
    // This has to be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(m.reason) << c.reason;
    EXPECT_EQ(m.reason->text, c.shown);
    EXPECT_FALSE(m.reason->key);  // already translated and filled
  }
}

TEST_F(DeliveryResultModelTest, LossShowsHollowStarsOwnCriteriaAndNoMeritOrNextOrShare) {
  Model m = Model::make(lost_facts(), REGULAR, false, true, false);
  EXPECT_EQ(m.title.text, "Não chegou desta vez");
  EXPECT_EQ(m.title.color, Toy::TERRACOTTA_DARK);
  EXPECT_EQ(m.star_line.text, "☆☆☆☆☆");
  ASSERT_EQ(m.criteria.size(), 5u);
  EXPECT_FALSE(m.criteria[0].met);
  EXPECT_TRUE(m.criteria[1].met);  // no life lost, although the delivery failed
  EXPECT_EQ(m.criteria[1].mark.text, "★");
  EXPECT_EQ(m.criteria[1].label.text, "Sem perder vidas");
  EXPECT_TRUE(m.criteria[1].label.bold);
  EXPECT_EQ(m.criteria[0].mark.text, "☆");
  EXPECT_EQ(m.criteria[0].label.text, "Entrega concluída");
  EXPECT_EQ(m.criteria[0].label.color, Toy::INK_SOFT);
  EXPECT_FALSE(m.criteria[0].detail.bold);
  // Fuel and time left over are no star when the van never arrived.
  EXPECT_FALSE(m.criteria[4].met);
  EXPECT_EQ(m.criteria[4].mark.text, "☆");
  // The won facts carry the same fifth criterion, so the difference comes from the outcome and not
  // from the input.
  EXPECT_TRUE(Model::make(won_facts(), REGULAR, false, true, false).criteria[4].met);
  EXPECT_FALSE(m.merit);
  EXPECT_EQ(m.primary.caption, "TENTAR NOVAMENTE");
  EXPECT_EQ(m.primary.action, Action::RETRY);
  EXPECT_EQ(m.button_for(Action::NEXT), nullptr);
  EXPECT_EQ(m.button_for(Action::SHARE), nullptr);
  // A recording is available in this call, yet secondary holds the map button alone. The replay
  // button is reached through buttons() or button_for().
  ASSERT_EQ(m.secondary.size(), 1u);
  EXPECT_EQ(m.secondary[0].caption, "ESCOLHER MAPA");
}

// The switch happens at 100000: 99999 keeps the band's own size, reported as 0, while six digits
// or more get 32, or 25 on a compact card. Eight digits shrink no further than six.
TEST_F(DeliveryResultModelTest, SixDigitScoresTakeTheSmallerFont) {
  struct Case {
    int64_t score;
    bool compact;
    float font;  // 0: the band's own
  };
  for (const Case& c :
       {Case{1336, false, 0}, Case{99999, false, 0}, Case{99999, true, 0}, Case{100000, false, 32},
        Case{100000, true, 25}, Case{12345678, false, 32}}) {
    DeliveryResultFacts f = won_facts();
    f.official_score = c.score;
    // A height of 600 is enough to make the card compact even though the short-wide flag stays
    // false.
    Model m = Model::make(f, c.compact ? ui::Vec2(1280, 600) : REGULAR, false, false, false);
    EXPECT_EQ(m.score_value, std::to_string(c.score));
    EXPECT_EQ(m.score_font_size, c.font) << c.score << (c.compact ? " compact" : "");
  }
}

TEST_F(DeliveryResultModelTest, MeritLinePutsPaceBeforeTheWindowBonus) {
  struct Case {
    bool pace;
    int64_t pace_points;
    bool window;
    const char* line;
  };
  for (const Case& c : {
           Case{false, 0, false, "I 11 · S 22 · O 33 · R 44 · D 55"},
           Case{true, 0, false, "I 11 · S 22 · O 33 · R 44 · D 55 · Pace 0"},
           Case{false, 0, true, "I 11 · S 22 · O 33 · R 44 · D 55 · Window 66"},
           Case{true, 17, true, "I 11 · S 22 · O 33 · R 44 · D 55 · Pace 17 · Window 66"},
       }) {
    DeliveryResultFacts f = won_facts();
    // The presence of the key decides, not its value: with pace_points 0 the line still ends in
    // "Pace 0", and without the key the part is left out.
    if (c.pace) f.merit["pace"] = c.pace_points;
    f.delivery_window = c.window;
    Model m = Model::make(f, REGULAR, false, false, false);
    ASSERT_TRUE(m.merit);
    EXPECT_EQ(plain(m.merit->text), c.line);
    EXPECT_FALSE(m.merit->tooltip.empty()) << "what the points are";
  }
}

TEST_F(DeliveryResultModelTest, StatisticsAndSpareResourcesCarryTheirNumbersInOrder) {
  Model m = Model::make(won_facts(), REGULAR, false, false, false);
  // The arguments are positional: items found and total, lives left and total, litres, then orders
  // left. The 3/3 needs only lives = 3 from the facts.
  EXPECT_EQ(plain(m.statistics.text), "Items 1/2 · Lives 3/3 · Fuel 7 L · IR 1");
  // A wrapped line breaks between its parts only.
  EXPECT_NE(m.statistics.text.find("Fuel\u00A07\u00A0L · IR\u00A01"), std::string::npos);
  ASSERT_EQ(m.criteria.size(), 5u);
  // The session's gallons give way to litres and whole seconds.
  EXPECT_EQ(m.criteria[4].label.text, "Spare resources");
  EXPECT_EQ(m.criteria[4].detail.text, "7 L / 13 s");
  // A criterion that has no figures of its own to rebuild keeps the session's detail text as it
  // came.
  EXPECT_EQ(m.criteria[2].detail.text, "900/600 pts");
}

// The items criterion agrees with the map's item count in every language, Portuguese included,
// whose own session sentence always reads "itens".
TEST_F(DeliveryResultModelTest, ItemsDetailIsSingularForOneItemInEveryLanguage) {
  // The singular and plural forms under test live in the tables that load_tables() brings in, so
  // the fixture's small table is removed first.
  ui::translation_server().clear();
  ASSERT_EQ(Localization::load_tables(), 4);
  struct Case {
    const char* locale;
    const char* one;    // 1 of 1
    const char* three;  // 2 of 3
  };
  const Case cases[] = {{"pt_BR", "1/1 item", "2/3 itens"},
                        {"en", "1/1 item", "2/3 items"},
                        {"es_ES", "1/1 objeto", "2/3 objetos"},
                        {"fr_FR", "1/1 objet", "2/3 objets"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    Localization::apply(c.locale);
    DeliveryResultFacts f = won_facts();
    f.items_found = 1;
    f.items_total = 1;
    // The detail is fed in with the plural on purpose. The expected "1/1 item" can then only come
    // from the model rebuilding the text out of items_found and items_total.
    f.criteria[3] = {"Todos os itens", true, "1/1 itens"};
    EXPECT_EQ(Model::make(f, REGULAR, false, false, false).criteria[3].detail.text, c.one);
    f.items_found = 2;
    f.items_total = 3;
    f.criteria[3] = {"Todos os itens", false, "2/3 itens"};
    EXPECT_EQ(Model::make(f, REGULAR, false, false, false).criteria[3].detail.text, c.three);
  }
  // Leaves pt_BR applied instead of the last case's French, since TearDown itself applies no
  // locale.
  Localization::apply("pt_BR");
}

// Sharing needs a win and a run with a display, while replay needs only a recording. The final
// challenge renames the lead button after a win and changes nothing after a loss, where retrying
// becomes the lead button and so is not listed a second time.
TEST_F(DeliveryResultModelTest, ButtonsFollowTheOutcomeChallengeRecordingAndRun) {
  struct Case {
    bool won, final_map, recording, headless;
    std::vector<std::string> captions;  // screen order
  };
  for (const Case& c : {
           Case{true,
                false,
                true,
                false,
                {"PRÓXIMA ENTREGA", "TENTAR NOVAMENTE", "ESCOLHER MAPA", "RESULT_SHARE",
                 "REVER TENTATIVA"}},
           Case{true,
                true,
                false,
                false,
                {"VOLTAR AOS DESAFIOS", "TENTAR NOVAMENTE", "ESCOLHER MAPA", "RESULT_SHARE"}},
           Case{true,
                false,
                true,
                true,
                {"PRÓXIMA ENTREGA", "TENTAR NOVAMENTE", "ESCOLHER MAPA", "REVER TENTATIVA"}},
           Case{
               false, false, true, false, {"TENTAR NOVAMENTE", "ESCOLHER MAPA", "REVER TENTATIVA"}},
           Case{false, true, false, false, {"TENTAR NOVAMENTE", "ESCOLHER MAPA"}},
       }) {
    DeliveryResultFacts f = c.won ? won_facts() : lost_facts();
    f.final_challenge = c.final_map;
    Model m = Model::make(f, REGULAR, false, c.recording, c.headless);
    std::vector<std::string> captions;
    for (const Model::Button* b : m.buttons()) captions.push_back(b->caption);
    EXPECT_EQ(captions, c.captions) << c.won << c.final_map << c.recording << c.headless;
    if (c.won) {
      EXPECT_EQ(m.primary.action, Action::NEXT);  // both labels lead on
    }
  }
  Model m = Model::make(won_facts(), REGULAR, false, true, false);
  EXPECT_EQ(m.button_for(Action::SHARE)->name, "ShareDeliveryResult");
  EXPECT_EQ(m.button_for(Action::REPLAY)->name, "ReviewCollisionResult");
}

// The card is 28 narrower than the screen, up to 560 in one column and 720 in two: 389 gives 361,
// 700 gives 672, and 844 would give 816 but stops at 720. Either a low height (649) or a narrow
// width (389, although 844 tall) makes it compact.
TEST_F(DeliveryResultModelTest, LayoutClassAndSizesFollowTheScreen) {
  struct Case {
    ui::Vec2 viewport;
    // Passed to make() as given, not worked out from the viewport there; it brings the two columns
    // and the side-by-side secondary buttons.
    bool short_wide;
    bool compact, columns;
    float min_width, title, primary_font, primary_height;
  };
  for (const Case& c : {
           Case{{1280, 800}, false, false, false, 560, 34, 19, 54},
           Case{{1280, 649}, false, true, false, 560, 28, 16, 48},
           Case{{389, 844}, false, true, false, 361, 28, 16, 48},
           Case{{844, 390}, true, true, true, 720, 28, 16, 48},
           Case{{700, 480}, true, true, true, 672, 28, 16, 48},
       }) {
    Model m = Model::make(won_facts(), c.viewport, c.short_wide, true, false);
    EXPECT_EQ(m.compact, c.compact) << c.viewport.x << "x" << c.viewport.y;
    EXPECT_EQ(m.two_columns, c.columns);
    EXPECT_EQ(m.min_width, c.min_width);
    EXPECT_EQ(m.title.size, c.title);
    EXPECT_EQ(m.primary.font_size, c.primary_font);
    EXPECT_EQ(m.primary.min_height, c.primary_height);
    EXPECT_EQ(m.secondary_side_by_side, c.short_wide);
  }
  // A won short-wide card squeezes its side-by-side buttons; a lost one keeps its size.
  Model won = Model::make(won_facts(), {844, 390}, true, true, false);
  EXPECT_EQ(won.secondary[0].font_size, 13);
  EXPECT_EQ(won.secondary[0].side_margin, 8);
  Model lost = Model::make(lost_facts(), {844, 390}, true, true, false);
  EXPECT_EQ(lost.secondary[0].font_size, 15);
  EXPECT_EQ(lost.secondary[0].side_margin, 14);
}

// The facts as a real session leaves them.
TEST_F(DeliveryResultModelTest, FactsComeFromTheFinishedSession) {
  {
    VelmorSession s(strip_level(4));
    s.begin_planning();
    ASSERT_TRUE(order(s, {E, E, E}));
    drive_out(s);
    ASSERT_EQ(s.phase(), SessionPhase::WON);
    DeliveryResultFacts f = DeliveryResultFacts::read(true, "Entrega concluída!", s);
    EXPECT_TRUE(f.won);
    EXPECT_EQ(f.official_score, s.official_score());
    // The expected values are asked of the session itself, so this checks that read() copies
    // faithfully and stays valid if the star rules change.
    EXPECT_EQ(f.stars, VelmorSession::evaluate_stars(&s)["stars"].get<int>());
    EXPECT_EQ(f.criteria.size(), 5u);
    EXPECT_FALSE(f.merit.empty());
    EXPECT_EQ(f.litres_left, FuelUI::litres(s.fuel(), s.fuel_steps_used()));
    // One order of three moves crosses the strip of four cells, which leaves two orders.
    EXPECT_EQ(f.orders_left, 2);
    Model m = Model::make(f, REGULAR, false, false, false);
    EXPECT_FALSE(m.reason);
    EXPECT_EQ(m.title.text, "Entregue!");
    EXPECT_TRUE(m.merit);
  }
  {
    // OneShot: the item taken just before the wall ends the attempt and is told on the card.
    VelmorSession s(strip_level(4, {{"game_mode", "oneshot"},
                                    {"walls", Json::array({Json::array({0, 2})})},
                                    {"pickups", Json::array({pickup({0, 1}, "collectible")})}}));
    std::string reason;
    // The signal is where the reason text comes from, so the handler must be connected before the
    // attempt runs; the text is then handed to read(). The van takes the item at column 1 and
    // meets the wall at column 2, so the third move is never made.
    auto done = s.finished.connect([&](bool, const std::string& r) { reason = r; });
    s.begin_planning();
    ASSERT_TRUE(order(s, {E, E, E}));
    drive_out(s);
    ASSERT_EQ(s.phase(), SessionPhase::LOST);
    ASSERT_FALSE(s.pickup_before_impact().empty());
    Model m =
        Model::make(DeliveryResultFacts::read(false, reason, s), REGULAR, false, false, false);
    ASSERT_TRUE(m.pickup_note);
    EXPECT_EQ(m.pickup_note->text, s.pickup_before_impact());
    EXPECT_TRUE(m.pickup_note->bold);
    ASSERT_TRUE(m.reason);
    EXPECT_EQ(m.star_line.text, "☆☆☆☆☆");
    EXPECT_FALSE(m.merit);
  }
}

}  // namespace
}  // namespace velmor
