// The endless screen's controls: the key table in every state, taps and clicks on the map, the
// HUD lines and the hint line's messages, the run's events as sounds and captions, and the map
// axis and drive pad that follow the window.
#include "presentation/endless/endless_controls.h"

#include <gtest/gtest.h>

#include "endless_fixture.h"
#include "engine/core/files.h"
#include "engine/core/text_util.h"
#include "engine/platform/recording_haptics.h"
#include "engine/ui/grid_container.h"
#include "presentation/audio/android_haptics.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/ui/velmor_ui.h"
#include "support/test_support.h"

namespace velmor::testing {
namespace {

using Controls = EndlessStage;
using Action = EndlessControls::Action;

std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

TEST(EndlessKeys, PhysicalKeysMapToTheScreensActions) {
  struct Case {
    Key key;
    Action action;
  };
  const Case cases[] = {
      {Key::LEFT, Action::LEFT},     {Key::A, Action::LEFT},   {Key::RIGHT, Action::RIGHT},
      {Key::D, Action::RIGHT},       {Key::UP, Action::UP},    {Key::W, Action::UP},
      {Key::DOWN, Action::DOWN},     {Key::S, Action::DOWN},   {Key::BACKSPACE, Action::UNDO},
      {Key::SPACE, Action::GO},      {Key::ENTER, Action::GO}, {Key::KP_ENTER, Action::NONE},
      {Key::ESCAPE, Action::ESCAPE}, {Key::P, Action::NONE},   {Key::DIGIT_1, Action::NONE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EndlessControls::action_for(c.key), c.action) << static_cast<int>(c.key);
  EXPECT_EQ(EndlessControls::reward_index(Key::DIGIT_1), 0);
  EXPECT_EQ(EndlessControls::reward_index(Key::KP_2), 1);
  EXPECT_EQ(EndlessControls::reward_index(Key::DIGIT_3), 2);
  EXPECT_EQ(EndlessControls::reward_index(Key::DIGIT_4), -1);
  EXPECT_EQ(EndlessControls::screen_step(Action::UP), glm::ivec2(0, -1));
}

TEST(EndlessTaps, OnlyShortTapsAndClicksPick) {
  EndlessControls taps;
  auto touch = [](bool down, glm::vec2 at, bool canceled = false, int finger = 0) {
    InputEvent e = InputEvent::touch(finger, at, down);
    e.canceled = canceled;
    return e;
  };
  auto click = [](bool down, glm::vec2 at, bool from_touch = false) {
    InputEvent e = InputEvent::mouse_button(at, MouseButton::LEFT, down);
    e.made_from_touch = from_touch;
    return e;
  };
  EXPECT_FALSE(taps.feed(touch(true, {100, 100}), {100, 100}).picked);
  EXPECT_TRUE(taps.feed(touch(false, {115, 100}), {115, 100}).picked);  // 15 px: a tap
  taps.feed(touch(true, {100, 100}), {100, 100});
  EXPECT_FALSE(taps.feed(touch(false, {116, 100}), {116, 100}).picked);  // 16 px: a drag
  taps.feed(touch(true, {100, 100}), {100, 100});
  EXPECT_FALSE(taps.feed(touch(false, {100, 100}, true), {100, 100}).picked);  // cancelled
  // A second finger neither starts nor ends the first one's tap.
  taps.feed(touch(true, {100, 100}), {100, 100});
  taps.feed(touch(true, {300, 300}, false, 1), {300, 300});
  EXPECT_FALSE(taps.feed(touch(false, {300, 300}, false, 1), {300, 300}).picked);
  EXPECT_TRUE(taps.feed(touch(false, {101, 100}), {101, 100}).picked);
  // The mouse: 12 px is too far; the system's copies of touches are not clicks.
  taps.feed(click(true, {50, 50}), {50, 50});
  EXPECT_TRUE(taps.feed(click(false, {61, 50}), {61, 50}).picked);
  taps.feed(click(true, {50, 50}), {50, 50});
  EXPECT_FALSE(taps.feed(click(false, {62, 50}), {62, 50}).picked);
  EndlessControls::Tap copy = taps.feed(click(true, {50, 50}, true), {50, 50});
  EXPECT_FALSE(copy.consumed);
  EXPECT_FALSE(taps.feed(click(false, {50, 50}, true), {50, 50}).picked);
  EXPECT_FALSE(taps.tracking());
}

TEST_F(Controls, KeysDoWhatTheStateAllows) {
  EndlessPilot& p = open();
  const std::string status = p.view().status->text();
  const std::string hint = p.view().hint->text();
  for (Key k : {Key::LEFT, Key::UP, Key::BACKSPACE, Key::S}) key(k);
  EXPECT_EQ(p.state, "choose");
  EXPECT_EQ(p.view().status->text(), status);
  EXPECT_EQ(p.view().hint->text(), hint);
  key(Key::KP_ENTER);  // the keypad's Enter does not start
  EXPECT_EQ(p.state, "choose");
  key(Key::SPACE);
  frame();
  ASSERT_EQ(p.state, "play");

  // In play an arrow queues a move in that screen direction.
  const glm::ivec2 first = clean_step(0);
  const Key keys[] = {Key::LEFT, Key::UP, Key::DOWN, Key::RIGHT};
  const glm::ivec2 steps[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i)
    if (steps[i] == first) key(keys[i]);
  ASSERT_EQ(p.run.commands.size(), 1u);
  EXPECT_EQ(p.run.commands[0], p.board().to_canonical(first));
  EXPECT_EQ(p.view().queue->text(), EndlessTexts::arrow(first));
  EXPECT_TRUE(heard("arrow"));
  key(Key::BACKSPACE);
  EXPECT_TRUE(p.run.commands.empty());
  EXPECT_EQ(p.view().queue->text(), "·");
  EXPECT_EQ(cues().back(), "queue_undo");
  p.queue_screen_move(first);
  key(Key::ENTER);  // go
  EXPECT_TRUE(p.run.driving);
  EXPECT_TRUE(heard("launch"));
  EXPECT_EQ(p.view().go->text(), "ENDLESS_STOP");
  p.queue_screen_move(clean_step(1));
  key(Key::SPACE);  // brake while driving
  EXPECT_EQ(cues().back(), "brake");
  EXPECT_TRUE(p.run.commands.empty());
  EXPECT_EQ(p.hint_text(), Localization::text("ENDLESS_BRAKE_HINT"));
  EXPECT_DOUBLE_EQ(p.hint_hold(), EndlessPilot::BRAKE_HOLD);

  key(Key::ESCAPE);
  EXPECT_EQ(p.state, "paused");
  const size_t queued = p.run.commands.size();
  key(Key::LEFT);
  key(Key::BACKSPACE);
  key(Key::SPACE);
  EXPECT_EQ(p.run.commands.size(), queued);
  EXPECT_EQ(p.state, "paused");
  key(Key::ESCAPE);
  EXPECT_EQ(p.state, "play");
}

TEST_F(Controls, TheNonStopVariantHasNoGoOrder) {
  EndlessPilot& p = open(Json::object(), true);
  p.request_start();
  frame();
  EXPECT_FALSE(p.view().go->is_visible_in_tree());
  key(Key::SPACE);
  EXPECT_FALSE(p.run.driving);
  // A move sets the van off by itself.
  p.queue_screen_move(clean_step());
  EXPECT_TRUE(p.run.driving);
  EXPECT_EQ(p.view().timer->text(), Localization::text("ENDLESS_RESERVE_PAUSED"));
  EXPECT_EQ(p.view().hint->text(), Localization::text("ENDLESS_CONTINUOUS_DRIVE"));
}

TEST_F(Controls, TapsQueueOpenNeighboursOfThePlansEnd) {
  EndlessPilot& p = open();
  p.request_start();
  frames(2);
  const EndlessRoute& route = p.run.blocks.at(0).routes.front();
  const size_t rejected_before = std::count(sounds.begin(), sounds.end(), "cue:queue_rejected");
  tap_cell(route[0]);  // the plan's end: nothing at all
  EXPECT_TRUE(p.run.commands.empty());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "cue:queue_rejected"), rejected_before);
  tap_cell(route[2]);  // two cells away
  EXPECT_TRUE(p.run.commands.empty());
  EXPECT_EQ(cues().back(), "queue_rejected");
  EXPECT_EQ(p.hint_text(), Localization::text("ENDLESS_ROAD_CLOSED"));
  EXPECT_DOUBLE_EQ(p.hint_hold(), EndlessPilot::ROAD_CLOSED_HOLD);
  tap_cell({-3, 2});  // off the road strip
  EXPECT_EQ(cues().back(), "queue_rejected");
  tap_cell(route[1]);
  ASSERT_EQ(p.run.commands.size(), 1u);
  EXPECT_EQ(p.run.endpoint(), route[1]);
  EXPECT_EQ(p.hint_hold(), 0.0);
  // A touch is not handled again as the mouse copy the system makes of it.
  glm::vec2 at = map_point(cell_in_map(route[2]));
  tree.push_input(InputEvent::touch(0, at, true));
  InputEvent copy = InputEvent::mouse_button(at, MouseButton::LEFT, true);
  copy.made_from_touch = true;
  tree.push_input(copy);
  tree.push_input(InputEvent::touch(0, at, false));
  copy.pressed = false;
  tree.push_input(copy);
  EXPECT_EQ(p.run.commands.size(), 2u);
  // A mouse click moved 12 px picks nothing; a still one picks.
  at = map_point(cell_in_map(route[3]));
  tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
  tree.push_input(InputEvent::mouse_button(at + glm::vec2(12, 0), MouseButton::LEFT, false));
  EXPECT_EQ(p.run.commands.size(), 2u);
  tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
  tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
  EXPECT_EQ(p.run.commands.size(), 3u);
  // Off play the map takes no taps.
  key(Key::ESCAPE);
  tap_cell(route[4]);
  EXPECT_EQ(p.run.commands.size(), 3u);
}

TEST_F(Controls, DeliveriesScoreShowTheirCaptionAndTheRadarPointsOn) {
  EndlessPilot& p = open();
  p.request_start();
  frames(2);
  const EndlessRoute route = p.run.blocks.at(0).routes.front();
  for (size_t i = 0; i + 1 < route.size(); ++i)
    ASSERT_TRUE(p.queue_screen_move(p.board().from_canonical(route[i + 1] - route[i]))) << i;
  p.go();
  for (int i = 0; i < 600 && p.run.checkpoints == 0; ++i) frame();
  ASSERT_EQ(p.run.checkpoints, 1);
  EXPECT_TRUE(heard("cue:delivery"));
  EXPECT_NE(p.hint_text().find(tr("Entrega +%d · tanque cheio", {p.run.last_award})),
            std::string::npos);
  EXPECT_EQ(p.view().status->text(), EndlessTexts::status(p.run.score, 1));
  EXPECT_GT(p.run.score, 0);
  // At a standstill after the delivery the radar shows the way to the next one, not 0.
  frames(2);
  EXPECT_FALSE(p.run.driving);
  const EndlessRun::Radar radar = p.run.nearest_pickups();
  EXPECT_GT(radar.delivery, 0);
  EXPECT_EQ(p.view().radar->text(), EndlessTexts::radar(radar));
  // The board holds the run's blocks, the next one built in full.
  for (const auto& [index, block] : p.run.blocks) EXPECT_NE(p.board().group(index), nullptr);
  EXPECT_EQ(p.board().pending_jobs(), 0u);
}

TEST_F(Controls, HapticsTickForButtonsAndKeysAndPulseOnLaunchAndImpact) {
  TempDir data;
  RecordingHaptics plugin;
  files::set_user_data_dir_override(data.path());
  AndroidHaptics::use_device(&plugin);
  AndroidHaptics::reset_preference();
  for (bool archived : {false, true}) {
    SCOPED_TRACE(archived ? "archived route" : "local play");
    plugin.calls.clear();
    EndlessPilot& p = open(archived ? Json{{"id", "2026-12-07"}, {"seed", 345678}} : Json::object(),
                           false, archived);
    p.request_start();
    frames(2);
    const EndlessRoute& route = p.run.blocks.at(0).routes.front();
    click(p.view().directions[0]);  // ←: back from row 0, refused, so no tick
    const size_t after_button = plugin.calls.size();
    tap_cell(route[1]);  // a tap queues without a tick
    EXPECT_EQ(p.run.commands.size(), 1u);
    EXPECT_EQ(plugin.calls.size(), after_button);
    const glm::ivec2 next = p.board().from_canonical(route[2] - route[1]);
    p.queue_screen_move(next);
    EXPECT_EQ(plugin.calls.back(), "arrow");
    plugin.calls.clear();
    key(Key::SPACE);
    EXPECT_EQ(plugin.calls,
              archived ? std::vector<std::string>{} : std::vector<std::string>{"pulse"});
    // A hit that costs integrity during a frame.
    plugin.calls.clear();
    p.run.integrity = 3;
    const int before = p.run.integrity;
    p.run.blocks.at(0).features[route[2]] = "barricade";
    for (int i = 0; i < 120 && p.run.integrity == before; ++i) frame();
    EXPECT_LT(p.run.integrity, before);
    EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "impact"), archived ? 0 : 1);
    p.request_close();
    frames(2);
  }
  AndroidHaptics::use_device(nullptr);
  AndroidHaptics::reset_preference();
  files::set_user_data_dir_override({});
}

