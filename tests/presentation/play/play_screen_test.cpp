// The play screen built by the game UI: when it is rebuilt, which controls each layout class
// has, what they send, and how the HUD follows the session.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/text_util.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/toggle_switch.h"
#include "play_fixture.h"
#include "presentation/ui/localization.h"

namespace velmor::testing {
namespace {

using ui::Button;
using ui::Control;
using ui::Label;
using ui::Vec2;

// The window shrinks twice. From 1300 to 1250 wide it stays in the desktop class, so the very same
// nodes must survive; at 1100 it falls into the compact class and the bars are built anew.
// Session, queue and fold flags live outside the rebuilt nodes and have to come through unchanged.
TEST_F(PlayScreenTest, RebuildsOnlyForAnotherLayoutClass) {
  make_play({1300, 800});
  VelmorSession& s = start(play_map());
  s.enqueue(E);
  s.enqueue(E);
  // A NodeRef turns false once its node is gone, which is how the tests tell a kept control from a
  // replaced one. A raw pointer could not show that: it would dangle, or by chance equal the
  // address of the new node.
  NodeRef<Control> top(named("GameplayTopHud"));
  ASSERT_TRUE(top);

  resize({1250, 760});
  frame();
  EXPECT_EQ(named("GameplayTopHud"), top.get()) << "same class: the HUD stays";

  play->_toggle_bottom_hud();  // no bars on the desktop: the flag alone is kept
  resize({1100, 760});
  frame();
  EXPECT_FALSE(top) << "compact: built anew";
  EXPECT_EQ(play->game_layout_class(), play_layout::LayoutClass::COMPACT_DESKTOP);
  EXPECT_EQ(play->screen, "game");
  EXPECT_EQ(chips(), (std::vector<std::string>{"→", "→"})) << "the same session and queue";
  // The flag set while the desktop had no bars to fold is still there after the rebuild, so a fold
  // chosen in one class is not lost on the way through another.
  EXPECT_TRUE(play->mobile_bottom_hud_collapsed());
}

// Pausing hides the HUD instead of destroying it, and show_game() brings the same nodes back if
// nothing they were built from has changed. Two changes force a rebuild on resume, each tried in
// turn: another layout class, and another language.
TEST_F(PlayScreenTest, PauseAndResumeKeepTheControlsUnlessSomethingChanged) {
  make_play({1280, 800});
  VelmorSession& s = start(play_map());
  NodeRef<Control> go(named("GameplayGo"));
  play->pause_over_hud();
  frame();
  ASSERT_TRUE(go) << "kept under the pause screen";
  EXPECT_FALSE(go->is_visible_in_tree());
  play->show_game(s, 0);
  frame();
  EXPECT_EQ(named("GameplayGo"), go.get());
  EXPECT_TRUE(go->is_visible_in_tree());
  // Resuming has to empty the store of suspended controls; entries left there would belong to a
  // HUD that is already back on the screen.
  EXPECT_TRUE(play->_suspended_hud.empty());

  // Rotated while paused: the resume builds for the new class.
  play->pause_over_hud();
  resize({800, 1200});
  play->show_game(s, 0);
  frame();
  EXPECT_FALSE(go);
  EXPECT_EQ(play->game_layout_class(), play_layout::LayoutClass::PORTRAIT);

  // A language chosen in the options opened from the pause screen.
  NodeRef<Control> again(named("GameplayGo"));
  // The earlier reference died with the rotation's rebuild, so a fresh one is taken before this
  // pause. The size stays as it is, which leaves the language as the only reason for the controls
  // to be replaced.
  play->pause_over_hud();
  play->language = "fr_FR";
  play->show_game(s, 0);
  frame();
  EXPECT_FALSE(again);
  EXPECT_NE(named("GameplayGo"), nullptr);
}

TEST_F(PlayScreenTest, ThePauseCardLeavesTheBoardsFramingAsItWas) {
  // The board stood still under the card and after it: nothing asks it for another framing while
  // the card (or the options opened from it) covers the play screen.
  for (Vec2 size : {Vec2(1280, 800), Vec2(412, 915)}) {
    // The tall size needs a phone behind it: 1236 x 2745 divided by the 3 passed along gives 412 x
    // 915, the window of this round. The end of the loop body puts the default device back, so
    // that the choice does not reach a later round.
    if (size.x < size.y) device = FakeDeviceQueries::android_phone({1236, 2745}, 3);
    make_play(size);
    std::vector<std::pair<double, double>> bands;
    Connection band = play->map_hud_band_requested.connect(
        [&](double top, double bottom) { bands.emplace_back(top, bottom); });
    VelmorSession& s = start(play_map());
    frame();
    ASSERT_FALSE(bands.empty());
    // The last request is the framing in force when the pause begins; earlier ones may come from
    // layout steps on the way there. The sum check after it makes sure that the bars really cover
    // something, since comparing zero with zero would prove nothing.
    const std::pair<double, double> framed = bands.back();
    EXPECT_GT(framed.first + framed.second, 0.1);
    // Both records are emptied after the first framing has settled, so whatever they hold later
    // was sent while the pause card or the options were up.
    requests.clear();
    bands.clear();
    play->show_pause();
    frame();
    play->show_options();
    frame();
    play->show_pause();
    frame();
    EXPECT_TRUE(bands.empty());
    // The front() in the message is evaluated only when the expectation fails, that is, when the
    // list has an entry. On the passing path it is never called on an empty vector.
    EXPECT_TRUE(requests.empty()) << requests.front();
    play->show_game(s, 0);
    frame();
    // Resuming may send the band again or stay silent; both are accepted. What is not accepted is
    // a different value, even for one frame, because the board would visibly move.
    for (const auto& b : bands) {
      EXPECT_NEAR(b.first, framed.first, 1e-6);
      EXPECT_NEAR(b.second, framed.second, 1e-6);
    }
    // Leaving for the home gives the board the whole screen again.
    play->show_pause();
    play->show_menu();
    frame();
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.back(), std::pair(0.0, 0.0));
    play->queue_free();
    frame();
    device = FakeDeviceQueries();
  }
}

TEST_F(PlayScreenTest, ControlsOfEachLayoutClass) {
  struct Case {
    const char* name;
    FakeDeviceQueries device;
    Vec2 size;
    bool web_build;
    play_layout::LayoutClass layout;
    // The rows below fill these flags by position, so the order here matters: queue caption,
    // follow button, event toast, direction cross, bar toggles, and symbols in place of words on
    // the undo and clear buttons. A new flag needs a value in every row, at the same place.
    bool caption, follow, toast, cross, bar_toggles, symbols;
  };
  using LC = play_layout::LayoutClass;
  FakeDeviceQueries desktop, touch_page = FakeDeviceQueries::web_page({700, 600}, true);
  FakeDeviceQueries phone = FakeDeviceQueries::android_phone({2745, 1236}, 3);
  FakeDeviceQueries portrait_page = FakeDeviceQueries::web_page({390, 844}, true);
  const Case cases[] = {
      {"desktop", desktop, {1280, 800}, false, LC::DESKTOP, true, true, true, false, false, false},
      {"compact",
       desktop,
       {1100, 760},
       false,
       LC::COMPACT_DESKTOP,
       true,
       true,
       true,
       true,
       false,
       false},
      {"side wide", phone, {1024, 600}, false, LC::SIDE, false, true, true, true, true, false},
      // Too narrow for "DESFAZER" and "LIMPAR" side by side: the symbols.
      {"side narrow", phone, {700, 500}, false, LC::SIDE, false, true, true, false, true, true},
      {"mobile bar",
       phone,
       {800, 700},
       false,
       LC::MOBILE_BAR,
       false,
       true,
       true,
       false,
       true,
       false},
      {"portrait", phone, {412, 915}, false, LC::PORTRAIT, false, true, true, true, true, true},
      {"web inline",
       touch_page,
       {700, 600},
       true,
       LC::WEB_INLINE,
       false,
       false,
       true,
       false,
       true,
       true},
      {"web portrait",
       portrait_page,
       {390, 844},
       true,
       LC::PORTRAIT,
       false,
       false,
       false,
       true,
       true,
       true},
  };
  // Each row builds a fresh screen and frees it at the end, with a frame in between for the
  // removal, so a lookup by name in the next round cannot find a control of the last one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device = c.device;
    make_play(c.size, c.web_build);
    start(play_map());
    EXPECT_EQ(play->game_layout_class(), c.layout);
    for (const char* always :
         {"GameplayTopHud", "GameplayBottomHud", "GameplayTitle", "GameplayPause", "GameplayGo",
          "GameplayUndo", "GameplayClear", "ArrowActiveSlot", "ArrowSequenceScroll",
          "ArrowChipsRow", "GameplayQueueLine", "GameplayStatusLine", "GameplayFeedback",
          "GameplayTrafficRoutes", "MapResetButton"})
      EXPECT_NE(named(always), nullptr) << always;
    for (const char* metric :
         {"Metric_score", "Metric_fuel", "Metric_orders", "Metric_time", "Metric_lives"})
      EXPECT_NE(named(metric), nullptr) << metric;
    // Exactly one button per direction: a count of 0 means a missing arrow, and 2 would mean that
    // two direction pads were built side by side in one class.
    for (const char* arrow :
         {"ACCESS_ROUTE_UP", "ACCESS_ROUTE_LEFT", "ACCESS_ROUTE_DOWN", "ACCESS_ROUTE_RIGHT"})
      EXPECT_EQ(buttons(arrow).size(), 1u) << arrow;
    // Comparing existence with the flag checks both ways: a control missing where it belongs
    // fails, and so does one present where the class should not have it.
    EXPECT_EQ(named("QueueCaption") != nullptr, c.caption);
    EXPECT_EQ(named("FollowVehicleHud") != nullptr, c.follow);
    EXPECT_EQ(named("GameplayEventToast") != nullptr, c.toast);
    // The cross goes by another name in portrait, so either name counts as having one.
    EXPECT_EQ(named("DirectionCross") != nullptr || named("PortraitDirectionPad") != nullptr,
              c.cross);
    EXPECT_EQ(named("GameplayTopReveal") != nullptr, c.bar_toggles);
    EXPECT_EQ(named("GameplayBottomCollapse") != nullptr, c.bar_toggles);
    // In the side class the arrows stand either as a cross or as a grid, never both. At 1024 x 600
    // the row expects the cross and therefore no grid; at 700 x 500 it expects the grid.
    if (c.layout == LC::SIDE) {
      EXPECT_EQ(named("DirectionGrid") != nullptr, !c.cross);
    }
    auto* undo = named<Button>("GameplayUndo");
    auto* clear = named<Button>("GameplayClear");
    EXPECT_EQ(undo->text(), c.symbols ? "↶" : "DESFAZER");
    EXPECT_EQ(clear->text(), c.symbols ? "×" : "LIMPAR");
    // A bare symbol tells a screen reader nothing, so when the words leave the button's face they
    // must remain in its accessibility name and in its tooltip.
    if (c.symbols) {
      EXPECT_EQ(undo->accessibility_name(), "DESFAZER");
      EXPECT_EQ(undo->tooltip_text(), "DESFAZER");
      EXPECT_EQ(clear->accessibility_name(), "LIMPAR");
      EXPECT_EQ(clear->tooltip_text(), "LIMPAR");
    }
    if (c.layout == LC::PORTRAIT) {
      EXPECT_NE(named("PortraitActionStack"), nullptr);
      EXPECT_NE(named("PortraitEditActions"), nullptr);
      EXPECT_EQ(named<Button>("GameplayGo")->accessibility_name(), "IR  ▶");
    }
    play->queue_free();
    frame();
  }

