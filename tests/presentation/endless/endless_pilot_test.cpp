// The endless screen's states and run flow: configuration from a route or a ticket (and the
// refusal of a ticket without a valid seed), starting, pause, help, reinforcements, the result,
// retry, closing and the play-time serial.
#include <gtest/gtest.h>

#include "endless_fixture.h"
#include "engine/core/text_util.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/endless/endless_tips.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::testing {
namespace {

using Pilot = EndlessStage;

// Calls configure_route() alone, before any start, and reads back what it chose. Non-stop takes
// seed_continuous first, then the route's seed, then its own built-in number: with seed 123456 and
// seed_continuous 654321 it plays 654321, and without the second key 123456. A route that names no
// layout_version gets 3.
TEST_F(Pilot, RoutesAndTicketsChooseTheSeedVariantAndLayout) {
  struct Case {
    const char* name;
    Json route;
    bool continuous;
    int64_t seed;
    int64_t layout;
  };
  const Case cases[] = {
      {"no route, classic", Json::object(), false, 642817, 3},
      {"no route, non-stop", Json::object(), true, 287604, 3},
      {"a route, classic",
       {{"id", "2026-12-14"}, {"seed", 123456}, {"layout_version", 6}},
       false,
       123456,
       6},
      {"a route, non-stop", {{"seed", 123456}, {"seed_continuous", 654321}}, true, 654321, 3},
      {"a route without a non-stop seed", {{"seed", 123456}}, true, 123456, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessPilot& p = make_pilot();
    p.configure_route(nullptr, c.route, c.continuous, false);
    EXPECT_EQ(p.seed(), c.seed);
    EXPECT_EQ(p.continuous_variant(), c.continuous);
    EXPECT_EQ(p.layout_version(), c.layout);
  }
  // A ticket has no separate flag for the variant: the board name "endless_continuous" is what
  // makes continuous_variant() true here.
  EndlessPilot& ranked =
      open_ranked({{"run_id", "r1"}, {"seed", 345678}, {"board", "endless_continuous"}});
  EXPECT_EQ(ranked.seed(), 345678);
  EXPECT_TRUE(ranked.continuous_variant());
  EXPECT_FALSE(ranked.ticket_refused());
  EXPECT_EQ(ranked.view().hint->text(), Localization::text("COMP_RANKED_HINT"));
}

// Follows one screen with no route and no ticket from the chooser into play. Opening it starts
// nothing, so the play-time serial is still 0 and the pause button is disabled; the start raises
// the serial to 1 and swaps the chooser for the pad.
TEST_F(Pilot, LocalPlayIsAPracticeRunWithReinforcementsThatKeepsRecords) {
  EndlessPilot& p = open();
  EXPECT_EQ(p.state, "choose");
  EXPECT_EQ(p.playtime_serial, 0);
  EXPECT_FALSE(p.shared_layout());
  EXPECT_TRUE(p.keeps_personal_records());
  EXPECT_EQ(p.view().status->text(), "Semente 642817");
  EXPECT_EQ(p.view().hint->text(), Localization::text("ENDLESS_CHOOSE_HINT"));
  EXPECT_FALSE(p.view().chooser.free_practice->is_visible_in_tree());
  EXPECT_TRUE(p.view().chooser.circuit_preview->is_visible_in_tree());
  EXPECT_TRUE(p.view().pause->disabled());
  EXPECT_FALSE(p.view().pad->is_visible_in_tree());
  click(p.view().chooser.start);
  frame();
  EXPECT_EQ(p.state, "play");
  EXPECT_EQ(p.playtime_serial, 1);
  // These flags tell local play from the others: reinforcements are on and the practice layouts
  // are used, not the circuit ones. No journal is kept, because there is no ticket to send one
  // for.
  EXPECT_TRUE(p.run.local_modifiers);
  EXPECT_TRUE(p.run.practice_layouts());
  EXPECT_FALSE(p.run.circuit_layouts());
  EXPECT_EQ(p.journal(), nullptr);
  EXPECT_TRUE(heard("mode:gameplay:endless"));
  EXPECT_TRUE(p.view().pad->is_visible_in_tree());
  EXPECT_FALSE(p.view().shade->is_visible_in_tree());
  EXPECT_FALSE(p.view().pause->disabled());
}

// Any of these routes makes the layout shared, and the table pins what the chooser then offers.
// Archiving a route takes the free practice button away, while local_preview adds the circuit
// preview button; each also changes the note under the route.
TEST_F(Pilot, WeeklyRoutesPlayTheSharedLayout) {
  struct Case {
    const char* name;
    Json route;
    bool archived;
    bool practice_button;
    bool circuit_button;
    const char* note;
  };
  const Json route = {{"id", "2026-12-14"}, {"seed", 345678}, {"layout_version", 6}};
  const Case cases[] = {
      {"the current route", route, false, true, false, "ENDLESS_WEEKLY_ACTIVE"},
      {"an archived route", route, true, false, false, "ENDLESS_WEEKLY_REPLAY_NOTE"},
      {"a local preview",
       {{"seed", 345678}, {"local_preview", true}},
       false,
       true,
       true,
       "ENDLESS_EDITOR_LOCAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndlessPilot& p = open(c.route, false, c.archived);
    EXPECT_TRUE(p.shared_layout());
    EXPECT_EQ(p.view().chooser.free_practice->is_visible_in_tree(), c.practice_button);
    EXPECT_EQ(p.view().chooser.circuit_preview->is_visible_in_tree(), c.circuit_button);
    EXPECT_EQ(p.view().chooser.route_note->text(), Localization::text(c.note));
    // The plain start on a shared layout must leave reinforcements and practice layouts off, even
    // where the chooser also shows the free practice button.
    p.request_start();
    frame();
    EXPECT_FALSE(p.run.local_modifiers);
    EXPECT_FALSE(p.run.practice_layouts());
    key(Key::ESCAPE);  // pause
    key(Key::ESCAPE);  // resume
    EXPECT_EQ(p.state, "play");
    // The screen is closed from play, and two frames pass so that it is gone before the next case
    // opens its own.
    p.request_close();
    frames(2);
  }
}

// A valid ticket seed is a whole number from 100000 to 999999. Anything else still opens the
// screen, but with the refusal as its hint and no way to start, so a run can never be played on a
// seed the ticket did not give.
TEST_F(Pilot, ARankedTicketWithoutAValidSeedIsRefused) {
  // In order: no seed at all, digits in a string, one below the range, one above it, a fraction, a
  // negative number, and a good number wrapped in an array.
  const Json bad_seeds[] = {Json(),         Json("345678"), Json(99999),          Json(1000000),
                            Json(345678.5), Json(-345678),  Json::array({345678})};
  for (const Json& seed : bad_seeds) {
    SCOPED_TRACE(seed.dump());
    Json ticket = {{"run_id", "r1"}, {"board", "endless"}};
    // The null entry stands for a ticket without the key, so "seed" is left out here and not
    // written as null.
    if (!seed.is_null()) ticket["seed"] = seed;
    EXPECT_FALSE(EndlessPilot::ticket_seed(ticket).has_value());
    EndlessPilot& p = open_ranked(ticket);
    EXPECT_TRUE(p.ticket_refused());
    EXPECT_EQ(p.view().hint->text(), Localization::text("ENDLESS_TICKET_SEED_INVALID"));
    EXPECT_TRUE(p.view().chooser.start->disabled());
    // The disabled button is not the sole guard: the key and the direct call both bypass it, and
    // neither may leave the chooser or count a start.
    key(Key::SPACE);
    p.request_start();
    frame();
    EXPECT_EQ(p.state, "choose");
    EXPECT_EQ(p.playtime_serial, 0);
    // Leaving goes back the way the ticket came: to the leaderboards.
    const int before = closes;
    click(p.view().back);
    EXPECT_EQ(closes, before + 1);
    EXPECT_FALSE(p.exit_to_home);
    frames(2);
  }
  // A whole number written as a real is a whole number.
  EXPECT_EQ(EndlessPilot::ticket_seed({{"seed", 345678.0}}), 345678);
  // Both ends of the range belong to it; their neighbours 99999 and 1000000 are among the refused
  // seeds above.
  EXPECT_EQ(EndlessPilot::ticket_seed({{"seed", 100000}}), 100000);
  EXPECT_EQ(EndlessPilot::ticket_seed({{"seed", 999999}}), 999999);
}

// Between the request and the start there are frames in which the screen still says "choose".
// Further requests in that gap must be dropped, or one press too many would start two runs or
// change the kind of run being prepared.
TEST_F(Pilot, ASecondStartWhileOneIsPreparedIsIgnored) {
  // With a display the start goes through the preparation cover and takes several frames, which
  // opens the gap this test needs.
  device.no_display = false;
  EndlessPilot& p = make_pilot();
  auto* audio = new RecordingAudio(sounds);
  audio->prepares = true;
  // The screen owns the audio from here on. The recorder writes into the fixture's own sounds
  // list, so what it heard can be counted at the end without touching the raw pointer again.
  p.configure_audio(std::unique_ptr<EndlessAudio>(audio));
  p.configure_route(nullptr, Json::object(), false, false);
  add();
  p.request_start();
  EXPECT_TRUE(p.preparing());
  ASSERT_NE(p.cover(), nullptr);
  EXPECT_EQ(p.cover()->caption(), "Preparando a corrida…");
  p.request_start();
  // This request would show as free_practice() being true if it got through, and a second plain
  // start as a serial of 2 or a second "prepare:endless".
  p.request_free_practice();
  key(Key::ENTER);
  frames(8);
  EXPECT_EQ(p.state, "play");
  EXPECT_FALSE(p.preparing());
  EXPECT_EQ(p.cover(), nullptr);
  EXPECT_EQ(p.playtime_serial, 1);
  EXPECT_FALSE(p.free_practice());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "prepare:endless"), 1);
}

// The argument skips the cover even though a display is present. The start then finishes inside
// request_start(): the state is already "play" with no frame run in between.
TEST_F(Pilot, NoCoverWithTheNoPreparationArgument) {
  device.no_display = false;
  set_user_args({"--no-preparacao"});
  EndlessPilot& p = open();
  p.request_start();
  EXPECT_EQ(p.cover(), nullptr);
  EXPECT_EQ(p.state, "play");
}

// A click cannot reach the back button under the cover, but a direct request_close() still works.
// The abandoned start must leave no trace: the serial stays 0 and the state never leaves "choose".
TEST_F(Pilot, ClosingDuringTheStartStagesNothing) {
  device.no_display = false;
  EndlessPilot& p = open();
  p.request_start();
  EXPECT_TRUE(p.preparing());
  // The cover lies over the whole screen, its back button included.
  click(p.view().back);
  EXPECT_EQ(closes, 0);
  p.request_close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(p.playtime_serial, 0);
  EXPECT_EQ(p.state, "choose");
  frames(3);  // the screen is freed; the routine went with it
}

// Losing the focus pauses a run in play but does nothing on the chooser. The same test then
// resumes, pauses again by the button and leaves for home through the confirmation.
TEST_F(Pilot, PauseAndFocusLoss) {
  EndlessPilot& p = open();
  p.application_focus_lost();  // on the chooser: nothing
  EXPECT_EQ(p.state, "choose");
  p.request_start();
  frame();
  InputEvent focus_out;
  focus_out.type = InputEventType::FOCUS_OUT;
  // Sent through the tree and not by calling the screen's method, so the path from the window
  // event to the pause is covered too.
  tree.push_input(focus_out);
  EXPECT_EQ(p.state, "paused");
  EXPECT_TRUE(p.run.paused);
  EXPECT_EQ(p.view().card_shown(), EndlessPilotView::Card::PAUSE);
  EXPECT_TRUE(heard("mode:pause:endless"));
  EXPECT_TRUE(p.view().directions[0]->disabled());
  const double left = p.run.decision_left;
  frames(30);
  // An exact comparison is right here: 30 frames of a paused run must not subtract anything from
  // the decision time.
  EXPECT_EQ(p.run.decision_left, left);  // the clock stands while paused
  click(p.view().pause_card.resume);
  EXPECT_EQ(p.state, "play");
  EXPECT_FALSE(p.run.paused);
  // Pausing and resuming share one cue, so one pause and one resume make two.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "cue:pause_resume"), 2);
  // The home button asks first; once confirmed the screen leaves for home.
  click(p.view().pause);
  click(p.view().pause_card.home);
  EXPECT_EQ(closes, 0);
  // The confirmation is not part of view(), so it is looked up by name under the screen. Until it
  // is accepted nothing closes.
  auto* confirm = dynamic_cast<ui::Control*>(p.find_child(VelmorUI::PAUSE_CONFIRM_NAME));
  ASSERT_NE(confirm, nullptr);
  ui::Button* accept = nullptr;
  std::vector<Node*> stack{confirm};
  // Walks the dialog's nodes with a stack until the accepting button turns up. The button is known
  // by its text, which is compared with the key "PAUSE_HOME" and not with a translated string.
  while (!stack.empty() && !accept) {
    Node* at = stack.back();
    stack.pop_back();
    if (auto* b = dynamic_cast<ui::Button*>(at); b && b->text() == "PAUSE_HOME") accept = b;
    for (Node* c : at->children()) stack.push_back(c);
  }
  click(accept);
  frame();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(closed_to_home);
  // Holds when the engine sound was switched off, and also when it was never switched on in this
  // run.
  EXPECT_TRUE(heard("engine:off") || !heard("engine:on"));
}

// The help overlay sits over two states, the chooser and the pause card, and takes the keys meant
// for them. Escape must therefore close one layer at a time: first the help, leaving the state
// beneath as it was.
TEST_F(Pilot, HelpOpensFromTheChooserAndThePauseCardOnly) {
  EndlessPilot& p = open();
  click(p.view().chooser.tips);
  ASSERT_NE(p.tips(), nullptr);
  // From the chooser of local play the help tells of reinforcements.
  EXPECT_EQ(p.tips()->card_names().size(), 8u);
  p.open_tips(false);  // already open: ignored
  key(Key::LEFT);      // every key but Escape is taken while the overlay is open
  key(Key::BACKSPACE);
  EXPECT_EQ(p.state, "choose");
  EXPECT_NE(p.tips(), nullptr);
  key(Key::ESCAPE);
  frame();
  EXPECT_EQ(p.tips(), nullptr);
  // The Escape that closed the help must not also reach the chooser, where it could leave the
  // screen. The focus goes back to the button that opened the help, so the keyboard carries on
  // from there.
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(root->focus_owner(), p.view().chooser.tips);
  p.request_start();
  frame();
  p.open_tips(true);  // in play: ignored
  EXPECT_EQ(p.tips(), nullptr);
  key(Key::ESCAPE);
  ASSERT_NE(p.view().pause_card.tips, nullptr);
  click(p.view().pause_card.tips);
  ASSERT_NE(p.tips(), nullptr);
  key(Key::ESCAPE);  // closes the help, not the pause
  frame();
  EXPECT_EQ(p.state, "paused");
  EXPECT_EQ(p.tips(), nullptr);
}

// An offer stops the run in "reward" until a choice is made: neither the loss of focus nor Escape
// gets past it, and the pause button is disabled.
TEST_F(Pilot, ReinforcementsWaitForAChoiceAndTheRunGoesOn) {
  EndlessPilot& p = open();
  p.request_start();
  frame();
  // The run offers reinforcements after a delivery: the loop finds the offer.
  p.run.offered_modifiers = {"tank", "shield", "tires"};
  // The picker is told the district ahead, one more than the deliveries made: 2 checkpoints give
  // the 3 expected below.
  p.run.checkpoints = 2;
  frame();
  EXPECT_EQ(p.state, "reward");
  FakePicker* picker = fake_picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->is_visible_in_tree());
  EXPECT_EQ(picker->offered, (std::vector<std::string>{"tank", "shield", "tires"}));
  EXPECT_EQ(picker->offered_district, 3);
  EXPECT_TRUE(p.view().pause->disabled());
  EXPECT_EQ(cues().back(), "reward_offer");
  p.application_focus_lost();  // nothing in reward
  key(Key::ESCAPE);            // nor Escape
  EXPECT_EQ(p.state, "reward");
  // The digits count from 1, so this takes the second of the three offers, "shield". The choice is
  // applied at once, with no frame needed.
  key(Key::DIGIT_2);
  EXPECT_EQ(p.state, "play");
  EXPECT_EQ(p.run.modifier, "shield");
  EXPECT_FALSE(picker->is_visible_in_tree());
  EXPECT_EQ(cues().back(), "reward_chosen");
  EXPECT_EQ(p.hint_text(), text::fill(Localization::text("ENDLESS_MOD_SELECTED"),
                                      {Localization::text("ENDLESS_MOD_SHIELD")}));
  // No frame has run since the key, so the hold is still whole; a frame would already have taken
  // 1/60 s off it.
  EXPECT_DOUBLE_EQ(p.hint_hold(), EndlessPilot::MOD_SELECTED_HOLD);
}