TEST(EndlessTexts, EventsSoundAndSummariseInTheirOrder) {
  Localization::load_tables();
  Localization::apply("pt_BR");
  EndlessRun run;
  run.start(642817);
  run.last_award = 180;
  // A patrol hit absorbed by the shield in the step that reaches a delivery.
  run.step_events = {"shield", "delivery"};
  run.last_event = "delivery";
  EXPECT_EQ(EndlessTexts::sounding_event(run), "shield");
  EXPECT_EQ(EndlessTexts::summary(run), Localization::text("ENDLESS_MOD_SHIELD_USED") + "\n" +
                                            tr("Entrega +%d · tanque cheio", {int64_t{180}}));
  EXPECT_DOUBLE_EQ(EndlessTexts::summary_hold(run), 2.6);
  // A parcel picked up where a patrol car hits the van: two captions, two lines.
  run.step_events = {"parcel", "traffic"};
  run.last_event = "traffic";
  EXPECT_EQ(EndlessTexts::sounding_event(run), "traffic");
  EXPECT_EQ(EndlessTexts::summary(run), Localization::text("ENDLESS_PARCEL_NOTICE") + "\n" +
                                            Localization::text("ENDLESS_TRAFFIC_HIT"));
  // The same caption twice is written once; the last event stands alone when the list is empty.
  run.step_events = {"fuel", "fuel"};
  EXPECT_EQ(EndlessTexts::summary(run), Localization::text("ENDLESS_FUEL_NOTICE"));
  run.step_events.clear();
  run.last_event = "pothole";
  EXPECT_EQ(EndlessTexts::summary(run), tr("Buraco · −%d de combustível extra", {int64_t{2}}));
  EXPECT_DOUBLE_EQ(EndlessTexts::summary_hold(run), 2.1);
  run.last_event = "time";
  run.continuous = true;
  EXPECT_EQ(EndlessTexts::summary(run), Localization::text("ENDLESS_CONTINUOUS_TIME_NOTICE"));
}

