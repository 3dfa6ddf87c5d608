/*
 * Steps the main controller frame by frame against the shell's fakes and checks what it passes on
 * to the board, the session, the replay and the gesture reader. Tests change a screen or a flag on
 * a fake, run a few frames so that the loop can notice, then read the result. The first two start
 * from a home menu with its start-up finished; the others start a plain world and usually enter an
 * attempt.
 */
#include <gtest/gtest.h>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

constexpr GridCell EAST{0, 1};

// A desktop world past its start-up, on the home menu with its city behind it.
struct MenuWorld {
  explicit MenuWorld(bool fail_startup_city = false) : world(ShellRunOptions::desktop_run()) {
    // The flag belongs to Main itself and outlives a single world, so it must be cleared before
    // the start for the start-up to run again.
    Main::reset_startup_shown();
    world.covers.intro_available = false;
    world.board.fail_builds = fail_startup_city;
    world.start();
    world.frames(12);
    // Cleared once the start-up frames are over, so a requested failure hits that first city and
    // later builds can succeed.
    world.board.fail_builds = false;
  }
  Main& main() { return *world.raw; }
  ShellWorld world;
};

TEST(MainLoop, TheBoardFollowsTheScreens) {
  MenuWorld menu;
  ShellWorld& w = menu.world;
  ASSERT_EQ(w.ui.current, "menu");
  ASSERT_TRUE(w.board.visible());
  // Kept as a baseline: returning to the menu must leave this count unchanged.
  const int builds = w.board.incremental_builds;

  w.ui.current = "options";
  w.frames(2);
  EXPECT_TRUE(w.board.visible());
  EXPECT_TRUE(w.board.processing());

  w.ui.current = "selection";
  w.frames(1);
  EXPECT_FALSE(w.board.visible());
  EXPECT_FALSE(w.board.processing());

  // Back on the menu the same city is composed again without a rebuild.
  w.ui.current = "menu";
  // True at once, because the city is already built; when a build is still needed the presenter
  // answers false, as the next test shows.
  EXPECT_TRUE(w.ui.providers.city_menu_presenter(true, false));
  w.frames(3);
  EXPECT_TRUE(w.board.visible());
  EXPECT_TRUE(w.board.processing());
  EXPECT_EQ(w.board.incremental_builds, builds);

  // Under an overlay the board is stopped.
  w.ui.shown = false;
  w.frames(1);
  EXPECT_FALSE(w.board.processing());
}

TEST(MainLoop, TheMenuCityIsBuiltLaterAndAbandonedWhenTheMenuGoes) {
  MenuWorld menu(true);  // the start-up could not build the city
  ShellWorld& w = menu.world;
  ASSERT_EQ(w.ui.current, "menu");
  EXPECT_TRUE(menu.main().displayed_menu_level().empty());

  // Holding the build keeps it unfinished, so that the menu can be left in the middle of it.
  w.board.hold_builds = true;
  EXPECT_FALSE(w.ui.providers.city_menu_presenter(true, false));
  EXPECT_FALSE(w.board.visible());
  w.frames(2);
  EXPECT_EQ(menu.main().native_board_purpose(), "menu");
  w.ui.current = "modes";
  w.frames(1);
  // Leaving the menu empties the purpose and cancels the build, so a late city cannot appear
  // behind another screen.
  EXPECT_EQ(menu.main().native_board_purpose(), "");
  EXPECT_TRUE(journal_has(w.journal, "board.cancel_build"));
  // With no reveal recorded so far, the one found at the end must come from the second
  // presentation.
  EXPECT_FALSE(journal_has(w.journal, "ui.reveal_city"));

  // The next presentation builds it and reveals it.
  w.board.hold_builds = false;
  w.ui.current = "menu";
  w.ui.providers.city_menu_presenter(true, false);
  w.frames(3);
  EXPECT_TRUE(journal_has(w.journal, "ui.reveal_city"));
  EXPECT_EQ(menu.main().displayed_menu_level()["id"], "a1");
  EXPECT_TRUE(w.board.visible());
}

TEST(MainLoop, TheAttemptRunsOnTheFrameClockUnlessTheReplayPlays) {
  ShellWorld world;
  Main& main = world.start();
  main._select_level(0);
  main._begin_planning();
  world.frames(3, VelmorSession::SIM_DT);
  // Each frame lasts one simulation step, so three frames give three ticks, and the replay takes a
  // sample on each.
  EXPECT_EQ(main.session()->sim_tick(), 3);
  EXPECT_EQ(world.review.samples, 3);
  world.review.is_playing = true;
  world.frames(3, VelmorSession::SIM_DT);
  // While the replay plays, its own ticks advance and the session stays at tick 3.
  EXPECT_EQ(main.session()->sim_tick(), 3);
  EXPECT_EQ(world.review.ticks, 3);
}