  // A map without traffic has no routes toggle.
  device = desktop;
  make_play({1280, 800});
  // The empty list overrides the traffic of the usual test map; with no route to draw, the button
  // must be missing altogether, not merely disabled.
  start(play_map({{"traffic", Json::array()}}));
  EXPECT_EQ(named("GameplayTrafficRoutes"), nullptr);
}

// Every control of the two bars stands on the screen in every language, at the tightest size of
// each class (a control inside a scrolling area may lie beyond it: it scrolls into view).
TEST_F(PlayScreenTest, BarsStayOnTheScreenInEveryLanguage) {
  FakeDeviceQueries desktop;
  FakeDeviceQueries phone = FakeDeviceQueries::android_phone({2745, 1236}, 3);
  const std::vector<Arrangement> arrangements = {
      {"narrowest desktop", desktop, {1180, 680}, false},
      {"desktop", desktop, {1280, 800}, false},
      {"narrowest compact desktop", desktop, {760, 600}, false},
      {"side", phone, {640, 500}, false},
      {"mobile bar, short and wide", phone, {650, 530}, false},
      {"mobile bar", phone, {800, 700}, false},
      {"portrait", phone, {360, 640}, false},
      {"web inline", FakeDeviceQueries::web_page({600, 560}, true), {600, 560}, true},
      {"web portrait", FakeDeviceQueries::web_page({360, 640}, true), {360, 640}, true},
  };
  // Walks the visible controls below a node and checks each rectangle against the window. It is a
  // std::function because the lambda calls itself by name, and it captures itself by reference, so
  // it must not outlive this variable.
  std::function<void(const Node&, Vec2, const std::string&)> inside =
      [&](const Node& node, Vec2 size, const std::string& at) {
        for (Node* child : node.children()) {
          auto* c = dynamic_cast<Control*>(child);
          // A hidden control, such as a folded bar's counterpart, is skipped together with
          // everything below it, and so is a child that is no Control at all.
          if (!c || !c->is_visible_in_tree()) continue;
          ui::Rect2 r = c->global_rect();
          // One unit of slack on each side absorbs rounding: in a window 1180 wide, a left edge at
          // -1 and a right edge at 1181 still pass.
          EXPECT_TRUE(r.position.x >= -1 && r.position.y >= -1 && r.right() <= size.x + 1 &&
                      r.bottom() <= size.y + 1)
              << at << " " << c->name() << " at " << r.position.x << "," << r.position.y << " size "
              << r.size.x << "x" << r.size.y;
          // A scrolling area is itself checked, but its content is not: chips beyond its edge are
          // normal there.
          if (!dynamic_cast<ui::ScrollContainer*>(c)) inside(*c, size, at);
        }
      };
  in_every_arrangement(arrangements, play_map(), [&](VelmorSession& s, const Arrangement& a) {
    // Seven moves, with the S splitting the run, fill the strip with grouped arrows as well as a
    // single one, so that the bars are measured with real content and not with the empty-queue
    // hint.
    for (GridCell move : {E, E, E, S, E, E, E}) s.enqueue(move);
    frame();
    frame();
    inside(*play, a.size, "planning");
    // The IR button's longest caption.
    s.execute_order();
    // One tick is enough to be under way. The captions then change, and longer words can push a
    // neighbour off the screen although the planning state fitted.
    s.advance_sim(1);
    frame();
    frame();
    inside(*play, a.size, "driving");
  });
}