TEST(EndlessTexts, HudLinesReadTheRun) {
  Localization::load_tables();
  Localization::apply("pt_BR");
  EndlessRun run;
  run.start(642817);
  EXPECT_EQ(EndlessTexts::fuel(run), "Combustível 16/16 · Van 3/3 · Carga 0");
  EXPECT_FALSE(EndlessTexts::fuel_warning(run));
  run.fuel = 4;
  EXPECT_TRUE(EndlessTexts::fuel_warning(run));
  run.fuel = 9;
  run.integrity = 1;
  EXPECT_TRUE(EndlessTexts::fuel_warning(run));
  struct Time {
    double left;
    int shown;
  };
  for (Time t : {Time{24.0, 24}, Time{4.01, 5}, Time{0.2, 1}, Time{0.0, 0}, Time{-1.0, 0}})
    EXPECT_EQ(EndlessTexts::timer_seconds(t.left), t.shown) << t.left;
  run.decision_left = 5.0;
  EXPECT_EQ(EndlessTexts::timer(run), "Tempo 5 s");
  EXPECT_TRUE(EndlessTexts::timer_warning(run));
  run.decision_left = 5.5;
  EXPECT_FALSE(EndlessTexts::timer_warning(run));
  run.continuous = true;
  run.decision_left = 1.5;
  EXPECT_EQ(EndlessTexts::timer(run), tr("ENDLESS_CONTINUOUS_TIMER", {int64_t{2}}));
  EXPECT_TRUE(EndlessTexts::timer_warning(run));
  EXPECT_EQ(EndlessTexts::radar({-1, 3, 7}),
            tr("ENDLESS_RADAR_TARGETS",
               {std::string("7 casas"), std::string("—"), std::string("3 casas")}));
  EXPECT_EQ(EndlessTexts::queue({{0, 1}, {1, 0}, {0, -1}}, true), "→  ↑  ←");
  EXPECT_EQ(EndlessTexts::queue({{0, 1}, {1, 0}}, false), "↑  ←");
  EXPECT_EQ(EndlessTexts::queue({}, false), "·");
  // The hint names an active reinforcement, but not a shield already spent.
  run.continuous = false;
  run.modifier = "tank";
  EXPECT_EQ(EndlessTexts::default_hint(run),
            tr("ENDLESS_MOD_ACTIVE", {Localization::text("ENDLESS_MOD_TANK")}));
  run.modifier = "shield";
  run.shield_available = false;
  EXPECT_EQ(EndlessTexts::default_hint(run), Localization::text("ENDLESS_PLAN_HINT"));
  EXPECT_EQ(EndlessTexts::modifier_title("nitro"), "");
  EXPECT_EQ(EndlessTexts::modifier_description("buffer", true),
            "ENDLESS_MOD_BUFFER_DESC_CONTINUOUS");
  EXPECT_EQ(EndlessTexts::modifier_description("buffer", false), "ENDLESS_MOD_BUFFER_DESC");
}

