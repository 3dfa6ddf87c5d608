/*
 * Presses keys in a world built from the shell's fakes and checks which screen is current, how
 * many moves stay queued and whether the key was marked as handled. The tests start from the same
 * state, an attempt being planned with two moves queued, so the expected counts are relative to
 * two. Screens and overlays are set directly on the fake UI, which leaves the attempt underneath
 * untouched. Later tests cover key repeats, the arrow keys, and the states in which the shortcuts
 * are blocked or go to the replay.
 */
#include <gtest/gtest.h>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

constexpr GridCell EAST{0, 1};

// A world on the play screen of a1 with two moves queued.
struct PlayingWorld {
  // The order matters: selecting a level leads to its preview, and planning must begin before
  // moves are queued.
  PlayingWorld() {
    Main& m = world.start();
    m._select_level(0);
    m._begin_planning();
    m._queue_move(EAST);
    m._queue_move(EAST);
  }
  Main& main() { return *world.raw; }
  // Gives 0 without a session, the same as for an empty queue.
  size_t queued() { return main().session() ? main().session()->queue().size() : 0; }
  ShellWorld world;
};

TEST(Keys, TheShortcutTable) {
  struct Case {
    const char* name;
    std::string screen;
    Key key;
    KeyModifiers mods;
    std::string expected_screen;
    // Counted from the two moves of the setup: 2 means the key left the queue alone, 1 that one
    // move went, 0 that it was emptied.
    size_t expected_queue;
    bool fullscreen;
    int undo_requests;
    int redo_requests;
  };
  KeyModifiers none, ctrl, ctrl_shift, shift;
  ctrl.ctrl = ctrl_shift.ctrl = true;
  ctrl_shift.shift = shift.shift = true;
  const Case cases[] = {
      {"Backspace removes the last move", "game", Key::BACKSPACE, none, "game", 1, false, 0, 0},
      {"Delete clears the queue", "game", Key::DELETE, none, "game", 0, false, 0, 0},
      {"Escape pauses the attempt", "game", Key::ESCAPE, none, "pause", 2, false, 0, 0},
      {"P pauses the attempt", "game", Key::P, none, "pause", 2, false, 0, 0},
      {"Escape closes the options", "options", Key::ESCAPE, none, "menu", 2, false, 0, 0},
      {"P does nothing on the options", "options", Key::P, none, "options", 2, false, 0, 0},
      {"P does nothing on the result", "result", Key::P, none, "result", 2, false, 0, 0},
      {"Ctrl+Z does nothing on the play screen", "game", Key::Z, ctrl, "game", 2, false, 0, 0},
      // A launched order takes its first move out of the queue as the van sets off.
      {"Shift+Space launches the order", "game", Key::SPACE, shift, "game", 1, false, 0, 0},
      {"keypad Enter launches the order", "game", Key::KP_ENTER, none, "game", 1, false, 0, 0},
      {"F11 goes full screen anywhere", "selection", Key::F11, none, "selection", 2, true, 0, 0},
      {"F8 opens nothing without developer rights", "menu", Key::F8, none, "menu", 2, false, 0, 0},
      {"Ctrl+Z asks the editor for an undo", "editor", Key::Z, ctrl, "editor", 2, false, 1, 0},
      {"Ctrl+Shift+Z asks for a redo", "editor", Key::Z, ctrl_shift, "editor", 2, false, 0, 1},
      {"Ctrl+Y asks for a redo", "editor", Key::Y, ctrl, "editor", 2, false, 0, 1},
      {"Ctrl+Shift+Y asks for a redo too", "editor", Key::Y, ctrl_shift, "editor", 2, false, 0, 1},
      {"Z alone does nothing in the editor", "editor", Key::Z, none, "editor", 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, since a removed move, a pause or full screen would otherwise
    // carry over into the next one.
    PlayingWorld playing;
    // Naming the screen directly runs no transition, so the attempt and its two moves survive even
    // in the "menu" and "editor" rows.
    playing.world.ui.current = c.screen;
    playing.world.press(c.key, false, c.mods);
    EXPECT_EQ(playing.world.ui.current, c.expected_screen);
    EXPECT_EQ(playing.queued(), c.expected_queue);
    EXPECT_EQ(playing.world.platform.is_fullscreen(), c.fullscreen);
    EXPECT_EQ(playing.world.ui.history_requests_undo, c.undo_requests);
    EXPECT_EQ(playing.world.ui.history_requests_redo, c.redo_requests);
    // Undo and redo are the keys here that must be marked as handled. Ctrl+Z in the editor gives 1
    // + 0 > 0, so true; Backspace on the play screen gives 0 + 0, so false, although it does act.
    const bool history_key = c.undo_requests + c.redo_requests > 0;
    EXPECT_EQ(playing.world.tree.is_input_handled(), history_key);
  }
}

TEST(Keys, HoldingBackspaceRemovesOneMove) {
  PlayingWorld playing;
  playing.world.press(Key::BACKSPACE);
  // The second argument marks a key repeat. The first press takes the queue from 2 to 1; if
  // repeats counted, the five that follow would empty it.
  for (int i = 0; i < 5; ++i) playing.world.press(Key::BACKSPACE, true);
  EXPECT_EQ(playing.queued(), 1u);
}

TEST(Keys, RestartAndResume) {
  PlayingWorld playing;
  playing.world.press(Key::P);
  EXPECT_EQ(playing.world.ui.current, "pause");
  // Escape works both ways: it pauses from the play screen and, on the pause screen, resumes the
  // same attempt.
  playing.world.press(Key::ESCAPE);
  EXPECT_EQ(playing.world.ui.current, "game");
  EXPECT_FALSE(playing.main().session()->paused());
  playing.world.press(Key::R);
  EXPECT_EQ(playing.queued(), 0u);  // a new attempt
  EXPECT_EQ(playing.world.ui.current, "game");
}

TEST(Keys, ArrowsQueueBeforeTheControlsAndPlayTheirSound) {
  PlayingWorld playing;
  for (Key key : {Key::RIGHT, Key::D, Key::UP, Key::W, Key::LEFT, Key::A, Key::DOWN, Key::S}) {
    playing.world.press(key);
    EXPECT_TRUE(playing.world.tree.is_input_handled());
  }
  playing.world.press(Key::RIGHT, true);  // a repeat queues nothing
  // Two moves from the setup plus one for each of the eight keys.
  EXPECT_EQ(playing.queued(), 10u);
  EXPECT_EQ(
      std::count(playing.world.audio.sounds.begin(), playing.world.audio.sounds.end(), "arrow"), 8);
  // While the van drives the sound plays and the session refuses the move.
  playing.world.press(Key::SPACE);
  // The refusal below means something only while the van is moving, so the test stops here if the
  // launch failed.
  ASSERT_EQ(playing.main().session()->phase(), SessionPhase::DRIVING);
  size_t sounds = playing.world.audio.sounds.size();
  // Read after the launch, because setting off already takes the first move out and a comparison
  // with 10 would fail.
  size_t queued = playing.queued();
  playing.world.press(Key::RIGHT);
  EXPECT_EQ(playing.world.audio.sounds.size(), sounds + 1);
  EXPECT_EQ(playing.world.audio.sounds.back(), "arrow");
  EXPECT_EQ(playing.queued(), queued);
  // The log agrees with the accepted moves, 2 + 8; neither the repeat nor the move refused while
  // driving adds an entry.
  EXPECT_EQ(std::count_if(playing.main().attempt().session_logger().entries().begin(),
                          playing.main().attempt().session_logger().entries().end(),
                          [](const Json& e) { return e["event"] == "movement_queued"; }),
            10);
}

TEST(Keys, NothingActsUnderTheTipOverlayOrWhileEndlessIsOpen) {
  PlayingWorld playing;
  playing.world.ui.tip_overlay = true;
  playing.world.press(Key::BACKSPACE);
  playing.world.press(Key::F11);
  EXPECT_EQ(playing.queued(), 2u);
  EXPECT_FALSE(playing.world.platform.is_fullscreen());
  // The overlay is still up, so a request to start planning must leave the preview in place too.
  playing.world.ui.current = "preview";
  playing.world.ui.signals.planning_requested.emit();
  EXPECT_EQ(playing.world.ui.current, "preview");

  // The overlay is lowered first, so that the open endless screen is the one thing left to block
  // F11.
  playing.world.ui.tip_overlay = false;
  playing.world.roads->endless = true;
  playing.world.press(Key::F11);
  EXPECT_FALSE(playing.world.platform.is_fullscreen());
}

TEST(Keys, TheReplayTakesEveryKey) {
  PlayingWorld playing;
  playing.world.review.is_playing = true;
  playing.world.press(Key::SPACE);
  EXPECT_EQ(playing.world.review.pauses, 1);
  // Backspace is swallowed during the replay: it is marked as handled, yet the attempt underneath
  // keeps both moves.
  playing.world.press(Key::BACKSPACE);
  EXPECT_EQ(playing.queued(), 2u);
  EXPECT_TRUE(playing.world.tree.is_input_handled());
  playing.world.press(Key::ESCAPE);
  EXPECT_EQ(playing.world.review.closes, 1);
  // Space paused the replay and did not launch the order, so the attempt is still being planned.
  EXPECT_EQ(playing.main().session()->phase(), SessionPhase::PLANNING);
}

}  // namespace
}  // namespace velmor::testing