// The feedback line keeps every word of the stop's sentence, the longest the player must read
// before planning the next leg, in every language and arrangement.
TEST_F(PlayScreenTest, FeedbackLineShowsItsWholeSentence) {
  FakeDeviceQueries desktop;
  FakeDeviceQueries phone = FakeDeviceQueries::android_phone({2745, 1236}, 3);
  const std::vector<Arrangement> arrangements = {
      {"desktop", desktop, {1280, 800}, false},
      {"narrowest desktop", desktop, {1180, 680}, false},
      {"compact desktop", desktop, {760, 600}, false},
      {"phone portrait", FakeDeviceQueries::android_phone({1236, 2745}, 3), {412, 915}, false},
      {"mobile bar, short and wide", phone, {650, 530}, false},
      {"web inline", FakeDeviceQueries::web_page({600, 560}, true), {600, 560}, true},
  };
  in_every_arrangement(arrangements, play_map(), [&](VelmorSession& s, const Arrangement&) {
    for (GridCell move : {E, E, E, E}) s.enqueue(move);
    ASSERT_TRUE(s.execute_order());
    // The order is driven until planning returns, with a ceiling of 40 ticks. If the session never
    // got there, the assertion after the loop would fail instead of the test hanging.
    for (int i = 0; i < 40 && s.phase() != SessionPhase::PLANNING; ++i) s.advance_sim(1);
    ASSERT_EQ(s.phase(), SessionPhase::PLANNING);
    frame();
    frame();
    auto* line = named<Label>("GameplayFeedback");
    ASSERT_NE(line, nullptr);
    // The expected text comes from the session's feedback in the language now applied, so the test
    // holds no sentence of its own and follows the translations.
    const std::string sentence = Localization::message(s.feedback());
    ASSERT_EQ(line->text(), sentence);
    // Comparing text() is not enough, because a label may hold the whole sentence and draw less.
    // So the glyphs really laid out are counted. Spaces are left out on both sides, since a line
    // break can swallow one.
    size_t shown = 0;
    for (const ui::LayoutLine& l : line->text_layout().lines()) {
      EXPECT_LE(l.width, line->size().x + 0.5f);
      for (const ui::LayoutGlyph& g : l.glyphs) {
        // An ellipsis is a sure sign of trimming. The count further down also catches whole lines
        // dropped without one.
        EXPECT_NE(g.cp, U'\u2026') << "cut";
        if (g.cp != U' ') ++shown;
      }
    }
    size_t letters = 0;
    // Counts code points, not bytes: "Colisão! 2/3 vidas" has 18 characters, two of them spaces,
    // and so counts 16, although the ã takes two bytes in UTF-8.
    for (char32_t cp : text::utf8_decode(sentence)) letters += cp != U' ';
    EXPECT_EQ(shown, letters);
  });
}