TEST_F(Controls, TurningThePhoneDuringAPauseTurnsTheRoadAndMovesThePad) {
  resize(412, 915);
  EndlessPilot& p = open();
  p.request_start();
  frames(2);
  EXPECT_FALSE(p.board().horizontal());
  EXPECT_EQ(p.view().shape(), EndlessPilotView::Shape::PORTRAIT);
  // In portrait the direction buttons take the kit's portrait size for the window.
  const ui::Vec2 size = VelmorUI::portrait_direction_size({412, 915});
  EXPECT_EQ(p.view().directions[1]->custom_minimum_size(), size);
  // The queue line rides in the pad and is cut with an ellipsis when long.
  EXPECT_TRUE(p.view().pad->is_ancestor_of(p.view().queue));
  EXPECT_TRUE(p.view().queue->ellipsis());
  key(Key::ESCAPE);
  ASSERT_EQ(p.state, "paused");
  resize(915, 412);
  EXPECT_TRUE(p.board().horizontal());
  EXPECT_FALSE(p.board().view().snap());  // posed at once
  EXPECT_EQ(p.view().shape(), EndlessPilotView::Shape::LANDSCAPE);
  auto* stage = dynamic_cast<ui::GridContainer*>(p.find_descendant("StageGrid"));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->columns(), 2);  // the pad beside the map
  EXPECT_FALSE(p.view().pad->is_ancestor_of(p.view().queue));
  EXPECT_GE(p.view().directions[1]->size().x, 44.0f);
  EXPECT_GE(p.view().directions[1]->size().y, 48.0f);
  key(Key::ESCAPE);
  EXPECT_EQ(p.state, "play");
  // On the result card the board keeps its axis until the next run.
  p.run.loss_reason = "time";
  frame();
  resize(412, 915);
  EXPECT_TRUE(p.board().horizontal());
}

