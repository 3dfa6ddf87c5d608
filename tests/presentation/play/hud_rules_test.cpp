// What the play HUD shows for a session: chips, metrics, lines, predictions, toasts and the IR
// button, read from real sessions on small maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/game_session.h"
#include "domain/session/session_test_maps.h"
#include "engine/ui/font.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

// Sets up states that play reaches only slowly.
struct SessionTestAccess {
  // These accessors return references, so `Set::lives(s) = 1` writes the session's own field. No
  // session rule runs on such a write, and values that play itself would not reach at that point
  // are possible.
  static double& seconds_left(VelmorSessionState& s) { return s._seconds_left; }
  static int& orders_left(VelmorSessionState& s) { return s._orders_left; }
  static int& lives(VelmorSessionState& s) { return s._lives; }
  static int64_t& score(VelmorSessionState& s) { return s._score; }
  static int64_t& fuel(VelmorSessionState& s) { return s._fuel; }
};

namespace {

using namespace velmor::testing;
using Set = SessionTestAccess;
namespace hud = play_hud;

// The expected texts below are Portuguese unless a test applies another locale, so the fixture
// fixes the language before the suite and after each test.
class HudRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Localization::load_tables();
    Localization::apply("pt_BR");
  }
  // The language is shared by the whole process. Resetting it here also covers a test that applied
  // another locale and then left early on a failed ASSERT.
  void TearDown() override { Localization::apply("pt_BR"); }
};

// A session on the map, planning, with the extra order allowed as in the game.
struct Planned : VelmorSession {
  // The base session is fully built before the body runs, so planning starts on a complete session
  // and the test can queue arrows at once.
  explicit Planned(const Json& level) : VelmorSession(level, true) { begin_planning(); }
};

// Only queues the arrows and starts nothing; a test that wants the car to move calls
// execute_order() afterwards. Forecast texts are read in this state, with arrows waiting and the
// car still.
void queue(VelmorSession& s, const std::vector<GridCell>& moves) {
  for (GridCell m : moves) s.enqueue(m);
}