// Fingers need room: on a touch page every button of the bars and every bar toggle is at least
// 44 x 44 (IR at least 58 wide); with a mobile HUD IR and the edit buttons stand at least as tall
// as the touch height.
TEST_F(PlayScreenTest, TouchTargetsMeetTheirLeastSizes) {
  struct Case {
    const char* name;
    FakeDeviceQueries device;
    Vec2 size;
    bool web_build;
  };
  const Case cases[] = {
      {"web inline", FakeDeviceQueries::web_page({700, 600}, true), {700, 600}, true},
      {"web portrait", FakeDeviceQueries::web_page({390, 844}, true), {390, 844}, true},
      {"web side", FakeDeviceQueries::web_page({1000, 600}, true), {1000, 600}, true},
      {"phone portrait", FakeDeviceQueries::android_phone({1236, 2745}, 3), {412, 915}, false},
      {"phone sideways", FakeDeviceQueries::android_phone({2745, 1236}, 3), {915, 412}, false},
      {"phone mobile bar", FakeDeviceQueries::android_phone({1950, 1560}, 3), {800, 700}, false},
  };
  // Collects the visible buttons at any depth. Unlike the walk that checks the screen edges, it
  // also goes into scrolling areas, because a button in there is pressed with a finger too.
  std::function<void(const Node&, std::vector<Button*>&)> all_buttons =
      [&](const Node& node, std::vector<Button*>& out) {
        for (Node* child : node.children()) {
          if (auto* b = dynamic_cast<Button*>(child); b && b->is_visible_in_tree())
            out.push_back(b);
          all_buttons(*child, out);
        }
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device = c.device;
    make_play(c.size, c.web_build);
    start(play_map());
    frame();
    // The touch height is asked of the built screen, so the limits below follow the device of the
    // case and need no number per phone.
    const float touch = play->_touch_height();
    std::vector<Button*> shown;
    all_buttons(*play, shown);
    // Without this check, an empty list would let the loop below pass with nothing measured.
    ASSERT_FALSE(shown.empty());
    for (Button* b : shown) {
      Vec2 size = b->size();
      if (c.web_build) {
        EXPECT_GE(size.x, 44) << b->name();
        EXPECT_GE(size.y, 44) << b->name();
      }
      // The portrait row has its own sizes: IR 44 x 46, the edit symbols 44 x 44.
      const bool portrait = play->game_layout_class() == play_layout::LayoutClass::PORTRAIT;
      if (b->name() == "GameplayGo") {
        if (c.web_build) {
          EXPECT_GE(size.x, 58);
        }
        // Outside portrait the taller of 48 and the touch height counts, less half a unit for
        // rounding: a touch height of 56 would ask for 55.5, one of 40 for 47.5. Portrait has a
        // fixed floor of 46 with no slack.
        EXPECT_GE(size.y, portrait ? 46.0f : std::max(48.0f, touch) - 0.5f) << "IR";
      }
      if (b->name() == "GameplayUndo" || b->name() == "GameplayClear") {
        EXPECT_GE(size.x, 44) << b->name();
        EXPECT_GE(size.y, portrait ? 44.0f : std::max(46.0f, touch) - 0.5f) << b->name();
      }
    }
    play->queue_free();
    frame();
  }
}

TEST_F(PlayScreenTest, ControlsSendTheirNotifications) {
  make_play({1280, 800});
  start(play_map());
  std::vector<std::string> sent;
  // Holds the connections until the test ends, so that the recorders keep listening through all
  // the presses.
  std::vector<Connection> keep;
  keep.push_back(play->move_requested.connect([&](GridCell d) {
    sent.push_back("move " + std::to_string(d.row) + "," + std::to_string(d.col));
  }));
  keep.push_back(play->go_requested.connect([&] { sent.push_back("go"); }));
  keep.push_back(play->undo_requested.connect([&] { sent.push_back("undo"); }));
  keep.push_back(play->clear_requested.connect([&] { sent.push_back("clear"); }));
  keep.push_back(play->pause_requested.connect([&] { sent.push_back("pause"); }));
  keep.push_back(play->traffic_routes_toggled.connect(
      [&](bool on) { sent.push_back(std::string("routes ") + (on ? "on" : "off")); }));
  keep.push_back(play->car_camera_requested.connect(
      [&](bool on) { sent.push_back(std::string("camera ") + (on ? "on" : "off")); }));

  // One press and what must follow from it: the notification as the recorders spell it, and the
  // sound. A null sound means that the press must stay silent, not that the sound goes unchecked.
  struct Press {
    Button* button;
    const char* sent;
    const char* sound;
  };
  session->enqueue(E);  // so that IR is enabled
  const Press presses[] = {
      {buttons("ACCESS_ROUTE_UP")[0], "move -1,0", "arrow"},
      {buttons("ACCESS_ROUTE_LEFT")[0], "move 0,-1", "arrow"},
      {buttons("ACCESS_ROUTE_DOWN")[0], "move 1,0", "arrow"},
      {buttons("ACCESS_ROUTE_RIGHT")[0], "move 0,1", "arrow"},
      {named<Button>("GameplayGo"), "go", "click"},
      {named<Button>("GameplayUndo"), "undo", "click"},
      {named<Button>("GameplayClear"), "clear", "click"},
      {named<Button>("GameplayPause"), "pause", "click"},
      {named<Button>("GameplayTrafficRoutes"), "routes on", "click"},
      {named<Button>("FollowVehicleHud"), "camera off", nullptr},
  };
  // Both records are cleared before each press and then compared whole, so a second notification
  // or an extra sound fails just as a missing one does.
  for (const Press& p : presses) {
    ASSERT_NE(p.button, nullptr) << p.sent;
    sent.clear();
    audio->calls.clear();
    click(*p.button);
    frame();
    EXPECT_EQ(sent, std::vector<std::string>{p.sent});
    EXPECT_EQ(audio->calls,
              p.sound ? std::vector<std::string>{p.sound} : std::vector<std::string>{})
        << p.sent;
  }
  // The follow button starts switched on, which is why its first press reports "camera off"; the
  // screen's own flag has to agree with what was sent.
  EXPECT_FALSE(play->car_camera_enabled);
  // The session refuses moves outside planning; the buttons still speak.
  session->set_paused(true);
  sent.clear();
  click(*buttons("ACCESS_ROUTE_UP")[0]);
  frame();
  // The screen does not filter moves by the state of the session. It passes the wish on, and
  // refusing it is the session's task.
  EXPECT_EQ(sent, std::vector<std::string>{"move -1,0"});
}

