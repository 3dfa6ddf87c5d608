// The endless screen's results and choices as a player meets them: reinforcements chosen on the
// game's own picker at each offer, personal records at the result and on leaving, the typed
// seed of a local run, which runs offer a challenge link, the share card's record, and the
// caption of a delivery that only tops the tank up.
#include <gtest/gtest.h>

#include "endless_fixture.h"
#include "engine/core/text_util.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/line_edit.h"
#include "persistence/endless_record.h"
#include "presentation/endless/endless_modifier_picker.h"
#include "presentation/endless/endless_seed_picker.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/endless/weekly_challenge.h"

namespace velmor::testing {
namespace {

using Results = EndlessStage;

// Builds the expected text from the translated pattern the screen uses, so the comparison holds in
// whichever language is active: 40 and 642817 fill "Recorde %d · Semente %d" as "Recorde 40 ·
// Semente 642817".
std::string record_line(int64_t record, int64_t seed) {
  return text::fill(Localization::text("Recorde %d · Semente %d"), {record, seed});
}

// Plays a whole local run through the real picker, from a stored record of 40 to a loss by time,
// and then a retry. The score must end above 40, or the checks on the new record would show
// nothing.
TEST_F(Results, EachOfferIsChosenOnThePickerAndTheLossSetsANewRecord) {
  EndlessRecord::keep(40, false);
  make_pilot();
  // Has to be cleared between make_pilot() and add(), while the screen is not yet in the tree; the
  // cast below fails if another picker was used.
  held->picker_factory = nullptr;  // the game's own picker
  add();
  key(Key::ENTER);
  frames(2);
  ASSERT_EQ(pilot->state, "play");
  EXPECT_EQ(pilot->record_at_start(), 40);
  auto* picker = dynamic_cast<ModifierPicker*>(pilot->picker());
  ASSERT_NE(picker, nullptr);
  int offers = 0;
  // Each turn either answers an offer or makes one delivery, and the guard of 12 ends the loop if
  // the run stops getting on. Four checkpoints are the goal, but an earlier result ends it too.
  for (int guard = 0; guard < 12 && pilot->run.checkpoints < 4 && pilot->state != "result";
       ++guard) {
    if (pilot->state == "reward") {
      ++offers;
      ASSERT_TRUE(picker->is_visible_in_tree());
      ASSERT_EQ(picker->offered().size(), 3u);
      EXPECT_EQ(picker->heading()->text(), text::fill(Localization::text("ENDLESS_MOD_CHOOSE"),
                                                      {int64_t{pilot->run.checkpoints + 1}}));
      // Copied before the click, since the picker is put away by the choice and the run's modifier
      // is compared with this name afterwards.
      const std::string second = picker->offered()[1];
      click(picker->choice(1));
      frame();
      EXPECT_EQ(pilot->state, "play");
      EXPECT_EQ(pilot->run.modifier, second);
      EXPECT_FALSE(picker->is_visible_in_tree());
      // A turn spent on an offer makes no delivery; the loop's conditions are looked at again
      // first.
      continue;
    }
    deliver(false);
  }
  EXPECT_GE(offers, 1);
  ASSERT_GE(pilot->run.checkpoints, 2);
  // Nobody decides any more, so the decision time runs out and ends the run. An offer left open
  // would hold the run in "reward" for ever, hence the digit; 6000 frames bound the wait.
  for (int i = 0; i < 6000 && pilot->state != "result"; ++i) {
    if (pilot->state == "reward") key(Key::DIGIT_1);
    uneven_frames(1);
  }
  ASSERT_EQ(pilot->state, "result");
  const int64_t score = pilot->run.score;
  ASSERT_GT(score, 40);
  auto& r = pilot->view().result;
  EXPECT_EQ(pilot->personal_record(), score);
  EXPECT_EQ(r.record->text(), record_line(score, 642817));
  EXPECT_EQ(EndlessRecord::read(false), score);
  EXPECT_EQ(r.scoring->text(), Localization::text("COMP_LOCAL_PRACTICE"));
  EXPECT_FALSE(r.challenge->is_visible_in_tree());  // local play has no route to challenge on

  // The retry plays again from the record just set: a lower score leaves it.
  click(r.retry);
  frame();
  ASSERT_EQ(pilot->state, "play");
  // The record to beat is read anew for the retry: it is the score just made and no longer 40.
  EXPECT_EQ(pilot->record_at_start(), score);
  pilot->run.loss_reason = "time";
  frame();
  EXPECT_EQ(r.record->text(), record_line(score, 642817));
  EXPECT_EQ(EndlessRecord::read(false), score);
}

// Both ways out go through request_close() with 95 points on the run, and exit_to_home decides:
// without it the 95 is stored, with it nothing is.
TEST_F(Results, LeavingByTheBackButtonKeepsTheScoreAndTheHomeButtonDoesNot) {
  struct Case {
    const char* name;
    bool home;
    int64_t kept;
  };
  for (Case c : {Case{"back", false, 95}, Case{"home", true, 0}}) {
    SCOPED_TRACE(c.name);
    // The record is a file that outlives the screen. Without this the home case would find the 95
    // stored by the back case.
    std::filesystem::remove(EndlessRecord::default_path());
    EndlessPilot& p = open({}, true);
    p.request_start();
    frame();
    p.run.score = 95;
    if (c.home) {
      p.toggle_pause();
      p.exit_to_home = true;  // as the pause card's confirmed home button sets it
    }
    p.request_close();
    frames(2);
    // The two variants have separate records. This run is non-stop, so its score shows under true
    // and the classic record stays 0.
    EXPECT_EQ(EndlessRecord::read(true), c.kept);
    EXPECT_EQ(EndlessRecord::read(false), 0);
  }
  // Runs that keep no records never write one.
  EndlessPilot& archived = open({{"id", "2026-12-14"}, {"seed", 123456}}, false, true);
  archived.request_start();
  frame();
  archived.run.score = 500;
  archived.run.loss_reason = "time";
  frame();
  EXPECT_FALSE(archived.view().result.record->is_visible_in_tree());
  archived.request_close();
  frames(2);
  EXPECT_EQ(EndlessRecord::read(false), 0);
}

// The seed picker drives the screen's seed directly: an item, an emptied field and a typed number
// each show at once in seed() and on the start button.
TEST_F(Results, ALocalRunPlaysTheSeedTypedOnItsChooser) {
  EndlessPilot& p = open();
  EndlessSeedPicker* seeds = p.seed_picker();
  ASSERT_NE(seeds, nullptr);
  EXPECT_EQ(seeds->value(), 642817);  // the screen's own seed, shown as typed
  // Picking an item from the list replaces the screen's own 642817 without any start or frame.
  seeds->choose_item(0);
  EXPECT_EQ(p.seed(), 184273);
  seeds->choose_item(EndlessSeedPicker::MANUAL_ITEM);
  seeds->seed_field()->grab_focus();
  frame();
  // Backspace, letters and arrows are the field's while it has the keyboard.
  for (int i = 0; i < 6; ++i) key(Key::BACKSPACE);
  key(Key::LEFT);
  frame();
  EXPECT_EQ(p.state, "choose");
  EXPECT_EQ(seeds->seed_field()->text(), "");
  // An empty field reads as seed 0, which counts as no seed: the button is disabled, and Enter is
  // refused as well.
  EXPECT_EQ(p.seed(), 0);
  EXPECT_TRUE(p.view().chooser.start->disabled());
  key(Key::ENTER);  // not a seed: nothing starts
  frame();
  EXPECT_EQ(p.state, "choose");
  // Five digits are enough here. A ticket with 31415 would be refused, as its seeds begin at
  // 100000.
  seeds->seed_field()->insert_text("31415");
  EXPECT_FALSE(p.view().chooser.start->disabled());
  EXPECT_EQ(p.view().status->text(), EndlessTexts::seed(31415));
  key(Key::ENTER);
  frames(2);
  ASSERT_EQ(p.state, "play");
  EXPECT_EQ(p.run.seed_value, 31415);
  p.run.loss_reason = "time";
  frame();
  // The run ended without a point, so the record is 0, but the line already names the typed seed.
  EXPECT_EQ(p.view().result.record->text(), record_line(0, 31415));
  // A route's and a ticket's seed is the board's: no picker there.
  p.request_close();
  frames(2);
  EXPECT_EQ(open({{"id", "2026-12-14"}, {"seed", 123456}}).seed_picker(), nullptr);
}

// A link needs a route with a date as its id, started by the plain start. An archived route still
// qualifies; free practice, a local preview, a ranked ticket or an id such as "w100" does not.
TEST_F(Results, WhichRunsCanChallengeAFriend) {
  const Json current = {{"id", "2026-12-14"}, {"seed", 123456}};
  struct Case {
    const char* name;
    Json route;
    bool archived, practice, preview, ranked;
    bool challenge;
  };
  const Case cases[] = {
      {"local play", Json::object(), false, false, false, false, false},
      {"current route", current, false, false, false, false, true},
      {"archived route", current, true, false, false, false, true},
      {"free practice", current, false, true, false, false, false},
      {"circuit preview", Json::object(), false, false, true, false, false},
      {"ranked", Json::object(), false, false, false, true, false},
      {"editor preview",
       {{"id", "2026-12-14"}, {"seed", 123456}, {"local_preview", true}},
       false,
       false,
       false,
       false,
       false},
      {"not a route id", {{"id", "w100"}, {"seed", 123456}}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessPilot& p = c.ranked ? open_ranked({{"run_id", "r"}, {"seed", 345678}})
                               : open(c.route, false, c.archived);
    // The flags pick the way in, because the same current route gives a link from request_start()
    // and none from request_free_practice().
    if (c.practice) {
      p.request_free_practice();
    } else if (c.preview) {
      p.request_circuit_preview();
    } else {
      p.request_start();
    }
    frame();
    p.run.loss_reason = "fuel";
    frame();
    ASSERT_EQ(p.state, "result");
    EXPECT_EQ(p.view().result.challenge->is_visible_in_tree(), c.challenge);
    // The link is empty exactly when the button is hidden, so the two cannot disagree.
    EXPECT_EQ(p.challenge_link().empty(), !c.challenge);
    if (c.challenge) {
      EXPECT_EQ(p.challenge_link(), WeeklyChallenge::url("2026-12-14", false));
    }
    EXPECT_FALSE(p.share_has_rank());  // no competition controller here
    p.request_close();
    frames(2);
  }
}

// The card is built from the run and its origin: local play gives the plain title, while a ticket
// adds its season to the weekly title. With nobody signed in the alias is empty.
TEST_F(Results, TheShareCardsRecord) {
  EndlessPilot& local = open({}, true);
  local.request_start();
  frame();
  local.run.score = 321;
  local.run.checkpoints = 3;
  // The score and the deliveries are set before the loss, so the result frame already sees 321 and
  // 3.
  local.run.loss_reason = "time";
  frame();
  Json share = local.share_data();
  EXPECT_EQ(share["title"], Localization::text("ENDLESS_TITLE"));
  EXPECT_EQ(share["mode"], Localization::text("ENDLESS_CONTINUOUS"));
  EXPECT_EQ(share["score"], 321);
  EXPECT_EQ(share["alias"], "");
  EXPECT_EQ(share["detail"], EndlessTexts::status(321, 3));
  EXPECT_FALSE(share.contains("map_id"));
  local.request_close();
  frames(2);
  EndlessPilot& ranked = open_ranked({{"run_id", "r"}, {"seed", 345678}, {"season", "2026-12-21"}});
  // The record can be asked for before any start. The ticket names no board, and the mode falls to
  // the regular one.
  EXPECT_EQ(ranked.share_data()["title"],
            Localization::text("ENDLESS_WEEKLY_ROUTE") + " · 2026-12-21");
  EXPECT_EQ(ranked.share_data()["mode"], Localization::text("ENDLESS_WEEKLY_REGULAR"));
}

// Needs no screen: the caption depends on the run's fields, which are set by hand. A delivery that
// did not fill the tank names the fuel and the capacity, so 9 units must show as "9/".
TEST_F(Results, ADeliveryUnderFuelPressureSaysWhetherTheTankIsFull) {
  EndlessRun run;
  run.start(642817, false, true, true, false, true);
  run.last_award = 120;
  run.last_delivery_full = true;
  EXPECT_EQ(EndlessTexts::caption("delivery", run),
            text::fill(Localization::text("Entrega +%d · tanque cheio"), {int64_t{120}}));
  run.last_delivery_full = false;
  run.fuel = 9;
  const std::string topped = EndlessTexts::caption("delivery", run);
  EXPECT_EQ(topped, text::fill(Localization::text("ENDLESS_DELIVERY_TOPPED_UP"),
                               {int64_t{120}, int64_t{9}, int64_t{run.fuel_capacity()}}));
  EXPECT_NE(topped.find("9/"), std::string::npos);
  for (const char* language : {"en", "es_ES", "fr_FR"}) {
    Localization::apply(language);
    // Comparing with the key is how a missing translation shows, since an untranslated text would
    // come back as its own key.
    EXPECT_NE(Localization::text("ENDLESS_DELIVERY_TOPPED_UP"), "ENDLESS_DELIVERY_TOPPED_UP");
  }
  // The language is shared by the whole test program, and other tests compare with Portuguese text
  // such as "Semente 642817", so it is put back.
  Localization::apply("pt_BR");
}

}  // namespace
}  // namespace velmor::testing