// Writing loss_reason by hand is enough to end a run: the next frame finds it and shows the
// result. Each case opens a new screen, so its serial starts again from 0.
TEST_F(Pilot, LossesShowTheirResultAndRetryPlaysAgain) {
  struct Case {
    const char* reason;
    const char* title;
  };
  for (Case c : {Case{"time", "ENDLESS_LOST_TIME"}, Case{"fuel", "ENDLESS_LOST_FUEL"},
                 Case{"damage", "ENDLESS_LOST_DAMAGE"}}) {
    SCOPED_TRACE(c.reason);
    EndlessPilot& p = open();
    p.request_start();
    frame();
    p.run.loss_reason = c.reason;
    frame();
    EXPECT_EQ(p.state, "result");
    auto& r = p.view().result;
    EXPECT_EQ(r.title->text(), Localization::text(c.title));
    EXPECT_EQ(r.score->text(), "0");
    // Of the three reasons, damage alone shows the event line.
    EXPECT_EQ(r.event->is_visible_in_tree(), std::string(c.reason) == "damage");
    EXPECT_EQ(r.scoring->text(), Localization::text("COMP_LOCAL_PRACTICE"));
    EXPECT_EQ(r.retry->text(), "ENDLESS_RETRY");
    EXPECT_TRUE(heard("failed"));
    EXPECT_TRUE(heard("mode:result:endless"));
    EXPECT_TRUE(p.view().pause->disabled());
    EXPECT_FALSE(p.view().pad->is_visible_in_tree());
    p.application_focus_lost();
    EXPECT_EQ(p.state, "result");
    key(Key::BACKSPACE);
    EXPECT_EQ(p.state, "result");
    click(r.retry);
    frame();
    EXPECT_EQ(p.state, "play");
    // The start counted 1 and the retry counts again. The retry must also clear loss_reason, or
    // the next frame would end the new run straight away.
    EXPECT_EQ(p.playtime_serial, 2);
    EXPECT_TRUE(p.run.loss_reason.empty());
    p.run.loss_reason = "time";
    frame();
    key(Key::ESCAPE);  // Escape on the result card leaves
    frames(2);
  }
  // Three cases, each left once by Escape; the retries themselves close nothing.
  EXPECT_EQ(closes, 3);
}