// Two lifetimes are told apart: a rebuild within an attempt carries the routes choice over to the
// new button, while starting another attempt resets it.
TEST_F(PlayScreenTest, RoutesToggleKeepsThePlayersChoiceWithinAnAttempt) {
  make_play({1300, 800});
  start(play_map());
  std::vector<bool> told;
  Connection c = play->traffic_routes_toggled.connect([&](bool on) { told.push_back(on); });
  click(*named<Button>("GameplayTrafficRoutes"));
  frame();
  resize({1100, 760});  // rebuilt for the compact class
  frame();
  EXPECT_TRUE(named<Button>("GameplayTrafficRoutes")->button_pressed());
  // Still one entry: restoring the pressed state on the rebuilt button must not announce it a
  // second time, as the board already shows the routes.
  EXPECT_EQ(told, std::vector<bool>{true});
  // The next attempt starts with the routes hidden, and the board is told so.
  start(play_map({{"id", "other"}}));
  EXPECT_FALSE(named<Button>("GameplayTrafficRoutes")->button_pressed());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(PlayScreenTest, MobileBarsCollapseAndAskTheBoardForRoom) {
  device = FakeDeviceQueries::android_phone({1950, 1560}, 3);
  make_play({650, 520});  // short touch landscape
  start(play_map());
  ASSERT_EQ(play->game_layout_class(), play_layout::LayoutClass::MOBILE_BAR);
  // The room for side panels is requested first, as zero, and then the scale. The scale falls as
  // bars fold: 1.42 with both open, 1.24 without the top one, 0.90 without either.
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000", "scale 1.42"}));

  requests.clear();
  audio->calls.clear();
  click(*named<Button>("GameplayTopCollapse"));
  frame();
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000", "scale 1.24"}));
  EXPECT_EQ(audio->count("click"), 1u);
  // Folding hides the bar and shows its reveal button; the bar stays in the tree, so it can still
  // be found by name and opened again.
  EXPECT_FALSE(named("GameplayTopHud")->is_visible());
  EXPECT_TRUE(named("GameplayTopReveal")->is_visible());

  requests.clear();
  click(*named<Button>("GameplayBottomCollapse"));
  frame();
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000", "scale 0.90"}));
  EXPECT_TRUE(named("GameplayBottomReveal")->is_visible());

  // The next map keeps both bars collapsed.
  start(play_map({{"id", "next_map"}}), 1);
  EXPECT_FALSE(named("GameplayTopHud")->is_visible());
  EXPECT_FALSE(named("GameplayBottomHud")->is_visible());
  requests.clear();
  click(*named<Button>("GameplayTopReveal"));
  frame();
  // With the top bar back and the bottom one still folded the scale is 1.06. The top bar adds 0.16
  // here but took away 0.18 before, so each combination of bars has its own value and the steps
  // cannot simply be added up.
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000", "scale 1.06"}));
}

// With panels at the sides, folding one of them changes nothing for the board: the request stays
// at 0.255. Only when the second goes too does it fall to zero, together with a scale of 1.00. The
// requests are compared in order, and without a frame, as they go out during the call.
TEST_F(PlayScreenTest, SidePanelsGiveTheirRoomBackOnlyWhenBothBarsAreAway) {
  device = FakeDeviceQueries::android_phone({2745, 1236}, 3);
  make_play({915, 412});
  start(play_map());
  ASSERT_TRUE(play->game_layout_flags().side);
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.255"}));
  requests.clear();
  play->_toggle_top_hud();
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.255"}));
  requests.clear();
  play->_toggle_bottom_hud();
  EXPECT_EQ(requests, (std::vector<std::string>{"scale 1.00", "side 0.000"}));
}

TEST_F(PlayScreenTest, DesktopAsksForNoSideRoomOnBuildAndRestore) {
  make_play({1280, 800});
  VelmorSession& s = start(play_map());
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000"}));
  play->pause_over_hud();
  requests.clear();
  play->show_game(s, 0);
  // Restoring the kept HUD builds nothing, yet the request must go out again, and alone: on the
  // desktop no scale goes with it.
  EXPECT_EQ(requests, (std::vector<std::string>{"side 0.000"}));
}

TEST_F(PlayScreenTest, QueueStripFollowsTheSession) {
  make_play({1280, 800});
  VelmorSession& s = start(play_map());
  EXPECT_EQ(named<Label>("QueueHint")->text(), "Adicione setas");
  EXPECT_EQ(named<Label>("GameplayQueueLine")->text(), "0 mov");

  for (GridCell m : {E, E, E, N, N}) s.enqueue(m);
  frame();
  // Three equal arrows in a row join into one chip with a count, while a pair stays as two chips:
  // E, E, E, N, N gives three chips, not two or five.
  EXPECT_EQ(chips(), (std::vector<std::string>{"→×3", "↑", "↑"}));
  // An update with the same queue keeps the chips.
  NodeRef<Node> first(play->queue_chips_row->children().front());
  // Updates arrive far more often than the queue changes. If each replaced the chips, this
  // reference would turn false and the strip would lose its place.
  play->update_game(s);
  EXPECT_TRUE(first);

  // Many arrows: the strip scrolls to its end two frames later.
  auto* strip = named<ui::ScrollContainer>("ArrowSequenceScroll");
  // The first N joins the two already queued; from then on N and S alternate, so no further run
  // forms and every arrow needs its own chip. That makes the strip overflow, which the scroll
  // check relies on.
  for (int i = 0; i < 30; ++i) s.enqueue(i % 2 ? S : N);
  frame();
  frame();
  frame();
  ASSERT_GT(strip->max_scroll().x, 0);
  // The target is rounded to a whole unit, so the comparison has to round as well: a limit of
  // 310.4 is reached at 310.
  EXPECT_FLOAT_EQ(strip->scroll().x, std::round(strip->max_scroll().x));

  // Driving the last arrow east: it shows only in the active slot.
  s.clear_queue();
  s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  frame();
  EXPECT_TRUE(named("ArrowActiveSlot")->is_visible());
  // The only arrow has moved from the strip into the active slot, so it must not show in both
  // places.
  EXPECT_EQ(chips(), std::vector<std::string>{});
  EXPECT_EQ(named<Label>("GameplayQueueLine")->text(), "Em movimento");
  EXPECT_FLOAT_EQ(strip->scroll().x, 0) << "launching scrolls back to the start";
  auto* active = dynamic_cast<Label*>(named("ActiveArrowChip")->children().front());
  EXPECT_EQ(active->text(), "▶ →");
  EXPECT_EQ(named<Button>("GameplayGo")->text(), "EM MOVIMENTO");
  EXPECT_TRUE(named<Button>("GameplayGo")->disabled());
}

TEST_F(PlayScreenTest, ToastIsAsWideAsItsWords) {
  for (Vec2 size : {Vec2(1280, 800), Vec2(412, 915)}) {
    if (size.x < size.y) device = FakeDeviceQueries::android_phone({1236, 2745}, 3);
    make_play(size);
    // With a canvas factor of 1 the rectangles read below are in the same units as the window
    // size, so the two can be compared directly.
    ui_root->set_content_scale_factor(1.0f);
    frame();
    VelmorSession& s = start(play_map({{"pickups", Json::array({pickup({0, 1}, "fuel", 1)})}}));
    s.enqueue(E);
    ASSERT_TRUE(s.execute_order());
    for (int i = 0; i < 12 && s.event_sequence() == 0; ++i) s.advance_sim(1);
    frame();
    auto* toast = named<ui::PanelContainer>("GameplayEventToast");
    ASSERT_TRUE(toast->is_visible());
    const ui::Rect2 r = toast->global_rect();
    auto* event = named<Label>("ToastEvent");
    // Measures the words with the label's own font and size, so the limit follows the text: words
    // 200 wide allow a panel of at most 248.
    const float words = event->theme_font()->string_width(event->text(), event->theme_font_size());
    // Its words and the panel's margins, centred; never wider than the screen.
    EXPECT_LE(r.size.x, words + 48) << size.x;
    EXPECT_NEAR(r.center().x, size.x / 2, 1.0f) << size.x;
    EXPECT_GE(r.left(), 0);
    EXPECT_LE(r.right(), size.x);
    play->queue_free();
    frame();
    device = FakeDeviceQueries();
  }
}

TEST_F(PlayScreenTest, TheStripsEndShowsWholeChips) {
  // Scrolled to its newest arrows, a narrow strip begins with a whole chip ("→×3" showed as ")").
  device = FakeDeviceQueries::android_phone({1080, 1920}, 3);
  make_play({360, 640});
  ui_root->set_content_scale_factor(1.0f);
  frame();
  VelmorSession& s = start(play_map());
  // Only the leading run of three is grouped, so these ten moves make eight chips, too many for a
  // strip on a screen 360 wide.
  for (GridCell m : {E, E, E, S, S, E, E, N, N, W}) s.enqueue(m);
  for (int i = 0; i < 5; ++i) frame();
  auto* strip = named<ui::ScrollContainer>("ArrowSequenceScroll");
  ASSERT_GT(strip->max_scroll().x, 0);
  const ui::Rect2 view = strip->global_rect();
  int whole = 0;
  for (Node* child : play->queue_chips_row->children()) {
    auto* chip = dynamic_cast<Control*>(child);
    const ui::Rect2 r = chip->global_rect();
    // Chips wholly to the left or right of the view are passed over. Those that remain must not
    // begin before the left edge; the right edge is covered by the check on the last chip.
    if (r.right() <= view.left() + 0.5f || r.left() >= view.right() - 0.5f)
      continue;  // not in view
    EXPECT_GE(r.left(), view.left() - 0.5f) << "a chip cut at the strip's left edge";
    ++whole;
  }
  // Guards the loop above, which would also pass if no chip at all were in view.
  EXPECT_GE(whole, 2);
  // The newest arrow is in view.
  const ui::Rect2 last =
      dynamic_cast<Control*>(play->queue_chips_row->children().back())->global_rect();
  EXPECT_LE(last.right(), view.right() + 0.5f);
}

TEST_F(PlayScreenTest, ToastHoldsThenFadesAndOldEventsRaiseNone) {
  make_play({1280, 800});
  // The can at (0, 1), the barricade the next step: one toast for both.
  Json level = play_map(
      {{"pickups", Json::array({pickup({0, 1}, "fuel", 1), pickup({0, 2}, "barricade")})}});
  VelmorSession& s = start(level);
  auto* toast = named<ui::PanelContainer>("GameplayEventToast");
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(toast->is_visible());
  s.enqueue(E);
  s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  for (int i = 0; i < 12 && s.collision_count() == 0; ++i) s.advance_sim(1);
  // The session still knows of the can taken just before the crash, and that lets one toast carry
  // both lines, in the collision's colour.
  ASSERT_FALSE(s.pickup_before_impact().empty());
  EXPECT_TRUE(toast->is_visible());
  EXPECT_TRUE(named("ToastPickup")->is_visible());
  EXPECT_EQ(named<Label>("ToastEvent")->theme_color("font_color"), play_hud::TOAST_COLLISION);
  // Twelve steps of 0.2 s make 2.4 s, just inside the hold of 2.45 s, so the toast is still fully
  // opaque. Three more reach 3.0 s, beyond the 2.8 s at which hold and fade are over.
  for (int i = 0; i < 12; ++i) frame(0.2);  // 2.4 s
  EXPECT_TRUE(toast->is_visible());
  EXPECT_FLOAT_EQ(toast->modulate().a, 1.0f);
  for (int i = 0; i < 3; ++i) frame(0.2);  // past 2.45 s and the 0.35 s fade
  EXPECT_FALSE(toast->is_visible());

  // A rebuild takes the events so far as shown.
  resize({1100, 760});
  frame();
  // The new toast is built while the session still holds the old event. Without marking it as
  // shown, turning or resizing the window would raise it again.
  EXPECT_FALSE(named("GameplayEventToast")->is_visible());
}

// A jerrycan shows in the fuel chip on the tick the van takes it, with its toast.
TEST_F(PlayScreenTest, FuelChipRisesWithTheCanAtOnce) {
  make_play({1280, 800});
  VelmorSession& s = start(play_map({{"pickups", Json::array({pickup({0, 2}, "fuel", 1)})}}));
  auto* fuel = play->header_labels["fuel"];
  ASSERT_NE(fuel, nullptr);
  EXPECT_EQ(fuel->text(), "40 L");
  s.enqueue(E);
  s.enqueue(E);
  s.enqueue(E);
  ASSERT_TRUE(s.execute_order());
  const int64_t before = s.fuel();
  // Stops on the very tick on which the fuel first differs from its value at launch. Had it
  // dropped instead of risen, the assertion that follows would catch it.
  for (int i = 0; i < 12 && s.fuel() == before; ++i) s.advance_sim(1);
  ASSERT_EQ(s.fuel(), before + 1);
  // No frame in between: the pickup's own change notice refreshed the chip.
  EXPECT_EQ(fuel->text(), "42 L");
  EXPECT_TRUE(named("GameplayEventToast")->is_visible());
  for (int i = 0; i < 8 && s.position() != GridCell{0, 3}; ++i) s.advance_sim(1);
  EXPECT_EQ(fuel->text(), "41 L");
}

// This class has no toast, so the collision must be told in the feedback line, with the warning
// colour. The N leads to a crash at once and costs one of three lives.
TEST_F(PlayScreenTest, WebPortraitShowsTheEventInTheFeedbackLine) {
  device = FakeDeviceQueries::web_page({390, 844}, true);
  make_play({390, 844}, true);
  VelmorSession& s = start(play_map());
  s.enqueue(N);
  ASSERT_TRUE(s.execute_order());
  for (int i = 0; i < 8 && s.collision_count() == 0; ++i) s.advance_sim(1);
  auto* feedback = named<Label>("GameplayFeedback");
  EXPECT_EQ(feedback->text(), "Colisão! 2/3 vidas");
  EXPECT_EQ(feedback->theme_color("font_color"), play_hud::FEEDBACK_WARNING);
}

TEST_F(PlayScreenTest, ExtraOrderDialogIsAskedForInItsPhase) {
  make_play({1280, 800});
  // The item's points pay for the extra order; three orders wander short of the stop.
  VelmorSession& s = start(play_map());
  // Every pass spends a whole order on a single move, so the orders run out after three steps and
  // the session offers an extra one instead of ending.
  for (GridCell move : {E, E, S}) {
    s.enqueue(move);
    ASSERT_TRUE(s.execute_order());
    drive_out(s);
  }
  ASSERT_EQ(s.phase(), SessionPhase::IR_CONTINUE);
  EXPECT_NE(play->ir_continue_dialog(), nullptr) << "the extra-order dialog was asked for";
}

TEST_F(PlayScreenTest, BarsTellTheBoardTheHeightTheyCover) {
  std::vector<std::pair<double, double>> bands;
  // Returns the latest band, or -1 for both shares if none has arrived. No real share is negative,
  // so a missing request cannot be mistaken for an uncovered board.
  auto band_of = [&] { return bands.empty() ? std::pair(-1.0, -1.0) : bands.back(); };
  auto record = [&] {
    return play->map_hud_band_requested.connect(
        [&](double top, double bottom) { bands.emplace_back(top, bottom); });
  };
  // Desktop: the shares are the bars' own edges, whatever their content made them.
  make_play({1280, 800});
  Connection desk = record();
  start(play_map());
  frame();
  ui::Rect2 top = named("GameplayTopHud")->global_rect();
  ui::Rect2 bottom = named("GameplayBottomHud")->global_rect();
  ASSERT_FALSE(bands.empty());
  // A share is the covered height over the window's: a top bar ending at 80 of 800 gives 0.1, and
  // a bottom bar beginning at 640 gives (800 - 640) / 800 = 0.2.
  EXPECT_NEAR(band_of().first, top.bottom() / 800.0, 1e-3);
  EXPECT_NEAR(band_of().second, (800.0 - bottom.top()) / 800.0, 1e-3);
  EXPECT_GT(band_of().second, band_of().first);
  // Off the play screen the board has the whole height again.
  play->show_menu();
  frame();
  EXPECT_EQ(band_of(), std::pair(0.0, 0.0));
}

TEST_F(PlayScreenTest, OnShortWindowsTheBarsLeaveTheBoardHalfTheHeight) {
  // A desktop window lower than the compact height keeps each bar to one row; the board keeps at
  // least half the window in every language, and the taller windows keep their arrangements.
  struct Case {
    Vec2 size;
    bool short_bars;
  };
  // Height decides here, not width: 1280 x 640 gets the short bars, while the narrower 1100 x 760
  // does not.
  for (const Case& c :
       {Case{{800, 500}, true}, Case{{853, 533}, true}, Case{{1024, 600}, true},
        Case{{1280, 640}, true}, Case{{1100, 760}, false}, Case{{1280, 800}, false}}) {
    for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
      SCOPED_TRACE(std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)) + " " +
                   locale);
      Localization::apply(locale);
      std::vector<std::pair<double, double>> bands;
      make_play(c.size);
      // The last screen's UI scaled the canvas for its window before its size was set.
      ui_root->set_content_scale_factor(1.0f);
      play->language = locale;
      Connection band = play->map_hud_band_requested.connect(
          [&](double top, double bottom) { bands.emplace_back(top, bottom); });
      VelmorSession& s = start(play_map());
      for (GridCell m : {GridCell{0, 1}, GridCell{0, 1}, GridCell{0, 1}}) s.enqueue(m);
      frame();
      frame();
      EXPECT_EQ(play->game_layout_flags().short_bars, c.short_bars);
      ASSERT_FALSE(bands.empty());
      // Both bars together may cover half the window at most, which is 250 of the 500 units in the
      // lowest case.
      EXPECT_LE(bands.back().first + bands.back().second, 0.5);
      for (const char* name : {"GameplayTopHud", "GameplayBottomHud"}) {
        const ui::Rect2 r = named(name)->global_rect();
        EXPECT_GE(r.left(), 0) << name;
        EXPECT_LE(r.right(), c.size.x) << name;
        EXPECT_GE(r.top(), 0) << name;
        EXPECT_LE(r.bottom(), c.size.y) << name;
      }
      play->queue_free();
      frame();
    }
  }
  // The language is set through a static call and outlives the screen, so it is put back for the
  // tests that run after this one.
  Localization::apply("pt_BR");
}