TEST_F(Controls, EveryButtonIsWideEnoughAndOnlyTheOpenersTakeFocus) {
  auto check = [&](EndlessPilot& p) {
    root->update_layout();
    std::vector<Node*> stack{&p};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      for (Node* c : n->children()) stack.push_back(c);
      auto* b = dynamic_cast<ui::Button*>(n);
      if (!b || !b->is_visible_in_tree()) continue;
      EXPECT_GE(b->size().x, 41.0f) << b->name();
      const bool opener = b->name() == "EndlessChooseTips" || b->name() == "EndlessPauseTips" ||
                          b->name() == "EndlessPauseReturnHome";
      EXPECT_EQ(b->focus_mode() != ui::FocusMode::NONE, opener) << b->name();
    }
  };
  for (ui::Vec2 window : {ui::Vec2(1280, 800), ui::Vec2(412, 915), ui::Vec2(700, 700)}) {
    SCOPED_TRACE(::testing::Message() << window.x << "x" << window.y);
    resize(window.x, window.y);
    EndlessPilot& p = open();
    check(p);
    p.request_start();
    frames(2);
    check(p);
    key(Key::ESCAPE);
    check(p);
    // Arrows on the pause card do not walk the focus to its home button.
    key(Key::LEFT);
    key(Key::SPACE);
    EXPECT_EQ(p.find_child(VelmorUI::PAUSE_CONFIRM_NAME), nullptr);
    key(Key::ESCAPE);
    EXPECT_EQ(p.state, "play");
    p.run.loss_reason = "fuel";
    frame();
    check(p);
    p.request_close();
    frames(2);
  }
}

}  // namespace
}  // namespace velmor::testing