// The ticket is good for one run. Its journal goes out at the first result, and the retry keeps
// the seed but gives up the ticket, so it is played as an archived route with no journal and no
// personal record.
TEST_F(Pilot, ARankedRunSendsItsJournalOnceAndItsRetryIsPractice) {
  std::vector<std::pair<std::string, Json>> sent;
  EndlessPilot& p = make_pilot();
  p.configure_ranked({{"run_id", "run-7"}, {"seed", 345678}, {"board", "endless"}});
  // The handler refers to a local vector, and is connected before the start so that the journal
  // sent at the result is caught.
  p.ranked_finished.connect_forever(
      [&](std::string id, Json events) { sent.emplace_back(id, events); });
  add();
  p.request_start();
  frame();
  ASSERT_NE(p.journal(), nullptr);
  EXPECT_FALSE(p.keeps_personal_records());
  EXPECT_FALSE(p.run.local_modifiers);
  // One move followed by go gives the journal two known first entries to compare below.
  p.queue_screen_move(clean_step());
  p.go();
  frames(30);
  p.run.loss_reason = "fuel";
  frame();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "run-7");
  EXPECT_EQ(sent[0].second[0], Json::array({1, 0, 1}));  // the first move: forward
  EXPECT_EQ(sent[0].second[1], Json::array({3}));        // go
  EXPECT_EQ(p.view().result.scoring->text(), Localization::text("COMP_SCORE_SENDING"));
  EXPECT_EQ(p.view().result.retry->text(), "COMP_PRACTICE_SAME");
  p.show_ranked_status("Enviado!");
  EXPECT_EQ(p.view().result.scoring->text(), "Enviado!");
  // From here the first loss must have been sent already, since the retry drops the ticket the
  // journal belongs to.
  p.retry();
  frame();
  EXPECT_TRUE(p.ticket().empty());
  EXPECT_TRUE(p.archived());
  EXPECT_EQ(p.seed(), 345678);
  EXPECT_EQ(p.journal(), nullptr);
  EXPECT_FALSE(p.keeps_personal_records());
  p.run.loss_reason = "time";
  frame();
  // The second loss sends nothing, so the count is still the 1 of the first run.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(p.view().result.scoring->text(), Localization::text("COMP_LOCAL_PRACTICE"));
  p.show_ranked_status("late answer");  // the ticket is gone: ignored
  EXPECT_EQ(p.view().result.scoring->text(), Localization::text("COMP_LOCAL_PRACTICE"));
}

