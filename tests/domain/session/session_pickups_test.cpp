// Pickups, hazards, traps and score items taken on arrival.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "session_test_maps.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// A strip of 10 cells with the given pickups; the van drives `steps` arrows east in one order.
struct Drive {
  // Order matters here: the session refers to a pickup by its index in this array, as in
  // collected().
  Json pickups;
  // Must be large enough to reach the last pickup under test. Steps beyond it show what the
  // session keeps once a later arrival has replaced the pickup's sentence.
  int steps = 1;
  // Top-level level keys such as fuel_value, lives or initial_fuel, which run_case writes over the
  // strip's own.
  Json extra = Json::object();
};

// The feedback is what stands when the queue has run dry, while event_type is the last event
// recorded. They can belong to different arrivals: a hole at cell 1 with three arrows ends on the
// driving sentence but still reports a hazard.
struct PickupCase {
  const char* name;
  Drive drive;
  std::string feedback;
  std::string event_type;
  // May be left empty with {}, so it has to be tested before the call; calling an empty
  // std::function throws.
  std::function<void(const VelmorSession&)> check;
};

// The sentence of an arrival with nothing of its own to report. run_case also reads it as a mark:
// a case expecting it gets no comparison of the event message, so such a case must check that
// message itself.
const std::string DRIVE = "Boa condução. Colete itens e gerencie os galões.";

// Builds a fresh session per case, drives all the arrows as one order and checks the state after
// the last arrival. Nothing carries over, so cases can be reordered or added freely.
void run_case(const PickupCase& c) {
  Json level = strip_level(10, {{"pickups", c.drive.pickups}});
  // Replaces whole values key by key, without a deep merge. A null is stored as null and does not
  // remove the key.
  for (auto it = c.drive.extra.begin(); it != c.drive.extra.end(); ++it) {
    level[it.key()] = it.value();
  }
  VelmorSession s(level);
  s.begin_planning();
  // The whole queue is filled before the launch because some pickups act on the arrows still
  // waiting, such as the hole.
  for (int i = 0; i < c.drive.steps; ++i) s.enqueue(E);
  // A failed ASSERT returns from this helper and not from the calling test, so the remaining cases
  // still run.
  ASSERT_TRUE(s.execute_order()) << c.name;
  drive_out(s);
  EXPECT_EQ(s.feedback(), c.feedback) << c.name;
  EXPECT_EQ(s.last_event_type(), c.event_type) << c.name;
  // When the van drove on after the pickup, the arrival sentence replaced the pickup's.
  if (c.feedback != DRIVE) {
    EXPECT_EQ(s.last_event_message(), c.feedback) << c.name;
  }
  if (c.check) c.check(s);
}