// Only neighbouring equal arrows form a run. East three times and north twice gives one folded
// chip and two single ones, since a run of two stays unfolded. West, east, west has no run at all,
// and an empty queue gives no chips.
TEST_F(HudRules, ChipsFoldRunsOfThreeOrMore) {
  struct Case {
    std::vector<GridCell> queue;
    std::vector<std::string> chips;
  };
  const Case cases[] = {
      {{E, E, E, N, N}, {"→×3", "↑", "↑"}},
      {{W, E, W}, {"←", "→", "←"}},
      {{E, E, E, E}, {"→×4"}},
      {{S, S}, {"↓", "↓"}},
      {{N, N, N, W, W, W, W, W, W, W, W, W, W, W, W}, {"↑×3", "←×12"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(hud::queue_chips(c.queue), c.chips);
  EXPECT_EQ(hud::active_chip(E), "▶ →");
  // Anything that is not one of the three other unit moves reads as east.
  EXPECT_EQ(hud::arrow_symbol({0, 0}), "→");
}

TEST_F(HudRules, TimeCaptionRoundsUpAndTurnsRedAtAFifth) {
  struct Case {
    const char* mode;
    double seconds_left;
    const char* text;
    bool red;
  };
  // The map's clock is 36 s (23.4 s in time attack).
  const Case cases[] = {
      {"classic", 7.2, "08s", true},      {"classic", 7.3, "08s", false},
      {"classic", 36, "36s", false},      {"classic", 0.01, "01s", true},
      {"time_attack", 4.68, "05s", true}, {"time_attack", 5.0, "05s", false},
      {"classic", 0, "00s", true},
  };
  for (const Case& c : cases) {
    Planned s(strip_level(4, {{"seconds", 36}, {"game_mode", c.mode}}));
    // Written after planning has begun, so only the time left changes; the full clock that the
    // limit and the bar are measured against still comes from the map and its mode.
    Set::seconds_left(s) = c.seconds_left;
    hud::Metric m = hud::metric(s, "time", false);
    EXPECT_EQ(m.text, c.text) << c.seconds_left;
    EXPECT_EQ(m.warning, c.red) << c.seconds_left;
    EXPECT_EQ(m.color, Color::from_rgb24(c.red ? 0xFF736B : 0xD4F47A)) << c.seconds_left;
    EXPECT_EQ(m.bar_fill, c.red ? hud::TIME_BAR_LOW : hud::TIME_BAR) << c.seconds_left;
    // The bar's end is the full clock of the mode, not the time left: 36 × 0.65 = 23.4 in time
    // attack, 36 in classic.
    EXPECT_DOUBLE_EQ(m.bar_max, std::string(c.mode) == "time_attack" ? 36 * 0.65 : 36);
  }
  Planned economy(strip_level(4, {{"game_mode", "economy"}}));
  // Half a second would be red in a timed mode. Here it must change nothing, because economy shows
  // no countdown whatever the field holds.
  Set::seconds_left(economy) = 0.5;
  hud::Metric m = hud::metric(economy, "time", false);
  EXPECT_EQ(m.text, "∞");
  EXPECT_FALSE(m.warning);
  EXPECT_FALSE(m.bar_shown);
}

TEST_F(HudRules, OrdersFuelScoreAndLives) {
  Planned s(strip_level(4));
  // Two orders left of three give two filled dots and one hollow dot, and do not warn yet.
  Set::orders_left(s) = 2;
  EXPECT_EQ(hud::metric(s, "orders", false).text, "●●○");
  EXPECT_FALSE(hud::metric(s, "orders", false).warning);
  Set::orders_left(s) = 4;  // after an extra-order pickup
  // More orders left than the usual three lengthen the row, with no hollow dot. The compact form,
  // asked for by the last argument, writes the count instead.
  EXPECT_EQ(hud::metric(s, "orders", false).text, "●●●●");
  EXPECT_EQ(hud::metric(s, "orders", true).text, "×4");
  Set::orders_left(s) = 1;
  EXPECT_TRUE(hud::metric(s, "orders", true).warning);
  EXPECT_EQ(hud::metric(s, "orders", true).color, Color::from_rgb24(0xB99BFF));

  // OneShot grants a single order, so the row has one dot and no hollow ones.
  Planned oneshot(strip_level(4, {{"game_mode", "oneshot"}}));
  EXPECT_EQ(hud::metric(oneshot, "orders", false).text, "●");

  Set::lives(s) = 1;
  EXPECT_EQ(hud::metric(s, "lives", false).text, "1/3");
  EXPECT_TRUE(hud::metric(s, "lives", false).warning);
  // The two scores stand on either side of an edge: 251 gives no warning, and 250 already takes
  // the low colour.
  Set::score(s) = 251;
  EXPECT_EQ(hud::metric(s, "score", false).text, "251");
  EXPECT_FALSE(hud::metric(s, "score", false).warning);
  Set::score(s) = 250;
  EXPECT_EQ(hud::metric(s, "score", false).color, Color::from_rgb24(0xFF8A7A));

  // 10 steps of fuel are three gallons, twelve litres: the bar starts full.
  Planned steps(strip_level(4, {{"fuel_unit", "steps"}, {"initial_fuel", 10}}));
  hud::Metric fuel = hud::metric(steps, "fuel", false);
  EXPECT_EQ(fuel.text, "12 L");
  // The bar is measured against this session's own starting fuel, so a small tank of 12 L still
  // starts full.
  EXPECT_DOUBLE_EQ(fuel.bar_value, fuel.bar_max);
  EXPECT_FALSE(fuel.warning);
  // The field counts gallons, not steps or litres: 1 is shown as 4 L, and one gallon left of three
  // is low enough to warn.
  Set::fuel(steps) = 1;
  EXPECT_TRUE(hud::metric(steps, "fuel", false).warning);
  EXPECT_EQ(hud::metric(steps, "fuel", false).text, "4 L");
}

// The title is the map's name, or "Entrega" when it has none, followed by the mode or the current
// leg if there is one to tell. The leg moves on when a stop is reached, so each order is driven
// out before the title is read again.
TEST_F(HudRules, TitleNamesTheLeg) {
  EXPECT_EQ(hud::title(Planned(strip_level(4, {{"name", "Rua Alta"}}))), "Rua Alta");
  EXPECT_EQ(hud::title(Planned(strip_level(4))), "Entrega");
  EXPECT_EQ(hud::title(Planned(strip_level(4, {{"name", "Rua Alta"}, {"game_mode", "oneshot"}}))),
            "Rua Alta · OneShot");
  // The start is A, the single stop B and the destination C. Two steps east end on the stop at
  // column 2, which turns the leg from A → B into B → C.
  Planned legs(strip_level(5, {{"name", "Praça"}, {"checkpoints", Json::parse("[[0, 2]]")}}));
  EXPECT_EQ(hud::title(legs), "Praça · A → B");
  ASSERT_TRUE(order(legs, {E, E}));
  drive_out(legs);
  EXPECT_EQ(hud::title(legs), "Praça · B → C");

  // Two stops: the legs name the badges A, B, C and D, and so does the feedback.
  Planned two(strip_level(7, {{"name", "Anel"}, {"checkpoints", Json::parse("[[0, 2], [0, 4]]")}}));
  EXPECT_EQ(hud::title(two), "Anel · A → B");
  ASSERT_TRUE(order(two, {E, E}));
  drive_out(two);
  EXPECT_EQ(hud::title(two), "Anel · B → C");
  // From B at column 2, C at column 4 is two steps away, so the third arrow is the one the
  // sentence says will be dropped.
  queue(two, {E, E, E});
  EXPECT_EQ(hud::feedback_line(two, Json::object(), false, false).text,
            "C encerra o IR. Uma seta será descartada.");
  // The three arrows queued for the forecast are cleared so that the next order holds just the two
  // that reach C.
  two.clear_queue();
  ASSERT_TRUE(order(two, {E, E}));
  drive_out(two);
  EXPECT_EQ(hud::title(two), "Anel · C → D");
  EXPECT_EQ(hud::feedback_line(two, Json::object(), false, false).text,
            "Ponto C alcançado. A próxima etapa vai de C a D. Prepare a nova ordem.");
}

TEST_F(HudRules, ANarrowTitleCutsTheNameAndKeepsTheLeg) {
  ui::FontRef font = VelmorUI::font_bold();
  const hud::TitleParts parts{"Última Entrega", " · A → B"};
  // The limits are taken from the measured title instead of fixed pixels, so the cases keep their
  // meaning if the font's widths change.
  const float whole = font->string_width("Última Entrega · A → B", 15);
  EXPECT_EQ(hud::fitted_title(*font, 15, whole + 1, parts), "Última Entrega · A → B");
  const std::string cut = hud::fitted_title(*font, 15, whole - 30, parts);
  EXPECT_NE(cut.find("…"), std::string::npos) << cut;
  EXPECT_NE(cut.find(" · A → B"), std::string::npos) << cut;
  EXPECT_LE(font->string_width(cut, 15), whole - 30);
  // With no room for any of the name, the leg stands alone and loses its leading separator. It is
  // kept whole even if it is wider than the limit.
  EXPECT_EQ(hud::fitted_title(*font, 15, 10, parts), "A → B");
  // Without a leg to fall back on, the ellipsis is all that is left.
  EXPECT_EQ(hud::fitted_title(*font, 15, 10, {"Rua Longa", ""}), "…");
}

TEST_F(HudRules, QueueLineAndStatusLine) {
  Planned s(strip_level(8, {{"checkpoints", Json::parse("[[0, 2]]")}}));
  EXPECT_EQ(hud::queue_line(s).text, "0 mov");
  EXPECT_EQ(hud::queue_line(s).tooltip, "");
  // Five queued, the order stops at B after two: two litres of the forty.
  queue(s, {E, E, E, E, E});
  hud::Line line = hud::queue_line(s);
  EXPECT_EQ(line.text, "2 mov · −2 L · sobram 38 L");
  EXPECT_EQ(line.tooltip, "Ordem planejada · movimentos: 2 · sobram 38 L no tanque");
  EXPECT_EQ(line.color, hud::QUEUE_LINE);
  // Once the order runs, the line stops counting moves and litres and only says that the car is
  // moving.
  ASSERT_TRUE(s.execute_order());
  EXPECT_EQ(hud::queue_line(s).text, "Em movimento");

  // The count takes its language's plural form: "1 move", "2 moves".
  struct Plural {
    const char* locale;
    std::vector<GridCell> moves;
    const char* text;
  };
  for (const Plural& p : {Plural{"en", {E}, "1 move · −1 L · 39 L left"},
                          Plural{"en", {E, E}, "2 moves · −2 L · 38 L left"},
                          Plural{"pt_BR", {E}, "1 mov · −1 L · sobram 39 L"},
                          Plural{"fr_FR", {E}, "1 dépl. · −1 L · reste 39 L"}}) {
    // The text is put together in the language in force when the line is read, so the locale is
    // applied first.
    Localization::apply(p.locale);
    Planned one(strip_level(8));
    queue(one, p.moves);
    EXPECT_EQ(hud::queue_line(one).text, p.text) << p.locale;
  }
  // TearDown would come too late here, because the rest of this test expects Portuguese again.
  Localization::apply("pt_BR");
  // On an upright phone the line wraps between its pieces, never inside one.
  EXPECT_EQ(hud::pieces_held_whole("2 mov · −2 L · sobram 38 L"),
            "2\u00A0mov · −2\u00A0L · sobram\u00A038\u00A0L");
  // The pieces are what stands between the "·" separators. This text has none, so it is one piece
  // and its space becomes a no-break space.
  EXPECT_EQ(hud::pieces_held_whole("Em movimento"), "Em\u00A0movimento");
  EXPECT_EQ(hud::pieces_held_whole(""), "");

  Planned shield(strip_level(
      6, {{"pickups", Json::array({pickup({0, 1}, "shield"), pickup({0, 2}, "collectible"),
                                   pickup({0, 3}, "move_limit", 4)})}}));
  // Shield and arrow limit are left out until they apply; driving over all three pickups brings
  // them in.
  EXPECT_EQ(hud::status_line(shield, Json::object()), "Itens 0/1");
  ASSERT_TRUE(order(shield, {E, E, E}));
  drive_out(shield);
  EXPECT_EQ(hud::status_line(shield, Json::object()),
            "Itens 1/1  ·  Escudo ×1  ·  Limite: 4 setas");
}

// Seconds are rounded up, so 2.04 reads as 3. A later window or an empty status gives an empty
// caption, and the status line then starts with its next part.
TEST_F(HudRules, DeliveryWindowCaptions) {
  struct Case {
    Json status;
    const char* caption;
  };
  const Case cases[] = {
      {{{"state", "open"}, {"remaining_seconds", 2.04}}, "B aberto · fecha em 3s"},
      {{{"state", "closed"}, {"remaining_seconds", 6.0}}, "B fechado · abre em 6s"},
      {{{"state", "delivered"}}, "B confirmou a entrega"},
      {{{"state", "missed"}}, "B fechou"},
      {{{"state", "later"}}, ""},
      {Json::object(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hud::delivery_window_caption(c.status), c.caption);
  Planned s(window_level());
  EXPECT_EQ(hud::status_line(s, s.delivery_window_status()),
            "B fechado · abre em 6s  ·  Itens 0/0");
}

TEST_F(HudRules, FeedbackForeseesTheNextOrder) {
  struct Case {
    const char* name;
    Json level;
    // Ticks that pass while still planning, before any arrow is queued.
    int wait_ticks;
    std::vector<GridCell> queue;
    std::string text;
    bool warning;
  };
  // B stands two steps from the start and ends the order there: six arrows leave four over, and
  // three leave one, which has its own singular sentence.
  const Json b_at_2 = strip_level(8, {{"checkpoints", Json::parse("[[0, 2]]")}});
  const Case cases[] = {
      {"four arrows past B",
       b_at_2,
       0,
       {E, E, E, E, E, E},
       "B encerra o IR. 4 setas serão descartadas.",
       true},
      {"one arrow past B", b_at_2, 0, {E, E, E}, "B encerra o IR. Uma seta será descartada.", true},
      {"an empty queue before B",
       b_at_2,
       0,
       {},
       "B encerra o IR. Planeje a próxima ordem ao chegar.",
       false},
      // B is three steps away; its windows are ticks 50-75 and 100-150.
      {"arriving before the first window",
       window_level(),
       0,
       {E, E, E},
       "Saindo agora: previsão de esperar em B.",
       false},
      {"arriving in the first window",
       window_level(),
       40,
       {E, E, E},
       "Saindo agora: previsão de chegar com B aberto.",
       false},
      {"arriving after the last window",
       window_level(),
       140,
       {E, E, E},
       "Saindo agora: previsão de perder a última janela.",
       true},
      {"OneShot plans past B",
       strip_level(8, {{"checkpoints", Json::parse("[[0, 2]]")}, {"game_mode", "oneshot"}}),
       0,
       {},
       "Planeje até o destino: B não encerra a ordem.",
       false},
  };
  for (const Case& c : cases) {
    Planned s(c.level);
    // The forecast counts from the current tick, so the wait comes before the line is read. Three
    // steps take 12 ticks at four a step: 0 + 12 falls before 50, 40 + 12 = 52 lies within 50-75,
    // and 140 + 12 = 152 is past 150.
    s.advance_sim(c.wait_ticks);
    queue(s, c.queue);
    hud::Line line = hud::feedback_line(s, s.delivery_window_status(), false, false);
    EXPECT_EQ(line.text, c.text) << c.name;
    EXPECT_EQ(line.warning, c.warning) << c.name;
    EXPECT_EQ(line.color, c.warning ? hud::FEEDBACK_WARNING : VelmorUI::SUN) << c.name;
  }
}

TEST_F(HudRules, FeedbackWhileWaitingAndPenaltySentences) {
  Planned b(window_level());
  // Leaving at once, the car reaches B before its first window opens and has to wait there.
  ASSERT_TRUE(order(b, {E, E, E}));
  drive_out(b);
  ASSERT_TRUE(b.awaiting_delivery());
  EXPECT_EQ(hud::feedback_line(b, b.delivery_window_status(), false, false).text,
            "Aguarde em B. Dá para preparar o próximo IR.");
  // Here the timed window belongs to the destination, so the sentence speaks of waiting only and
  // not of a next order.
  Planned goal(window_level(true));
  ASSERT_TRUE(order(goal, {E, E, E, E, E}));
  drive_out(goal);
  ASSERT_TRUE(goal.awaiting_delivery());
  EXPECT_EQ(hud::feedback_line(goal, goal.delivery_window_status(), false, false).text,
            "Chegou antes da abertura. Aguarde no destino.");

  // A penalty sentence (its minus sign) is a warning; a plain one is not.
  Planned late(strip_level(4, {{"pickups", Json::array({pickup({0, 1}, "time_penalty", 3)})}}));
  ASSERT_TRUE(order(late, {E}));
  drive_out(late);
  EXPECT_TRUE(hud::feedback_line(late, Json::object(), false, false).warning);
  EXPECT_FALSE(hud::feedback_line(Planned(strip_level(4)), Json::object(), false, false).warning);
}

TEST_F(HudRules, PickupThenCollisionGivesOneLongToast) {
  // The can at (0, 1), the barricade one step (four ticks) later.
  Planned s(strip_level(
      6, {{"pickups", Json::array({pickup({0, 1}, "fuel", 1), pickup({0, 2}, "barricade")})}}));
  ASSERT_TRUE(order(s, {E, E}));
  drive_out(s);
  s.advance_sim(1);
  hud::Toast toast = hud::event_toast(s);
  EXPECT_EQ(toast.color, hud::TOAST_COLLISION);
  // Two lines need longer reading, so the toast outlasts both a crash alone and a pickup alone.
  EXPECT_DOUBLE_EQ(toast.hold_seconds, 2.45);
  // The crash is the last event by now, so the pickup's sentence has to come from its own record.
  EXPECT_EQ(toast.pickup_line, Localization::message(s.pickup_before_impact()));
  // Guards the comparison above, which two empty texts would pass as well.
  EXPECT_FALSE(toast.pickup_line.empty());
  EXPECT_EQ(toast.event_line, Localization::message(s.last_event_message()));

  // A crash alone holds 1.65 s; a good pickup alone 1.35 s in green.
  Planned crash(strip_level(6));
  ASSERT_TRUE(order(crash, {N}));
  drive_out(crash);
  EXPECT_EQ(hud::event_toast(crash).color, hud::TOAST_COLLISION);
  EXPECT_DOUBLE_EQ(hud::event_toast(crash).hold_seconds, 1.65);
  Planned can(strip_level(6, {{"pickups", Json::array({pickup({0, 1}, "fuel", 1)})}}));
  ASSERT_TRUE(order(can, {E}));
  drive_out(can);
  EXPECT_EQ(hud::event_toast(can).color, hud::TOAST_GOOD);
  EXPECT_DOUBLE_EQ(hud::event_toast(can).hold_seconds, 1.35);
  // A lone pickup is itself the event; the extra line is filled only when a collision follows it.
  EXPECT_TRUE(hud::event_toast(can).pickup_line.empty());
}

TEST_F(HudRules, ShieldBlockToastsInBlueAndTrapsInAmber) {
  // The shield lies before the barricade, so the car already holds it on impact and the last event
  // is a block instead of a collision.
  Planned s(strip_level(
      6, {{"pickups", Json::array({pickup({0, 1}, "shield"), pickup({0, 3}, "barricade")})}}));
  ASSERT_TRUE(order(s, {E, E, E}));
  drive_out(s);
  ASSERT_EQ(s.last_event_type(), "shield_block");
  EXPECT_EQ(hud::event_toast(s).color, hud::TOAST_SHIELD);

  Planned trap(strip_level(6, {{"pickups", Json::array({pickup({0, 1}, "trap")})}}));
  ASSERT_TRUE(order(trap, {E}));
  drive_out(trap);
  EXPECT_EQ(hud::event_toast(trap).color, hud::TOAST_HAZARD);
}

TEST_F(HudRules, WebPortraitFeedbackShowsTheEventCompactly) {
  Planned crash(strip_level(6));
  ASSERT_TRUE(order(crash, {N}));
  drive_out(crash);
  ASSERT_EQ(crash.last_event_type(), "collision");
  // The last two arguments say whether this is the web portrait HUD and whether the event is
  // fresh. The short text drops detail, so the tooltip carries the whole sentence.
  hud::Line fresh = hud::feedback_line(crash, Json::object(), true, true);
  EXPECT_EQ(fresh.text, "Colisão! 2/3 vidas");
  EXPECT_EQ(fresh.tooltip, Localization::message(crash.last_event_message()));
  EXPECT_TRUE(fresh.warning);
  // Still the event while the session's feedback says it, fresh or not.
  EXPECT_EQ(hud::feedback_line(crash, Json::object(), true, false).text, "Colisão! 2/3 vidas");
  // Outside the web portrait HUD the sentence shows whole.
  EXPECT_EQ(hud::feedback_line(crash, Json::object(), false, true).text,
            Localization::message(crash.feedback()));

  Planned can(strip_level(6, {{"pickups", Json::array({pickup({0, 1}, "fuel", 2)})}}));
  ASSERT_TRUE(order(can, {E}));
  drive_out(can);
  // The can holds two gallons at four litres each, hence 8 L.
  EXPECT_EQ(hud::web_compact_event(can), "+8 L de combustível");
  EXPECT_FALSE(hud::feedback_line(can, Json::object(), true, true).warning);

  // The same finished crash is read again in another language: the short text is built at each
  // call and not stored with the event.
  Localization::apply("en");
  EXPECT_EQ(hud::web_compact_event(crash), "Crash! 2/3 lives");
}

TEST_F(HudRules, GoButtonCaptions) {
  Planned s(window_level());
  hud::GoButton empty = hud::go_button(s, false);
  EXPECT_EQ(empty.caption, "IR  ▶");
  EXPECT_TRUE(empty.disabled);
  queue(s, {E, E, E});
  EXPECT_FALSE(hud::go_button(s, false).disabled);
  ASSERT_TRUE(s.execute_order());
  EXPECT_EQ(hud::go_button(s, false).caption, "EM MOVIMENTO");
  hud::GoButton portrait = hud::go_button(s, true);
  EXPECT_EQ(portrait.caption, "▶");
  // The portrait button has room for a symbol only, so the words go to its accessible name.
  EXPECT_EQ(portrait.accessible_name, "EM MOVIMENTO");
  EXPECT_TRUE(portrait.disabled);
  drive_out(s);
  ASSERT_TRUE(s.awaiting_delivery());
  EXPECT_EQ(hud::go_button(s, false).caption, "AGUARDE B");
  EXPECT_EQ(hud::go_button(s, true).caption, "B …");

  Planned spent(strip_level(6));
  // With an arrow queued, it is the missing order and not an empty queue that disables the button.
  queue(spent, {E});
  Set::orders_left(spent) = 0;
  EXPECT_EQ(hud::go_button(spent, false).caption, "SEM IR");
  EXPECT_EQ(hud::go_button(spent, true).caption, "0 IR");
  EXPECT_TRUE(hud::go_button(spent, true).disabled);
}

// A line keeps its whole sentence: it shrinks a point at a time to keep to its lines, and wraps
// at the least size when even that is too wide.
TEST_F(HudRules, LinesShrinkThenWrapRatherThanCut) {
  ui::FontRef font = VelmorUI::font_bold();
  // Every limit below is a measured width, so without a usable font the cases would mean nothing.
  ASSERT_TRUE(font && font->valid());
  const std::string text = "Ponto B alcançado. A próxima etapa vai de B a C. Prepare a nova ordem.";
  const float at14 = font->string_width(text, 14);
  const float at13 = font->string_width(text, 13);
  const float at12 = font->string_width(text, 12);
  struct Case {
    const char* what;
    float width;
    int lines;
    hud::LineFit fit;
  };
  // Each width lies just beside a measured one, so a single point of size decides the case. At 0.6
  // of the full width, two lines offer 1.2 widths, and the text stays at 14 and wraps. A width of
  // zero means nothing is laid out yet, so the size is left alone instead of dropping to the
  // least.
  const Case cases[] = {
      {"room for the full size", at14 + 1, 1, {14, false}},
      {"just short of it", at14 - 1, 1, {13, false}},
      {"room only at the least size", at13 - 1, 1, {12, false}},
      {"too narrow even then", at12 - 1, 1, {12, true}},
      {"two lines at the full size", at14 * 0.6f, 2, {14, true}},
      {"no width yet", 0, 1, {14, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 14 is the size to start from and 12 the least allowed; the last argument is how many lines
    // the text may take.
    hud::LineFit fit = hud::fit_line(*font, text, c.width, 14, 12, c.lines);
    EXPECT_FLOAT_EQ(fit.size, c.fit.size);
    EXPECT_EQ(fit.wraps, c.fit.wraps);
  }
}

}  // namespace
}  // namespace velmor