TEST(MainLoop, TheRoomTheBarsAndPanelsTakeReachesTheBoard) {
  ShellWorld world;
  Main& main = world.start();
  main._select_level(0);
  main._begin_planning();
  ShellUiSignals& ui = world.ui.signals;
  ui.map_hud_band_requested.emit(0.12, 0.2);
  ui.map_hud_band_requested.emit(0.0, 0.0);  // a side layout, or off the play screen
  ui.map_side_hud_requested.emit(0.3);
  using Band = std::pair<double, double>;
  // Both requests arrive in order and unchanged. The pair of zeros is forwarded as well; without
  // it the board would keep the room reserved by the first.
  EXPECT_EQ(world.board.hud_bands, (std::vector<Band>{{0.12, 0.2}, {0.0, 0.0}}));
  EXPECT_DOUBLE_EQ(world.board.side_hud, 0.3);
}

TEST(MainLoop, AGestureStopsWhenTheVanSetsOffAndTheResetButtonFollows) {
  ShellWorld world;
  Main& main = world.start();
  main._select_level(0);
  world.board.framed_by_hand = true;
  world.frames(1);
  EXPECT_TRUE(world.gestures.callbacks.can_gesture());  // on the preview
  main._begin_planning();
  main._queue_move(EAST);
  world.gestures.active = true;
  world.frames(1);
  // Planning with a move queued does not interrupt a gesture; the launch below does, and cancels
  // it once.
  EXPECT_EQ(world.gestures.cancels, 0);
  main._execute_order();
  world.frames(1);
  EXPECT_EQ(world.gestures.cancels, 1);
  EXPECT_FALSE(world.gestures.callbacks.can_gesture());
}

TEST(MainLoop, AWaitingCatalogueIsAppliedOnlyOnAMenuScreen) {
  ShellWorld world;
  Main& main = world.start();
  Main::CatalogUpdate update;
  update.maps = Json::array({straight_level("s1")});
  update.chapters = Json::array({{{"id", 1}}});
  update.revision = 7;
  update.explicit_structure = true;
  world.roads->server_catalog = update;
  // Queued before the attempt begins, with no frame in between, so the update is still waiting
  // when play starts.
  main._queue_campaign_catalog_update();
  main._select_level(0);
  main._begin_planning();
  world.frames(2);
  // The revision and the levels stay as they were, since swapping the catalogue now would change
  // the maps under a running attempt.
  EXPECT_EQ(main._campaign_catalog_revision(), -1);
  EXPECT_EQ(main.levels()[0]["id"], "a1");
  world.ui.current = "menu";
  world.frames(2);
  // One application on the menu updates the revision, the UI's levels and the editor's templates
  // together, and leaves nothing pending.
  EXPECT_EQ(main._campaign_catalog_revision(), 7);
  EXPECT_EQ(world.ui.levels_given, update.maps);
  EXPECT_EQ(main.editor_templates(), update.maps);
  EXPECT_FALSE(main.catalog_update_pending());
}

TEST(MainLoop, InputPassesOnWhileTheExtraOrderIsOffered) {
  // An item on the way gives the points the extra order costs.
  Json level = straight_level("a1", 5, {{"pickups", {{{"at", {0, 1}}, {"kind", "collectible"}}}}});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
  Main& main = world.start();
  main._select_level(0);
  main._begin_planning();
  world.gestures.take_events = true;
  world.tree.push_input(InputEvent::touch(0, {10, 10}, true));
  EXPECT_TRUE(world.tree.is_input_handled());  // the gesture reader took it
  // Three one-step orders spend every order short of the stop: the extra order is offered.
  for (int order = 0; order < 3; ++order) {
    main._queue_move(EAST);
    main._execute_order();
    // The limit of 20 frames ends the wait even if the van never stops; the phase check after the
    // orders then reports it.
    for (int i = 0; i < 20 && main.session()->phase() == SessionPhase::DRIVING; ++i) {
      world.frames(1, VelmorSession::SIM_DT);
    }
  }
  ASSERT_EQ(main.session()->phase(), SessionPhase::IR_CONTINUE) << main.session()->feedback();
  world.tree.push_input(InputEvent::touch(0, {10, 10}, true));
  // The gesture reader would still take events, so an unhandled touch shows that the controller
  // let it pass before asking the reader.
  EXPECT_FALSE(world.tree.is_input_handled());
  world.press(Key::RIGHT);
  world.press(Key::ESCAPE);
  EXPECT_FALSE(world.tree.is_input_handled());
  // The arrow queued nothing, and Escape did not open the pause screen: both keys are left to the
  // offer.
  EXPECT_TRUE(main.session()->queue().empty());
  EXPECT_EQ(world.ui.current, "game");
}

}  // namespace
}  // namespace velmor::testing
