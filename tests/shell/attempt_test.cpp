/*
 * Plays attempts through the shell's Main on the fakes of a ShellWorld and checks what each one
 * leaves behind: events recorded for scoring, the play log, saved progress, sounds, vibration,
 * board framing and the screen shown. A typical test builds a world, sets its fakes, opens a map
 * with begin(), queues one-cell moves, executes them and lets drive_to_end() run frames until the
 * session is won or lost. Score reservations and ranked tickets have to be set before planning
 * begins, because whether the attempt records is already settled right after it. The vibration
 * device is set on a class, not an instance, so the fixture installs its own recorder and removes
 * it after each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/recording_haptics.h"
#include "persistence/progress_store.h"
#include "presentation/audio/android_haptics.h"
#include "presentation/ui/localization.h"
#include "shell/atelier/main_map_editor_cells.h"
#include "shell/atelier/main_map_editor_routes.h"
#include "shell_fakes.h"
#include "support/forked_child.h"

namespace velmor::testing {
namespace {

// Steps are {row, column} differences. The straight test maps run along row 0, so four EAST moves
// on a five-column map go from {0, 0} to {0, 4} and deliver.
constexpr GridCell EAST{0, 1};
constexpr GridCell SOUTH{1, 0};

// Builds one expected proof event as [tick, kind, ...]. The tests use kind 0 for a queued move
// followed by its row and column step, 1 for undo, 3 for the executed order and 4 for the end: {0,
// 0, 0, 1} is EAST queued at tick 0.
Json ev(std::initializer_list<int64_t> values) {
  Json event = Json::array();
  for (int64_t v : values) event.push_back(v);
  return event;
}

// Keeps one name per log entry in the log's order, so a position found in the names is also the
// position of that entry in entries().
std::vector<std::string> entry_names(const VelmorSessionLogger& logger) {
  std::vector<std::string> names;
  for (const Json& entry : logger.entries()) names.push_back(json::get_text(entry, "event"));
  return names;
}

// GoogleTest builds a new fixture object for each test, so the haptics recorder starts empty and
// its calls belong to one test alone.
class AttemptTest : public ::testing::Test {
 protected:
  // Resetting the preference as well keeps a vibration setting left by another test in this
  // process from changing what the recorder receives.
  void SetUp() override {
    AndroidHaptics::use_device(&haptics);
    AndroidHaptics::reset_preference();
  }
  // The recorder is destroyed with the fixture, so the device has to be taken back here or
  // AndroidHaptics would be left with a dangling pointer.
  void TearDown() override {
    AndroidHaptics::use_device(nullptr);
    AndroidHaptics::reset_preference();
  }

  // Opens a1 the plain way and begins the attempt.
  Main& begin(ShellWorld& world) {
    Main& main = world.start();
    main._select_level(0);
    main._begin_planning();
    EXPECT_EQ(world.ui.current, "game");
    return main;
  }
  // Runs frames of one tick each until the attempt ends.
  void drive_to_end(ShellWorld& world) {
    // One frame of SIM_DT advances one tick, so the limit is 400 ticks; an attempt that never ends
    // fails the assertion below instead of hanging. The session is tested first because it can be
    // null.
    for (int i = 0; i < 400 && world.raw->session() && !is_final(world.raw->session()->phase());
         ++i) {
      world.frames(1, VelmorSession::SIM_DT);
    }
    // A failed ASSERT in a helper leaves only the helper, and the test goes on. That is why
    // several callers check the phase again before they read results.
    ASSERT_TRUE(world.raw->session() && is_final(world.raw->session()->phase()));
  }

  RecordingHaptics haptics;
};

// Two games on one user folder, the second started before the first saved its win: each saves
// its own record afterwards, and neither win is lost.
TEST_F(AttemptTest, TwoGamesOnOneUserFolderKeepBothWins) {
  // Shared by the child process only; the first game repeats the same steps by hand further down
  // because it was started before the fork and must not be started again.
  auto win = [this](ShellWorld& world, int level) {
    Main& main = world.start();
    main._select_level(level);
    main._begin_planning();
    for (int i = 0; i < 4; ++i) main._queue_move(EAST);
    main._execute_order();
    drive_to_end(world);
    return journal_has(world.journal, "ui.result:won");
  };
  ShellWorld first;
  const std::filesystem::path folder = first.data.path();
  Json earlier = Json::object();
  // Level index 1 needs a1 completed, so this win is written to disk before either game loads its
  // progress.
  ProgressStore::record_win(earlier, "classic", "a1", 100, 1, 1.0, 0);  // a2 is open to play
  ASSERT_TRUE(ProgressStore::save_progress(folder / "progress.json", earlier));
  // The first game is running (its progress loaded) when the second one wins a2 and saves; then
  // the first one plays a1 again and saves its own record.
  Main& main = first.start();
  // The first game must hold its older progress, with a1 alone, before the child saves. Started
  // later, it would simply load both wins and the test would no longer exercise the merge.
  ASSERT_TRUE(main.runtime_initialized());
  ForkedChild second([&](ForkedChild&) {
    ShellWorld other;
    // The override comes after the second world is built and before win() starts it, so its game
    // loads and saves in the shared folder. In a forked process this setting does not reach the
    // parent.
    files::set_user_data_dir_override(folder);
    return win(other, 1) ? 0 : 1;
  });
  // Waiting here fixes the order: a2 is on disk before the first game saves again.
  ASSERT_EQ(second.wait(), 0);
  ASSERT_EQ(ProgressStore::load_progress(folder / "progress.json", Json())["completed"],
            Json({"a1", "a2"}));

  main._select_level(0);
  main._begin_planning();
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(first);
  ASSERT_TRUE(journal_has(first.journal, "ui.result:won"));
  Json saved = ProgressStore::load_progress(folder / "progress.json", Json());
  // The first game loaded only a1, so a2 can be in the file only if saving took in what the other
  // process had written. The same must hold for the overall list, the per-mode list and the
  // progress in memory.
  EXPECT_EQ(saved["completed"], Json({"a1", "a2"}));
  EXPECT_EQ(saved["mode_stats"]["classic"]["completed"], Json({"a1", "a2"}));
  EXPECT_EQ(main.catalog().progress()["completed"], Json({"a1", "a2"}))
      << "the game sees the other's win";
}

TEST_F(AttemptTest, AScoredAttemptRecordsExactlyWhatTheSessionTook) {
  ShellWorld world;
  // Without a reservation an ordinary map records no events, as the offline test below shows.
  world.roads->reserve_scores = true;
  Main& main = begin(world);
  Json finished;
  auto done =
      main.attempt().ordinary_map_finished.connect([&](const Json& events) { finished = events; });
  EXPECT_TRUE(main.recording_ordinary_map());

  // These four calls have nothing to act on or are not a single step. They must leave no event
  // behind, or the expected list would be longer.
  main._execute_order();     // nothing queued: refused, not recorded
  main._clear_queue();       // nothing to clear
  main._undo();              // nothing to undo
  main._queue_move({1, 1});  // not a step
  // Three EAST and one SOUTH are queued, SOUTH is undone and one EAST added, which leaves four
  // EAST in the queue. The undone move still stays in the proof, followed by its undo.
  for (int i = 0; i < 3; ++i) main._queue_move(EAST);
  main._queue_move(SOUTH);
  main._undo();
  main._queue_move(EAST);
  // Pausing and resuming go to the play log but not to the proof, so the events show no trace of
  // them.
  main._pause_game();
  main._queue_move(EAST);  // paused: refused
  main._execute_order();   // paused: refused
  main._resume_game();
  main._execute_order();
  drive_to_end(world);

  // The closing event carries the tick at which the session ended, so it is read from the session
  // after the drive rather than fixed in the test.
  const int64_t end = main.session()->sim_tick();
  const Json expected =
      Json::array({ev({0, 0, 0, 1}), ev({0, 0, 0, 1}), ev({0, 0, 0, 1}), ev({0, 0, 1, 0}),
                   ev({0, 1}), ev({0, 0, 0, 1}), ev({0, 3}), ev({end, 4})});
  EXPECT_EQ(main.session()->phase(), SessionPhase::WON);
  EXPECT_EQ(main.ranked_map_events(), expected);
  EXPECT_EQ(finished, expected);
  EXPECT_FALSE(main.recording_ordinary_map());
  // Five accepted moves give five arrows. The undo falls between the fourth and the fifth and adds
  // nothing, and neither does the move refused during the pause; the single pulse comes after the
  // last arrow.
  EXPECT_EQ(haptics.calls,
            (std::vector<std::string>{"arrow", "arrow", "arrow", "arrow", "arrow", "pulse"}));

  const std::vector<std::string> inputs = {"movement_queued", "movement_queued", "movement_queued",
                                           "movement_queued", "queue_undo",      "movement_queued",
                                           "paused",          "resumed",         "order_executed"};
  // The log also holds entries that are not player input, so only the names listed above are kept,
  // in their order, before comparing.
  std::vector<std::string> names = entry_names(main.attempt().session_logger());
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) seen.push_back(name);
  }
  EXPECT_EQ(seen, inputs);
  EXPECT_EQ(names.back(), "session_finished");
  const Json& order =
      main.attempt()
          .session_logger()
          .entries()[std::find(names.begin(), names.end(), "order_executed") - names.begin()];
  // The order logs the queue as it stood when executed: four EAST steps, without the SOUTH that
  // was undone.
  EXPECT_EQ(order["directions"], Json::array({{0, 1}, {0, 1}, {0, 1}, {0, 1}}));
}

// The world's reservation setting is left alone here, so the attempt has no proof, yet the win
// must still reach the progress file, with the figures taken from the session itself.
TEST_F(AttemptTest, OfflineNothingIsRecordedAndTheWinIsSaved) {
  ShellWorld world;
  Main& main = begin(world);
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  EXPECT_TRUE(main.ranked_map_events().empty());
  EXPECT_EQ(world.ui.rank_status, (std::vector<std::string>{"COMP_LOCAL_LOGIN"}));
  EXPECT_TRUE(journal_has(world.journal, "ui.result:won"));

  Json saved = ProgressStore::load_progress(world.data / "progress.json", Json::object());
  const Json& classic = saved["mode_stats"]["classic"];
  EXPECT_EQ(saved["completed"], Json({"a1"}));
  EXPECT_EQ(classic["best_scores"]["a1"], main.session()->official_score());
  EXPECT_EQ(classic["best_stars"]["a1"], VelmorSession::evaluate_stars(main.session())["stars"]);
  EXPECT_EQ(classic["best_fuel"]["a1"], main.session()->fuel());
  EXPECT_EQ(saved["schema_version"], 1);
  // The play log on disk ends with the attempt's end.
  std::string log = read_text(main.attempt().session_logger().current_path());
  EXPECT_NE(log.find("\"session_finished\""), std::string::npos);
}

TEST_F(AttemptTest, TheProofHoldsAtMostThirtyThousandEvents) {
  ShellWorld world;
  world.roads->reserve_scores = true;
  Main& main = begin(world);
  // Each round adds two events, a move and its undo, and leaves the queue empty. Half the limit in
  // rounds therefore fills the proof exactly while the queue never grows beyond one move.
  for (size_t i = 0; i < Main::MAX_MAP_PROOF_EVENTS / 2; ++i) {
    main._queue_move(EAST);
    main._undo();
  }
  ASSERT_EQ(main.ranked_map_events().size(), Main::MAX_MAP_PROOF_EVENTS);
  main._queue_move(EAST);
  EXPECT_EQ(main.session()->queue().size(), 1u);  // the session took it ...
  EXPECT_EQ(main.ranked_map_events().size(), Main::MAX_MAP_PROOF_EVENTS);  // ... unrecorded
  // The last event is still the undo of the final round, so the extra move neither replaced an
  // older event nor was added after it.
  EXPECT_EQ(main.ranked_map_events().back(), ev({0, 1}));
}

TEST_F(AttemptTest, ATestDriveRecordsNoProofAndNoProgress) {
  ShellWorld world;
  // Scores can be reserved here, so the empty proof below is due to the test drive itself and not
  // to a missing reservation.
  world.roads->reserve_scores = true;
  Main& main = world.start();
  Json map = EditorCells::new_editor_map();
  std::vector<GridCell> route = EditorRoutes::find_path(map);
  // A path of one cell would queue no moves, and the order would then be refused.
  ASSERT_GE(route.size(), 2u);
  main.atelier().set_editor_map(map);
  main._play_editor_map(map);
  ASSERT_TRUE(main.session());
  ASSERT_TRUE(main.testing_custom_map());
  // The route lists cells while the queue takes steps, so neighbouring cells are subtracted: from
  // {2, 0} to {2, 1} is {0, 1}. A route of n cells gives n - 1 moves.
  for (size_t i = 1; i < route.size(); ++i) main._queue_move(route[i] - route[i - 1]);
  main._execute_order();
  drive_to_end(world);
  EXPECT_EQ(main.session()->phase(), SessionPhase::WON);
  EXPECT_TRUE(main.ranked_map_events().empty());
  EXPECT_FALSE(std::filesystem::exists(world.data / "progress.json"));
  EXPECT_TRUE(world.ui.rank_status.empty());
  // Leaving the drive clears both the test flag and the session, so a campaign map opened next is
  // not taken for a test drive.
  main._return_to_selection();
  EXPECT_FALSE(main.testing_custom_map());
  EXPECT_FALSE(main.session());
}

TEST_F(AttemptTest, ATestDrivesPlayLogNamesTheModeItPlaysNotTheMenus) {
  // The menu shows OneShot; the edited map names no mode of its own (it plays classic), and a
  // second map asks for the delivery window.
  for (const char* own : {"", "delivery_window"}) {
    ShellWorld world;
    Main& main = world.start();
    // The menu's mode differs from both expected modes, so a log that took its mode from the menu
    // would fail in either round.
    main.catalog().assign_game_mode("oneshot");
    Json map = EditorCells::new_editor_map();
    if (*own) map["game_mode"] = own;
    main.atelier().set_editor_map(map);
    main._play_editor_map(map);
    ASSERT_TRUE(main.session());
    const Json& started = main.attempt().session_logger().entries().front();
    ASSERT_EQ(json::get_text(started, "event"), "session_started");
    EXPECT_EQ(json::get_text(started, "mode"), *own ? own : "classic") << own;
    EXPECT_EQ(started["custom_map"], true);
  }
}

TEST_F(AttemptTest, LeavingATestDriveReturnsToTheEditorOfTheSameProfile) {
  ShellWorld world;
  Main& main = world.start();
  main._open_map_editor();
  ASSERT_EQ(world.ui.current, "editor");
  main._play_editor_map(main.atelier().editor_map());
  ASSERT_EQ(world.ui.current, "game");
  main._return_to_selection();
  EXPECT_EQ(world.ui.current, "editor");
  // rfind with position 0 can match only at the start, so this checks the beginning of the status
  // and lets any text follow.
  EXPECT_EQ(world.ui.editor_status.back().rfind("Edição retomada.", 0), 0u);
  EXPECT_FALSE(main.testing_custom_map());

  // Another profile's edit is not resumed: the home menu opens.
  main._play_editor_map(main.atelier().editor_map());
  // The profile changes while the drive is running. The return compares it with the profile that
  // started the drive, so the change has to fall between these two calls.
  world.roads->scope = "0f0f";
  main._return_to_selection();
  EXPECT_EQ(world.ui.current, "menu");
}

TEST_F(AttemptTest, ARestartBuildsTheBoardAgainOnDesktop) {
  ShellWorld world(ShellRunOptions::desktop_run({"--no-preparacao"}));
  Main::reset_startup_shown();
  world.covers.intro_available = false;
  Main& main = world.start();
  main._select_level(0);
  world.frames(3);
  main._begin_planning();
  ASSERT_TRUE(main.session());
  // Holding the build keeps the restart half done, so the state in between can be checked: no
  // session, a hidden board and the purpose "restart". The first build must be over by now,
  // because the count on the next line is the baseline.
  world.board.hold_builds = true;
  const int builds = world.board.incremental_builds;
  main._restart_level();
  main._restart_level();  // ignored while the board is built again
  EXPECT_EQ(world.board.incremental_builds, builds + 1);
  EXPECT_EQ(main.native_board_purpose(), "restart");
  EXPECT_FALSE(main.session());
  EXPECT_FALSE(world.board.visible());
  // The session comes back only once the build has finished and frames have run, so the checks for
  // a ready board follow both steps.
  world.board.release_builds();
  world.frames(2);
  EXPECT_EQ(main.native_board_purpose(), "");
  ASSERT_TRUE(main.session());
  EXPECT_EQ(main.session()->phase(), SessionPhase::PLANNING);
  EXPECT_TRUE(world.board.visible());
  EXPECT_EQ(world.ui.current, "game");
}

TEST_F(AttemptTest, SoundsOfTheDriveAndOfTheEnd) {
  ShellWorld world;
  Main& main = begin(world);
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._undo();
  // After the undo three moves are left, so the first clear is heard. The second finds an empty
  // queue and must stay silent, which is why the list below has a single "cue:queue_clear".
  main._clear_queue();
  main._clear_queue();
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  // Three steps are heard; the step that delivers is heard only as the delivery.
  EXPECT_EQ(world.audio.sounds,
            (std::vector<std::string>{"cue:queue_undo", "cue:queue_clear", "launch", "step", "step",
                                      "step", "delivery_complete"}));
}

TEST_F(AttemptTest, ALostAttemptRecordsNothing) {
  // With one life, the first failure ends the attempt as lost instead of letting the player plan
  // again.
  Json level = straight_level("a1", 5, {{"lives", 1}});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
  world.roads->reserve_scores = true;
  Main& main = begin(world);
  bool emitted = false;
  auto done = main.attempt().ordinary_map_finished.connect([&](const Json&) { emitted = true; });
  // The start is in row 0, so a step of -1 row leaves the board. The queue accepts it, and the
  // failure comes only during the drive.
  main._queue_move({-1, 0});  // off the board
  main._execute_order();
  drive_to_end(world);
  ASSERT_EQ(main.session()->phase(), SessionPhase::LOST) << main.session()->feedback();
  // The attempt was being recorded, but the finished signal is kept for wins: a loss hands over no
  // proof and writes no progress file.
  EXPECT_FALSE(emitted);
  EXPECT_FALSE(std::filesystem::exists(world.data / "progress.json"));
  EXPECT_TRUE(journal_has(world.journal, "ui.result:lost"));
  EXPECT_EQ(world.audio.sounds.back(), "delivery_failed");
}

TEST_F(AttemptTest, LargeMapsStartInTheNavigationOverview) {
  // The two sizes lie on either side of the limit: 7 columns open in the overview, while 6 are
  // framed up to the destination at {0, 5}.
  for (int size : {6, 7}) {
    SCOPED_TRACE(size);
    Json level = straight_level("a1", size);
    ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
    begin(world);
    EXPECT_EQ(world.board.overview, size >= 7);
    if (size < 7) {
      ASSERT_FALSE(world.board.focus.empty());
      EXPECT_EQ(world.board.focus.back().second, (GridCell{0, size - 1}));
    }
  }
}

TEST_F(AttemptTest, PlanningAtAStopIsFramedLikeTheFirstPlanning) {
  // A stop half-way: the large map shows whole again, the small one frames the next leg.
  for (int size : {6, 7}) {
    SCOPED_TRACE(size);
    Json level = straight_level("a1", size, {{"checkpoints", Json::array({Json::array({0, 3})})}});
    ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
    Main& main = begin(world);
    // Three steps reach the stop at {0, 3}, where the session returns to planning instead of
    // ending. drive_to_end() would wait for a final phase, so the loop below watches for PLANNING.
    for (int i = 0; i < 3; ++i) main._queue_move(EAST);
    main._execute_order();
    EXPECT_FALSE(world.board.overview);
    EXPECT_TRUE(world.board.drive_camera);
    for (int i = 0; i < 400 && main.session()->phase() != SessionPhase::PLANNING; ++i) {
      world.frames(1, VelmorSession::SIM_DT);
    }
    ASSERT_EQ(main.session()->phase(), SessionPhase::PLANNING) << main.session()->feedback();
    ASSERT_EQ(main.session()->position(), (GridCell{0, 3}));
    EXPECT_FALSE(world.board.drive_camera);
    EXPECT_EQ(world.board.overview, size >= 7);
    if (size < 7) {
      ASSERT_FALSE(world.board.focus.empty());
      // At size 6 the frame now runs from the stop {0, 3} to the destination {0, 5}, not from the
      // map's start.
      EXPECT_EQ(world.board.focus.back(), (std::pair<GridCell, GridCell>{{0, 3}, {0, size - 1}}));
    }
  }
  // A map the player framed by hand stays as the player left it.
  Json level = straight_level("a1", 7, {{"checkpoints", Json::array({Json::array({0, 3})})}});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
  world.board.framed_by_hand = true;
  Main& main = begin(world);
  for (int i = 0; i < 3; ++i) main._queue_move(EAST);
  main._execute_order();
  world.board.framed_by_hand = true;  // framed again while driving
  for (int i = 0; i < 400 && main.session()->phase() != SessionPhase::PLANNING; ++i) {
    world.frames(1, VelmorSession::SIM_DT);
  }
  ASSERT_EQ(main.session()->phase(), SessionPhase::PLANNING);
  EXPECT_FALSE(world.board.overview);
}

TEST_F(AttemptTest, PauseOnlyFromThePlayScreenAndNeverDuringTheOffer) {
  ShellWorld world;
  Main& main = begin(world);
  // The screen is set by hand while the session is still running, so only the screen can be the
  // reason that the pause is refused.
  world.ui.current = "result";
  main._pause_game();
  EXPECT_FALSE(main.session()->paused());
  world.ui.current = "game";
  main._pause_game();
  EXPECT_TRUE(main.session()->paused());
  EXPECT_EQ(world.ui.current, "pause");
  main._resume_game();
  EXPECT_FALSE(main.session()->paused());
  EXPECT_EQ(world.ui.current, "game");
}

TEST_F(AttemptTest, RestartNextMapAndTheWayHome) {
  ShellWorld world;
  Main& main = begin(world);
  // The ticks are moved off 0 first; otherwise a restart that did nothing would pass the check
  // that follows.
  world.frames(5, VelmorSession::SIM_DT);
  ASSERT_EQ(main.session()->sim_tick(), 5);
  main._restart_level();
  // No frames run between the restart and this check, so in this world the new session must be
  // there as soon as the call returns. The desktop test above has to wait for the board instead.
  ASSERT_TRUE(main.session());
  EXPECT_EQ(main.session()->sim_tick(), 0);
  EXPECT_EQ(world.ui.current, "game");

  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  main._next_level();
  EXPECT_EQ(world.ui.current, "preview");
  EXPECT_EQ(main.catalog().current_level_index(), 1);
  EXPECT_FALSE(main.session());

  main._begin_planning();
  world.ui.current = "game";
  main._pause_game();
  main._return_from_paused_campaign();
  EXPECT_EQ(world.ui.current, "menu");
  EXPECT_FALSE(main.session());

  // From the last map there is no next one: back to the selection.
  main.catalog().progress()["completed"] = {"a1", "a2"};
  main._select_level(2);
  main._begin_planning();
  main._next_level();
  EXPECT_EQ(world.ui.current, "selection");
  // Asking for the next map from a last map that was not won does not count as finishing the
  // campaign. The counter stays 0 here and after a2, and becomes 1 only after a3 is won.
  EXPECT_EQ(world.ui.campaign_complete, 0);

  // The last map won: its next button says the campaign is done and stays on the result.
  auto win = [&] {
    main._begin_planning();
    for (int i = 0; i < 4; ++i) main._queue_move(EAST);
    main._execute_order();
    drive_to_end(world);
    ASSERT_EQ(world.ui.current, "result");
  };
  win();  // a2
  main._next_level();
  ASSERT_EQ(main.catalog().current_level_index(), 2);
  EXPECT_EQ(world.ui.campaign_complete, 0);
  win();  // a3, the last
  main._next_level();
  EXPECT_EQ(world.ui.campaign_complete, 1);
  EXPECT_EQ(world.ui.current, "result");
}

TEST_F(AttemptTest, FinishingAChapterAsksForFeedbackOncePerProfile) {
  Json levels = Json::array();
  for (int i = 0; i < 6; ++i) levels.push_back(straight_level("c" + std::to_string(i)));
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", levels}}));
  Main& main = world.start();
  auto win_last = [&] {
    // Progress is put back to five of six maps before each round, so each win completes the
    // chapter anew. Whether the question is asked then depends only on whether this profile has
    // seen it.
    main.catalog().progress() = Json{{"completed", {"c0", "c1", "c2", "c3", "c4"}}};
    main._select_level(5);
    main._begin_planning();
    for (int i = 0; i < 4; ++i) main._queue_move(EAST);
    main._execute_order();
    drive_to_end(world);
  };
  win_last();
  EXPECT_EQ(world.roads->feedback_offers, (std::vector<int64_t>{1}));
  win_last();  // the profile was asked already
  EXPECT_EQ(world.roads->feedback_offers, (std::vector<int64_t>{1}));
  // Another profile has its own record of having been asked, so the same chapter is offered a
  // second time and the list grows to {1, 1}.
  world.roads->scope = "a0b1c2";
  win_last();
  EXPECT_EQ(world.roads->feedback_offers, (std::vector<int64_t>{1, 1}));
  EXPECT_EQ(world.ui.rank_status.back(), "COMP_SCORE_LOCAL");
}

TEST_F(AttemptTest, AnItemOnTheWayIsHeardInsteadOfItsStep) {
  Json level = straight_level("a1", 5, {{"pickups", {{{"at", {0, 2}}, {"kind", "collectible"}}}}});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
  Main& main = begin(world);
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  // The item lies on the second of the four cells driven, so its sound takes the place of the
  // second step, and the delivery takes the place of the fourth.
  EXPECT_EQ(world.audio.sounds, (std::vector<std::string>{"launch", "step", "pickup:collectible",
                                                          "step", "delivery_complete"}));
  // The item's event reached the play log with the event's own fields.
  bool logged = false;
  for (const Json& entry : main.attempt().session_logger().entries()) {
    if (entry["event"] == "game_event" && entry["event_type"] == "pickup") {
      logged = true;
      EXPECT_EQ(entry["event_kind"], "collectible");
      EXPECT_EQ(entry["source"], "state_changed");
      EXPECT_EQ(entry["position"], Json::array({0, 2}));
    }
  }
  EXPECT_TRUE(logged);
}

TEST_F(AttemptTest, ARankedAttemptHandsItsRunOnAndRecordsNoProgress) {
  ShellWorld world;
  Main& main = world.start();
  // The ticket has to be there before planning begins, since the session takes its pace scoring
  // from it and the ordinary recording stays off.
  main.attempt().set_ranked_map_ticket(
      Json{{"run_id", "r-17"}, {"board", "map:a1"}, {"score_model", "pace_v1"}});
  main._select_level(0);
  main._begin_planning();
  ASSERT_TRUE(main.session());
  EXPECT_TRUE(main.session()->campaign_pace_enabled());
  EXPECT_FALSE(main.recording_ordinary_map());
  std::string run;
  Json events;
  auto done =
      main.attempt().ranked_map_finished.connect([&](const std::string& id, const Json& list) {
        run = id;
        events = list;
      });
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  EXPECT_EQ(run, "r-17");
  // Four moves, the order and the end make six events, so index 4 is the order and index 5 the
  // end.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[4], ev({0, 3}));
  EXPECT_EQ(events[5], ev({main.session()->sim_tick(), 4}));
  // The attempt was won, but its run goes out through the signal with the run id; neither the
  // progress file nor the rank status is touched.
  EXPECT_FALSE(std::filesystem::exists(world.data / "progress.json"));
  EXPECT_TRUE(world.ui.rank_status.empty());
}

TEST_F(AttemptTest, AScoreAttemptIsAskedOnlyForCampaignMapsInMapModes) {
  Json dev = straight_level("d1");
  // The development mark is what sets this map apart from a1: both are straight maps in the same
  // mode with reservations on, but only a1 records and uses pace scoring.
  dev["development_status"] = "DEV";
  ShellWorld world(
      ShellRunOptions::headless_run(Json{{"levels", Json::array({straight_level("a1"), dev})}}));
  world.roads->reserve_scores = true;
  Main& main = world.start();
  main._select_level(0);
  main._begin_planning();
  EXPECT_TRUE(main.recording_ordinary_map());
  main.catalog().progress()["completed"] = {"a1"};
  main._select_level(1);
  main._begin_planning();
  EXPECT_FALSE(main.recording_ordinary_map());
  EXPECT_FALSE(main.session()->campaign_pace_enabled());
}

TEST_F(AttemptTest, TheShareButtonOpensTheCardWithTheAttemptsFacts) {
  ASSERT_GT(Localization::load_tables(), 0);
  ShellWorld world;
  Main& main = begin(world);
  for (int i = 0; i < 4; ++i) main._queue_move(EAST);
  main._execute_order();
  drive_to_end(world);
  ASSERT_EQ(main.session()->phase(), SessionPhase::WON);
  // Score and stars are read while the session exists, because the test drops it near the end.
  const int64_t score = main.session()->official_score();
  const int64_t stars = VelmorSession::evaluate_stars(main.session())["stars"];
  ASSERT_EQ(world.ui.current, "result");
  // The card's mode name and star count are translated, so the language is fixed before the first
  // share. It is set back to pt_BR at the end because the setting outlasts this test.
  Localization::apply("en");

  // A guest, the score not confirmed: no name and no rank look-up.
  world.ui.signals.share_delivery_result_requested.emit();
  ASSERT_EQ(world.ui.shares.size(), 1u);
  // This refers to an element inside the list of shares, so all reads of it come before the next
  // share is added, which may move the elements.
  const Json& data = world.ui.shares[0].first;
  EXPECT_EQ(data["map_id"], "a1");
  EXPECT_EQ(data["title"], "Mapa a1");
  EXPECT_EQ(data["score"], score);
  EXPECT_EQ(data["mode"], "Classic");
  EXPECT_EQ(data["alias"], "");
  EXPECT_EQ(data["detail"], std::to_string(stars) + (stars == 1 ? " star" : " stars"));
  // The second value tells whether the card waits for a rank: false for the guest, and true below,
  // where a look-up is made.
  EXPECT_FALSE(world.ui.shares[0].second);
  EXPECT_TRUE(world.roads->rank_lookups.empty());

  // Signed in with the score confirmed: the name goes on and the rank is asked of the map's
  // board in the attempt's mode.
  world.roads->scope = "a0b1c2";
  world.roads->profile_name = "Rita";
  world.ui.rank_confirmed = true;
  world.ui.signals.share_delivery_result_requested.emit();
  ASSERT_EQ(world.ui.shares.size(), 2u);
  EXPECT_EQ(world.ui.shares[1].first["alias"], "Rita");
  EXPECT_TRUE(world.ui.shares[1].second);
  EXPECT_EQ(world.roads->rank_lookups,
            (std::vector<std::pair<std::string, int64_t>>{{"map:a1", score}}));

  // Only from the result screen, and only with an attempt.
  world.ui.current = "game";
  world.ui.signals.share_delivery_result_requested.emit();
  world.ui.current = "result";
  // The screen is already back on the result, so this request is refused only because there is no
  // session. The count staying at 2 covers this request and the one from the play screen.
  main.drop_session();
  world.ui.signals.share_delivery_result_requested.emit();
  EXPECT_EQ(world.ui.shares.size(), 2u);
  Localization::apply("pt_BR");
}

}  // namespace
}  // namespace velmor::testing