// Expected numbers start from the strip's 10 gallons, 60 seconds, 3 lives and a score target of
// 1000. A +3 can gives 13 gallons, and a lone collectible pays the full 1000, so a 120 point
// penalty leaves 880.
TEST(SessionPickups, EveryKind) {
  // One step takes 4 ticks of 0.12 s, which is the 0.48 in the clock cases: 60 + 4 - 0.48 is
  // 63.52. A bonus taken on the last arrival still reads its full 5 s, while the 20 s bonus has
  // lost one further step.
  const PickupCase cases[] = {
      {"fuel can",
       {Json::array({pickup({0, 1}, "fuel", 3)})},
       "Bombona coletada · +3 galão(ões), mais 4 movimentos cada.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.fuel(), 13); }},
      {"fuel can without value takes the map's value",
       {Json::array({pickup({0, 1}, "fuel", 0)}), 1, {{"fuel_value", 2}}},
       "Bombona coletada · +2 galão(ões), mais 4 movimentos cada.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.fuel(), 12); }},
      {"fuel can on a map without a value",
       {Json::array({pickup({0, 1}, "fuel")})},
       "Bombona coletada · +1 galão(ões), mais 4 movimentos cada.",
       "pickup",
       {}},
      {"clock",
       {Json::array({pickup({0, 1}, "clock")})},
       "Relógio coletado · reforço: +4 segundos.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_NEAR(s.seconds_left(), 64.0 - 0.48, 1e-9); }},
      {"shield",
       {Json::array({pickup({0, 1}, "shield"), pickup({0, 2}, "shield")}), 2},
       "Escudo coletado · reforço adquirido: bloqueia uma colisão.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.shield_charges(), 2); }},
      {"multiplier",
       {Json::array({pickup({0, 1}, "multiplier", 5)})},
       "Bônus ativo · dobra os pontos do próximo item por 5 s.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_NEAR(s.multiplier_seconds(), 5.0, 1e-9); }},
      {"a shorter multiplier keeps the longer bonus",
       {Json::array({pickup({0, 1}, "multiplier", 20), pickup({0, 2}, "multiplier")}), 2},
       "Bônus ativo · dobra os pontos do próximo item por 8 s.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_NEAR(s.multiplier_seconds(), 20.0 - 0.48, 1e-9); }},
      {"obstacle pass",
       {Json::array({pickup({0, 1}, "obstacle_pass")})},
       "Passe coletado · reforço adquirido: atravesse um obstáculo.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.obstacle_pass_charges(), 1); }},
      {"score penalty",
       {Json::array({pickup({0, 1}, "collectible"), pickup({0, 2}, "score_penalty")}), 2},
       "Item negativo coletado · penalidade: −120 pontos.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.score(), 880); }},
      {"score penalty on an empty score",
       {Json::array({pickup({0, 1}, "score_penalty", 300)})},
       "Item negativo coletado · penalidade: −300 pontos.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.score(), 0); }},
      {"hole drops the next arrow",
       {Json::array({pickup({0, 1}, "hole")}), 3},
       DRIVE,
       "hazard",
       [](const VelmorSession& s) {
         // The first arrow reaches the hole at 1, the second is dropped and the third drives from
         // 1 to 2.
         EXPECT_EQ(s.position(), (GridCell{0, 2}));
         // The plain arrival at 2 replaced the feedback but recorded no event, so the hole's
         // message survives.
         EXPECT_EQ(s.last_event_message(), "Buraco: a próxima seta foi perdida.");
       }},
      {"hole with an empty queue",
       {Json::array({pickup({0, 1}, "hole")})},
       "Buraco: não havia próxima seta na fila.",
       "hazard",
       [](const VelmorSession& s) { EXPECT_EQ(s.phase(), SessionPhase::PLANNING); }},
      {"barricade",
       {Json::array({pickup({0, 1}, "collectible"), pickup({0, 2}, "barricade")}), 2},
       "Barricada: você perdeu uma vida, mas continuou.",
       "hazard",
       [](const VelmorSession& s) {
         EXPECT_EQ(s.lives(), 2);
         // A barricade counts as a collision even though the van stays on its cell and the order
         // goes on.
         EXPECT_EQ(s.collision_count(), 1);
         EXPECT_EQ(s.collision_cell(), (GridCell{0, 2}));
         // The kind is the Portuguese word used in the sentences, not the pickup kind "barricade"
         // from the level.
         EXPECT_EQ(s.collision_kind(), "barricada");
         EXPECT_EQ(s.score(), 1000);  // no points lost
       }},
      {"barricade drives on",
       {Json::array({pickup({0, 1}, "barricade")}), 3},
       DRIVE,
       "hazard",
       [](const VelmorSession& s) {
         // Unlike the hole, the barricade leaves the queue alone: all three arrows are driven.
         EXPECT_EQ(s.position(), (GridCell{0, 3}));
         EXPECT_EQ(s.last_event_message(), "Barricada: você perdeu uma vida, mas continuou.");
       }},
      {"barricade on the last life",
       {Json::array({pickup({0, 1}, "barricade")}), 3, {{"lives", 1}}},
       "A van ficou sem vidas na barricada.",
       "hazard",
       [](const VelmorSession& s) {
         EXPECT_EQ(s.phase(), SessionPhase::LOST);
         // The single life is gone at cell 1, so the two arrows left in the queue are not driven.
         EXPECT_EQ(s.position(), (GridCell{0, 1}));
       }},
      {"barricade against a shield",
       {Json::array({pickup({0, 1}, "shield"), pickup({0, 2}, "barricade")}), 2},
       "O escudo absorveu o impacto (barricada).",
       "shield_block",
       [](const VelmorSession& s) {
         // The shield taken at cell 1 absorbs the hit at cell 2, so neither a life nor the
         // collision count changes.
         EXPECT_EQ(s.lives(), 3);
         EXPECT_EQ(s.collision_count(), 0);
         EXPECT_EQ(s.shield_block_cell(), (GridCell{0, 2}));
         // Taking the shield is event 1 and the block is event 2; the barricade adds no hazard
         // event on top.
         EXPECT_EQ(s.event_sequence(), 2);  // the shield's event only
         // The blocked barricade is marked as taken too, next to the shield itself.
         EXPECT_EQ(s.collected().size(), 2u);
       }},
      {"oil slides back before the next arrow",
       {Json::array({pickup({0, 2}, "oil")}), 3},
       DRIVE,
       "hazard",
       [](const VelmorSession& s) {
         EXPECT_EQ(s.position(), (GridCell{0, 2}));  // 1, 2, slide to 1, then 2 again
         // The slide is recorded like a driven move: 0, 1, 2, 1, 2 makes five entries with the
         // start cell.
         EXPECT_EQ(s.history().size(), 5u);
         // The slide uses fuel as well. Three arrows and one slide are four steps, exactly one
         // gallon, so the step count is back at 0 and 10 gallons become 9.
         EXPECT_EQ(s.fuel_steps_used(), 0);
         EXPECT_EQ(s.fuel(), 9);
       }},
      {"oil at the end of the queue",
       {Json::array({pickup({0, 1}, "oil")})},
       DRIVE,
       "hazard",
       [](const VelmorSession& s) {
         // With no arrow left the slide still happens before the order ends, taking the van from 1
         // back to its start.
         EXPECT_EQ(s.position(), (GridCell{0, 0}));
         // The slide turns the heading to the direction of the backward move.
         EXPECT_EQ(s.heading(), W);
         EXPECT_EQ(s.last_event_message(), "Óleo: a van derrapou e voltou uma casa.");
       }},
      {"fuel leak",
       {Json::array({pickup({0, 1}, "fuel_drain", 4)})},
       "Vazamento no depósito · você perdeu 4 galão(ões).",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.fuel(), 6); }},
      {"time penalty",
       {Json::array({pickup({0, 1}, "time_penalty")})},
       "Atraso coletado · penalidade: −4 segundos.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_NEAR(s.seconds_left(), 56.0 - 0.48, 1e-9); }},
      {"move limit",
       {Json::array({pickup({0, 1}, "move_limit")})},
       "Limite coletado · próxima ordem: 3 setas.",
       "pickup",
       [](const VelmorSession& s) { EXPECT_EQ(s.next_order_limit(), 3); }},
      {"unknown kind",
       {Json::array({pickup({0, 1}, "confete")})},
       DRIVE,
       "pickup",
       [](const VelmorSession& s) {
         // A kind the session does not know is still taken and recorded as a pickup event under
         // its raw name.
         EXPECT_EQ(s.last_event_kind(), "confete");
         // Having no sentence of its own, the event carries the driving one. This is checked here
         // because run_case skips the message when that sentence is expected.
         EXPECT_EQ(s.last_event_message(), DRIVE);
       }},
  };
  for (const PickupCase& c : cases) run_case(c);
}

// The sentence is UTF-8, so the three-byte minus sign is searched as a string. The hyphen can be
// searched as a single char, since an ASCII byte cannot occur inside a multi-byte sequence.
TEST(SessionPickups, PenaltySentencesUseTheMinusSign) {
  // Three cells keep the van short of the far end, so no delivery sentence replaces the penalty.
  VelmorSession s(strip_level(3, {{"pickups", Json::array({pickup({0, 1}, "time_penalty", 2)})}}));
  s.begin_planning();
  order(s, {E});
  drive_out(s);
  EXPECT_NE(s.feedback().find("\xE2\x88\x92"), std::string::npos);  // U+2212
  EXPECT_EQ(s.feedback().find('-'), std::string::npos);
}

// Score items split the target into whole points, and the earliest ones take the remainder. For 7
// items, 1000 is 7 * 142 + 6, so six awards are 143 and the last is 142; the sum is exactly the
// target.
TEST(SessionPickups, ScoreItemsShareTheTarget) {
  struct Case {
    int items;
    int64_t target;
    std::vector<int64_t> awards;
  };
  const Case cases[] = {
      {3, 1000, {334, 333, 333}},
      {7, 1000, {143, 143, 143, 143, 143, 143, 142}},
      {2, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    Json pickups = Json::array();
    for (int i = 0; i < c.items; ++i)
      pickups.push_back(pickup({0, i + 1}, i % 2 ? "coins" : "collectible"));
    // Despite its key, initial_score is the target to be shared out; the session's own score
    // starts at 0, which is why the running difference starts there too.
    VelmorSession s(strip_level(10, {{"pickups", pickups}, {"initial_score", c.target}}));
    s.begin_planning();
    std::vector<int64_t> awards;
    int64_t before = 0;
    for (int i = 0; i < c.items; ++i) s.enqueue(E);
    ASSERT_TRUE(s.execute_order());
    for (int i = 0; i < c.items; ++i) {
      // Four ticks are one step, so each pass sees exactly one arrival and the score difference is
      // that item's award.
      s.advance_sim(4);
      awards.push_back(s.score() - before);
      before = s.score();
      // The number in the sentence is the order of finding, not the pickup's index, and it runs
      // across both kinds of item.
      EXPECT_EQ(s.feedback(), "Item " + std::to_string(i + 1) + "/" + std::to_string(c.items) +
                                  " · +" + std::to_string(awards.back()) + " pontos.");
    }
    EXPECT_EQ(awards, c.awards);
    // Items count as found even when their award is 0, as in the case with a target of 0.
    EXPECT_EQ(s.collectibles_found(), c.items);
  }
}

// An extra_run is also a score item: with one coin beside it, each is worth half of 1000 in both
// modes. The mode decides just the second half of the sentence and the order count.
TEST(SessionPickups, ExtraRunAddsAnOrderOutsideOneShot) {
  for (std::string mode : {"classic", "oneshot"}) {
    Json pickups = Json::array({pickup({0, 1}, "extra_run"), pickup({0, 2}, "coins")});
    VelmorSession s(strip_level(10, {{"pickups", pickups}, {"game_mode", mode}}));
    s.begin_planning();
    // The second arrow keeps the order running, so the state is read in mid-order, before the
    // arrival on the coin replaces the sentence.
    order(s, {E, E});
    s.advance_sim(4);
    if (mode == "classic") {
      // Three orders, less the one launched, plus the extra one.
      EXPECT_EQ(s.orders_left(), 3);
      EXPECT_EQ(s.feedback(), "Item 1/2 · +500 pontos. · Ordem extra: +1 ordem IR.");
    } else {
      // OneShot starts with a single order, which this launch has used up.
      EXPECT_EQ(s.orders_left(), 0);
      EXPECT_EQ(s.feedback(), "Item 1/2 · +500 pontos. · No OneShot, este item vale só pontos.");
    }
  }
}

TEST(SessionPickups, MultiplierDoublesTheNextItemOnly) {
  // The coins at 8 and 9 are not reached. They bring the count to four score items and so set the
  // plain award to 250.
  Json pickups =
      Json::array({pickup({0, 1}, "multiplier"), pickup({0, 2}, "collectible"),
                   pickup({0, 3}, "coins"), pickup({0, 8}, "coins"), pickup({0, 9}, "coins")});
  VelmorSession s(strip_level(10, {{"pickups", pickups}}));
  s.begin_planning();
  order(s, {E, E, E});
  // Two arrivals: the bonus at 1, then the collectible at 2 for 2 * 250.
  s.advance_sim(8);
  EXPECT_EQ(s.feedback(), "Item 1/4 · +500 pontos.");
  EXPECT_EQ(s.score(), 500);
  // The first item ends the bonus at once, although more than 7 of its 8 seconds were left.
  EXPECT_DOUBLE_EQ(s.multiplier_seconds(), 0.0);
  s.advance_sim(4);
  EXPECT_EQ(s.feedback(), "Item 2/4 · +250 pontos.");
  drive_out(s);
  EXPECT_EQ(s.score(), 750);

  // The bonus also runs down while planning.
  VelmorSession waiting(strip_level(10, {{"pickups", pickups}}));
  waiting.begin_planning();
  order(waiting, {E});
  drive_out(waiting);
  waiting.advance_sim(66);  // taken in tick 4: 8 s less 66 ticks leaves 0.08 s
  EXPECT_GT(waiting.multiplier_seconds(), 0.0);
  // The 67th tick would take the remaining 0.08 s below zero; the value stops at exactly 0.
  waiting.advance_sim(1);
  EXPECT_DOUBLE_EQ(waiting.multiplier_seconds(), 0.0);
  order(waiting, {E});
  drive_out(waiting);
  EXPECT_EQ(waiting.feedback(), "Item 1/4 · +250 pontos.");
}

// An arrival takes one pickup, the lowest index not yet taken on that cell, so stacked pickups
// need one visit each.
TEST(SessionPickups, TwoOnOneCellTakeTwoVisits) {
  Json pickups = Json::array({pickup({0, 1}, "clock", 2), pickup({0, 1}, "shield")});
  VelmorSession s(strip_level(10, {{"pickups", pickups}}));
  s.begin_planning();
  // The van is on cell 1 after the first and third arrows; the W between them is what makes the
  // second visit.
  order(s, {E, W, E});
  s.advance_sim(4);
  EXPECT_EQ(s.collected(), (std::set<int>{0}));
  EXPECT_EQ(s.shield_charges(), 0);
  drive_out(s);
  EXPECT_EQ(s.collected(), (std::set<int>{0, 1}));
  EXPECT_EQ(s.shield_charges(), 1);
  // Nothing is left on the cell for a third visit.
  order(s, {W, E});
  drive_out(s);
  EXPECT_EQ(s.feedback(), DRIVE);
}

// Fixed hash values guard the effects of traps that name none: another hash would change how
// existing maps play.
TEST(SessionTraps, HashAndEffects) {
  // The value fits h = h * 31 + byte from a start of 7: 314, then 9832, then 304891.
  EXPECT_EQ(VelmorSession::trap_hash("abc"), 304891);
  // Longer keys outgrow 31 bits. This value results when each step is reduced modulo 2^31;
  // reducing modulo 2^31 - 1 would give a different number.
  EXPECT_EQ(VelmorSession::trap_hash("map:0:0"), 150661729);
  EXPECT_EQ(VelmorSession::trap_hash("cidade_rua_das_janelas:2:3"), 1284108003);
  EXPECT_EQ(VelmorSession::trap_hash(""), 7);

  struct Case {
    Json level;
    int index;
    const char* effect;
  };
  const Json trap_00 = Json::array({pickup({0, 0}, "trap")});
  // The key is id, row and column, with "map" standing in for an absent id. An index outside the
  // array, 1 or -1 here, gives "fuel". A known effect in the record wins over the hash, and an
  // unknown one such as "lives" falls back to it.
  const Case cases[] = {
      {{{"pickups", trap_00}}, 0, "score"},  // key "map:0:0"
      {{{"id", "cidade_rua_das_janelas"}, {"pickups", Json::array({pickup({2, 3}, "trap")})}},
       0,
       "fuel"},
      {{{"pickups", Json::array({Json{{"kind", "trap"}}})}}, 0, "score"},  // cell defaults to 0, 0
      {{{"pickups", trap_00}}, 1, "fuel"},
      {{{"pickups", trap_00}}, -1, "fuel"},
      {{{"pickups",
         Json::array({Json{{"kind", "trap"}, {"at", {0, 0}}, {"effect", "order_limit"}}})}},
       0,
       "order_limit"},
      {{{"pickups", Json::array({Json{{"kind", "trap"}, {"at", {0, 0}}, {"effect", "lives"}}})}},
       0,
       "score"},
  };
  for (const Case& c : cases) {
    // These levels hold little more than their pickups and no route, since the effect is asked for
    // directly and nothing is driven.
    VelmorSession s(c.level);
    EXPECT_EQ(s.trap_effect_for(c.index), c.effect) << c.level.dump() << " " << c.index;
  }
}

// Names the effect outright, so a case does not depend on how its map id and cell happen to hash.
Json trap(GridCell at, const std::string& effect) {
  Json p = pickup(at, "trap");
  p["effect"] = effect;
  return p;
}

TEST(SessionTraps, EffectsOnTheSession) {
  // The fuel trap takes a gallon when more than one is left and points otherwise. For the order
  // limit the smaller value stays: 4 then 2 gives 2, but 1 then 2 keeps 1, even though the
  // sentence names 2.
  const PickupCase cases[] = {
      {"fuel",
       {Json::array({trap({0, 1}, "fuel")})},
       "Armadilha! Você perdeu 1 galão.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.fuel(), 9); }},
      {"fuel with one gallon takes points",
       {Json::array({pickup({0, 1}, "collectible"), trap({0, 2}, "fuel")}),
        2,
        {{"initial_fuel", 1}}},
       "Armadilha! Pouco combustível: você perdeu 150 pontos.",
       "trap",
       [](const VelmorSession& s) {
         // The trap spares the last gallon, and two driven steps are too few to use it up.
         EXPECT_EQ(s.fuel(), 1);
         EXPECT_EQ(s.score(), 850);
       }},
      {"fuel with one gallon and no points",
       {Json::array({trap({0, 1}, "fuel")}), 1, {{"initial_fuel", 1}}},
       "Armadilha! Pouco combustível: você perdeu 0 pontos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.fuel(), 1); }},
      {"score",
       {Json::array({pickup({0, 1}, "collectible"), trap({0, 2}, "score")}), 2},
       "Armadilha! Você perdeu 150 pontos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.score(), 850); }},
      {"score reports the points actually lost",
       {Json::array({pickup({0, 1}, "collectible"), trap({0, 2}, "score")}),
        2,
        {{"initial_score", 100}}},
       "Armadilha! Você perdeu 100 pontos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.score(), 0); }},
      {"order limit",
       {Json::array({trap({0, 1}, "order_limit")})},
       "Armadilha! A próxima ordem fica limitada a 2 movimentos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.next_order_limit(), 2); }},
      {"order limit after a larger limit",
       {Json::array({pickup({0, 1}, "move_limit", 4), trap({0, 2}, "order_limit")}), 2},
       "Armadilha! A próxima ordem fica limitada a 2 movimentos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.next_order_limit(), 2); }},
      {"order limit after a smaller limit",
       {Json::array({pickup({0, 1}, "move_limit", 1), trap({0, 2}, "order_limit")}), 2},
       "Armadilha! A próxima ordem fica limitada a 2 movimentos.",
       "trap",
       [](const VelmorSession& s) { EXPECT_EQ(s.next_order_limit(), 1); }},
      {"hashed effect",
       {Json::array({pickup({0, 1}, "collectible"), pickup({0, 0}, "trap")}), 2, {{"id", nullptr}}},
       "Armadilha! Você perdeu 150 pontos.",
       "trap",
       {}},
  };
  for (const PickupCase& c : cases) {
    // Wrapped in std::string because comparing two const char* would compare addresses. This case
    // needs its own drive: run_case goes east only and would not return to the trap at cell 0.
    if (std::string(c.name) == "hashed effect") {
      // "map:0:0" is a score trap; the van comes back to the start cell to take it.
      Json level = strip_level(10, {{"pickups", c.drive.pickups}});
      // The strip has an id of its own, which would enter the hash key; the key has to be missing
      // for "map" to be used.
      level.erase("id");
      VelmorSession s(level);
      s.begin_planning();
      // E collects the 1000 points and W arrives on the start cell. Standing there at the
      // beginning did not spring the trap.
      order(s, {E, W});
      drive_out(s);
      EXPECT_EQ(s.feedback(), c.feedback);
      EXPECT_EQ(s.last_event_type(), "trap");
      // The event kind is the pickup's "trap", not the effect that was chosen.
      EXPECT_EQ(s.last_event_kind(), "trap");
      EXPECT_EQ(s.score(), 850);
      continue;
    }
    run_case(c);
  }
}

}  // namespace
}  // namespace velmor