TEST_F(PlayScreenTest, TheRoutesToggleSaysWhatItsPressDoes) {
  for (Vec2 size : {Vec2(1280, 800), Vec2(800, 500)}) {
    make_play(size);
    start(play_map());
    Button* toggle = named<Button>("GameplayTrafficRoutes");
    ASSERT_NE(toggle, nullptr);
    // The caption names the next press, so it runs opposite to the state: the pressed toggle
    // offers to hide the routes. The narrower window of the two uses the shorter wording.
    const std::string show = size.x > 1000 ? "Ver rotas do trânsito" : "Ver rotas";
    const std::string hide = size.x > 1000 ? "Ocultar rotas do trânsito" : "Ocultar rotas";
    EXPECT_EQ(toggle->text(), show);
    click(*toggle);
    frame();
    EXPECT_TRUE(toggle->button_pressed());
    EXPECT_EQ(toggle->text(), hide);
    click(*toggle);
    frame();
    EXPECT_EQ(toggle->text(), show);
    play->queue_free();
    frame();
  }
}

TEST_F(PlayScreenTest, FoldedBarsAndSidePanelsCoverNoHeight) {
  std::vector<std::pair<double, double>> bands;
  auto band_of = [&] { return bands.empty() ? std::pair(-1.0, -1.0) : bands.back(); };
  device = FakeDeviceQueries::android_phone({2400, 2100}, 3);
  make_play({800, 700});
  Connection c = play->map_hud_band_requested.connect(
      [&](double top, double bottom) { bands.emplace_back(top, bottom); });
  start(play_map());
  frame();
  ASSERT_EQ(play->game_layout_class(), play_layout::LayoutClass::MOBILE_BAR);
  // Kept from before the first fold, to show that folding the top bar leaves the bottom share as
  // it was and that each bar reports for itself.
  const double bottom = band_of().second;
  EXPECT_GT(band_of().first, 0.05);
  EXPECT_GT(bottom, 0.2);
  play->_toggle_top_hud();
  frame();
  EXPECT_EQ(band_of().first, 0.0);
  EXPECT_NEAR(band_of().second, bottom, 1e-3);
  play->_toggle_bottom_hud();
  frame();
  EXPECT_EQ(band_of(), std::pair(0.0, 0.0));

  device = FakeDeviceQueries::android_phone({2745, 1236}, 3);
  resize({915, 412});
  start(play_map({{"id", "side"}}));
  // Earlier bands are dropped, so the zeros checked at the end must come from the unfolded side
  // panels and not from the folded bars of the last map.
  bands.clear();
  play->_toggle_top_hud();  // both bars were folded on the last map: unfold them
  play->_toggle_bottom_hud();
  frame();
  ASSERT_TRUE(play->game_layout_flags().side);
  ASSERT_TRUE(named("GameplayTopHud")->is_visible());
  ASSERT_FALSE(bands.empty());
  // Both panels are visible and still claim no height, because they stand beside the board and not
  // above or below it; their room is asked for as a side share instead.
  EXPECT_EQ(band_of(), std::pair(0.0, 0.0));
}

}  // namespace
}  // namespace velmor::testing