// The route's closing time is compared with the clock at the start. A run begun too late is still
// playable, but the notice replaces its scoring text and it keeps no record; free practice on the
// same route is not treated as late.
TEST_F(Pilot, ARouteClosedBeforeTheStartIsUnscoredUnlessPracticed) {
  const Json route = {{"id", "2026-12-14"}, {"seed", 345678}, {"closes_tick_ms", 1}};
  frames(3);  // the clock is past 1 ms
  EndlessPilot& p = open(route);
  p.request_start();
  frame();
  EXPECT_TRUE(p.closed_before_start());
  EXPECT_FALSE(p.keeps_personal_records());
  EXPECT_EQ(p.hint_text(), Localization::text("ENDLESS_WEEKLY_CLOSED"));
  // The notice is set during the start and one frame has passed since, so one 1/60 s step is
  // already gone from its hold.
  EXPECT_DOUBLE_EQ(p.hint_hold(), EndlessPilot::NOTICE_HOLD - 1.0 / 60.0);
  EXPECT_EQ(p.view().pause_card.route_note->text(), Localization::text("ENDLESS_WEEKLY_CLOSED"));
  p.run.loss_reason = "time";
  frame();
  EXPECT_EQ(p.view().result.scoring->text(), Localization::text("ENDLESS_WEEKLY_CLOSED"));
  p.request_close();
  frames(2);
  EndlessPilot& practice = open(route);
  practice.request_free_practice();
  frame();
  EXPECT_FALSE(practice.closed_before_start());
  EXPECT_TRUE(practice.run.local_modifiers);
  EXPECT_EQ(practice.view().pause_card.route_note->text(),
            Localization::text("ENDLESS_WEEKLY_PRACTICE_NOTE"));
}

}  // namespace
}  // namespace velmor::testing
