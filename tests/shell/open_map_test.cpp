/*
 * Opens maps through Main::_open_level_from_ui in a world of recording fakes, then reads the
 * outcome from the journal, the counters of the fake board and covers, and the current screen. The
 * desktop tests share DesktopWorld, which plays the start-up through and leaves an empty journal
 * on the selection screen. Opening can spread over several frames, so these tests call the
 * controller, run a few frames and only then look; what they check before those frames is the
 * state during the opening. The remaining tests set up a ShellWorld themselves, because they need
 * a headless run, a web page or a catalogue in place before start().
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

// Keeps the entries that begin with one of the prefixes in prefix_list, in journal order, so a
// test can compare a whole sequence without naming unrelated entries. The list is split at
// whitespace; an empty list keeps nothing.
Journal only(const Journal& journal, const std::string& prefix_list) {
  Journal out;
  std::istringstream prefixes(prefix_list);
  std::vector<std::string> wanted;
  for (std::string p; prefixes >> p;) wanted.push_back(p);
  for (const std::string& entry : journal) {
    for (const std::string& p : wanted) {
      // rfind with position 0 matches only at the start of the entry, so "ui.preview" keeps
      // "ui.preview_preparing" but not an entry that has it further on. The break below keeps an
      // entry that fits two prefixes from being added twice.
      if (entry.rfind(p, 0) == 0) {
        out.push_back(entry);
        break;
      }
    }
  }
  return out;
}

// A desktop world past its start-up, on the level selection.
class DesktopWorld {
 public:
  // The order matters: the start-up must have run its frames before the screen is set to the
  // selection and the journal is cleared, or its own entries would mix with those of the opening
  // under test.
  explicit DesktopWorld(std::vector<std::string> args = {})
      : world(ShellRunOptions::desktop_run(std::move(args))) {
    // The start-up flag belongs to the class, not to one controller, so a world made earlier in
    // the same process would otherwise change how this one starts.
    Main::reset_startup_shown();
    world.covers.intro_available = false;
    world.start();
    world.frames(12);
    world.raw->set_loading_output(&lines);
    world.ui.current = "selection";
    world.journal.clear();
  }
  Main& main() { return *world.raw; }
  // Splits the loading output into lines. A closing newline adds no empty entry, so the size is
  // the number of reports printed.
  std::vector<std::string> printed() {
    std::vector<std::string> out;
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  ShellWorld world;
  std::ostringstream lines;
};

TEST(OpenMap, UnderTheCoverTheStepsComeInOrder) {
  DesktopWorld desktop({"--loading-diagnostics"});
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(10);
  // The cover's steps read text:done/total. The stage audio comes before the board build, and the
  // preview is revealed before the last step and the closing of the cover, so the player never
  // sees a half-built board.
  const Journal expected = {"cover.open",
                            "cover.step:Preparando a entrega…:0/3",
                            "audio.stage:a1:classic:1",
                            "cover.step:Montando modelos e texturas…:1/3",
                            "ui.preview_preparing",
                            "board.build:a1",
                            "cover.step:Preparando animações, efeitos e materiais…:2/3",
                            "ui.reveal_preview",
                            "cover.step:Tudo pronto:3/3",
                            "cover.close"};
  EXPECT_EQ(only(desktop.world.journal, "cover. audio. ui.preview ui.reveal board.build"),
            expected);
  EXPECT_EQ(desktop.main().preparation_cover(), 0);
  EXPECT_TRUE(desktop.world.board.visible());
  std::vector<std::string> printed = desktop.printed();
  // These two are assertions because the lines after them index the first report and cut its
  // prefix: "[Velmor loading] " is 17 characters long, and the JSON starts right behind it.
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].rfind("[Velmor loading] ", 0), 0u);
  Json timings = Json::parse(printed[0].substr(17));
  for (const char* key : {"audio", "build", "warm", "reveal", "total"}) {
    EXPECT_TRUE(timings[key].is_number()) << key;
  }
  // A first opening has no preview to reuse and has not warmed the effects yet; the next test
  // expects both values the other way round.
  EXPECT_EQ(timings["reused"], false);
  EXPECT_EQ(timings["fxWarm"], true);
  // The profile the window draws with (this world has no window: the platform's).
  EXPECT_EQ(timings["renderProfile"], "hardware");
}

// Reuse is proved by counters that stand still: the build count taken after the first opening must
// not move on the second, and the single prewarm stays single.
TEST(OpenMap, TheSameMapAgainReusesItsPreview) {
  DesktopWorld desktop({"--loading-diagnostics"});
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(10);
  desktop.main()._return_to_selection();
  const int builds = desktop.world.board.incremental_builds;
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(10);
  EXPECT_EQ(desktop.world.board.incremental_builds, builds);
  EXPECT_EQ(desktop.world.board.prewarms, 1);
  const Json& timings = desktop.main().last_loading_timings();
  EXPECT_EQ(timings["reused"], true);
  EXPECT_EQ(timings["fxWarm"], false);
  // Skipped stages report exactly zero rather than being left out, so the exact comparison with
  // 0.0 is intended. The report itself is still printed, which makes two lines for two openings.
  EXPECT_EQ(timings["build"], 0.0);
  EXPECT_EQ(timings["warm"], 0.0);
  EXPECT_EQ(desktop.printed().size(), 2u);

  // Framed by hand, the preview is built again.
  desktop.main()._return_to_selection();
  // A board framed by hand no longer shows the preview's own framing, so the same map costs one
  // more build.
  desktop.world.board.framed_by_hand = true;
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(10);
  EXPECT_EQ(desktop.world.board.incremental_builds, builds + 1);
}

TEST(OpenMap, EffectsWarmOncePerLookAndNeverWhenSwitchedOff) {
  for (bool switched_off : {false, true}) {
    SCOPED_TRACE(switched_off);
    DesktopWorld desktop(switched_off ? std::vector<std::string>{"--no-map-warm-fx"}
                                      : std::vector<std::string>{});
    // The second map opens only once a1 is completed; with fresh progress index 1 is refused, as
    // the headless test below shows.
    desktop.main().catalog().progress()["completed"] = {"a1"};
    for (int index : {0, 1}) {
      desktop.world.ui.current = "selection";
      desktop.main()._open_level_from_ui(index);
      desktop.world.frames(10);
    }
    // One entry for each of the two builds. With effects on, the first map warms them and the
    // second finds them warm, giving {true, false}; with --no-map-warm-fx it is {false, false}.
    EXPECT_EQ(desktop.world.board.warm_effects, (std::vector<bool>{!switched_off, false}));
    EXPECT_TRUE(desktop.printed().empty());
  }
}

// The failure must undo the opening completely: the cover goes away, the selection is current
// again and no preview is revealed. A cover left up would block the screen.
TEST(OpenMap, AFailedBuildUnderTheCoverReturnsToTheSelection) {
  DesktopWorld desktop;
  desktop.world.board.fail_builds = true;
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(10);
  EXPECT_EQ(desktop.main().preparation_cover(), 0);
  EXPECT_EQ(desktop.world.ui.current, "selection");
  EXPECT_FALSE(journal_has(desktop.world.journal, "ui.reveal_preview"));
}

TEST(OpenMap, StepByStepBehindThePreview) {
  DesktopWorld desktop({"--no-preparacao", "--loading-diagnostics"});
  // Holding the build keeps the board unfinished for as long as the test wants, so the preview can
  // be examined while it waits.
  desktop.world.board.hold_builds = true;
  desktop.main()._open_level_from_ui(0);
  EXPECT_EQ(desktop.world.ui.current, "preview");
  EXPECT_TRUE(journal_has(desktop.world.journal, "ui.preview_preparing"));
  desktop.world.frames(3);
  EXPECT_EQ(desktop.main().native_board_purpose(), "preview");
  desktop.main()._begin_planning();  // the board is not ready yet
  EXPECT_FALSE(desktop.main().session());
  desktop.world.board.release_builds();
  desktop.world.frames(2);
  EXPECT_TRUE(journal_has(desktop.world.journal, "ui.reveal_preview"));
  EXPECT_TRUE(desktop.world.board.visible());
  desktop.main()._begin_planning();
  EXPECT_TRUE(desktop.main().session());
  EXPECT_TRUE(desktop.printed().empty());  // only the covered road prints timings
}

// Only the current screen is changed here; the controller has to notice that in its next frames
// and cancel the build by itself.
TEST(OpenMap, LeavingThePreviewBeforeTheBoardIsReadyAbandonsTheBuild) {
  DesktopWorld desktop({"--no-preparacao"});
  desktop.world.board.hold_builds = true;
  desktop.main()._open_level_from_ui(0);
  desktop.world.frames(3);
  desktop.world.ui.current = "selection";
  desktop.world.frames(2);
  EXPECT_TRUE(journal_has(desktop.world.journal, "board.cancel_build"));
  EXPECT_EQ(desktop.main().native_board_purpose(), "");
  EXPECT_FALSE(desktop.world.board.visible());
  EXPECT_FALSE(desktop.world.board.processing());
  // Releasing the held build after the cancel checks that a late finish cannot reveal the preview
  // over the selection.
  desktop.world.board.release_builds();
  desktop.world.frames(2);
  EXPECT_FALSE(journal_has(desktop.world.journal, "ui.reveal_preview"));
  EXPECT_EQ(desktop.world.ui.current, "selection");
}

// No frames run between the calls and the checks, so a headless opening has to finish inside the
// call, without an incremental build. Index 1 is locked while a1 is not completed.
TEST(OpenMap, AHeadlessRunOpensAtOnceAndAnUnavailableMapNotAtAll) {
  ShellWorld world;
  Main& main = world.start();
  world.ui.current = "selection";
  main._open_level_from_ui(1);
  EXPECT_EQ(world.ui.current, "selection");
  EXPECT_TRUE(world.ui.previews.empty());
  main._open_level_from_ui(0);
  EXPECT_EQ(world.ui.current, "preview");
  ASSERT_EQ(world.ui.previews.size(), 1u);
  EXPECT_FALSE(world.ui.previews[0].second);
  EXPECT_EQ(world.board.incremental_builds, 0);
}

TEST(OpenMap, AMapGoneFromTheCatalogueOpensNothing) {
  ShellWorld world;
  Main::CatalogUpdate update;
  update.maps = Json::array({straight_level("a2"), straight_level("a1")});
  update.revision = 3;
  world.roads->server_catalog = update;
  Main& main = world.start();
  // The start-up already applied the catalogue the sync held.
  EXPECT_EQ(main._campaign_catalog_revision(), 3);
  EXPECT_EQ(main.levels()[0]["id"], "a2");

  update.maps = Json::array({straight_level("a1"), straight_level("a3")});
  update.revision = 4;
  world.roads->server_catalog = update;
  // The update is only queued; opening a map applies it. The tapped index must therefore be turned
  // into a map id first and looked up again afterwards: index 1 means a1 in the old list but a3 in
  // the new one.
  main._queue_campaign_catalog_update();
  world.ui.current = "selection";
  main._open_level_from_ui(1);  // a1 in the list the player saw; first in the new one
  EXPECT_EQ(main.catalog().current_level_index(), 0);
  EXPECT_EQ(world.ui.previews.back().first["id"], "a1");

  update.maps = Json::array({straight_level("a3")});
  update.revision = 5;
  world.roads->server_catalog = update;
  main._queue_campaign_catalog_update();
  world.ui.current = "selection";
  size_t shown = world.ui.previews.size();
  main._open_level_from_ui(0);  // a1 is gone
  EXPECT_EQ(world.ui.previews.size(), shown);
  // The opening is refused, yet the new catalogue is still taken over.
  EXPECT_EQ(main._campaign_catalog_revision(), 5);
}

TEST(OpenMap, BehindTheWebCoverOneOpeningAtATimeWithTheTipsInTurn) {
  ShellWorld world;
  world.run.headless = false;
  world.run.web_build = true;
  // The run and the services are replaced before start(), so the start-up already sees a web build
  // with a touch page.
  world.main->set_run(world.run);
  struct TouchPage : FakeDevice {
    bool page_touch_viewport() const override { return true; }
  } page;
  world.main->set_services({&world.ui, &world.board, &world.audio, &world.review, &world.gestures,
                            &world.covers, &page, &world.platform});
  Main& main = world.start();
  for (int opening = 0; opening < 3; ++opening) {
    world.ui.current = "selection";
    main._open_level_from_ui(0);
    main._open_level_from_ui(0);  // a second tap while the cover is up
    EXPECT_TRUE(main.opening_web_map());
    EXPECT_EQ(world.covers.web_open, 1);
    world.frames(4);
    EXPECT_FALSE(main.opening_web_map());
    EXPECT_EQ(world.covers.web_open, 0);
    EXPECT_EQ(world.ui.current, "preview");
  }
  // Six calls make three openings, and the tips advance once per opening: a second tap neither
  // opens another cover nor uses up a tip.
  EXPECT_EQ(world.covers.web_tips, (std::vector<int>{0, 1, 2}));
}

TEST(OpenMap, TheRoadFollowsThePlatformAndTheStartUpOptions) {
  struct TouchPage : FakeDevice {
    bool touch = false;
    bool page_touch_viewport() const override { return touch; }
  };
  struct Case {
    const char* name;
    bool headless, web, touch;
    std::vector<std::string> args;
    std::string road;
  };
  // The three flags are headless, web and touch, in that order. The arguments reach only the runs
  // that are not headless.
  const Case cases[] = {
      {"desktop", false, false, false, {}, "cover"},
      {"desktop started with --no-preparacao",
       false,
       false,
       false,
       {"--no-preparacao"},
       "step by step"},
      {"headless", true, false, false, {}, "at once"},
      {"a web page", false, true, false, {}, "at once"},
      {"a web page with a touch viewport", false, true, true, {}, "web cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Main::reset_startup_shown();
    ShellWorld world(c.headless ? ShellRunOptions::headless_run()
                                : ShellRunOptions::desktop_run(c.args));
    world.run.web_build = c.web;
    world.main->set_run(world.run);
    TouchPage page;
    page.touch = c.touch;
    world.main->set_services({&world.ui, &world.board, &world.audio, &world.review, &world.gestures,
                              &world.covers, &page, &world.platform});
    world.covers.intro_available = false;
    Main& main = world.start();
    world.frames(12);
    world.ui.current = "selection";
    world.journal.clear();
    main._open_level_from_ui(0);
    // Read straight after the call, before any frame, while the roads still differ. The order of
    // the tests counts: the step-by-step road also shows the preview screen at once, so the
    // board's purpose must be asked before "at once" is concluded.
    std::string road = world.covers.open_covers > 0               ? "cover"
                       : main.opening_web_map()                   ? "web cover"
                       : main.native_board_purpose() == "preview" ? "step by step"
                       : world.ui.current == "preview"            ? "at once"
                                                                  : "none";
    EXPECT_EQ(road, c.road);
    // Whichever road was taken, these frames let it finish, and they all end on the preview.
    world.frames(12);
    EXPECT_EQ(world.ui.current, "preview");
    EXPECT_FALSE(world.ui.previews.back().second && road == "at once");
  }
  // Whatever the road, a mode that is not open shows the mode list.
  ShellWorld world;
  Main& main = world.start();
  main.catalog().set_mode_access_rules(Json{{"classic", {{"suspended", true}}}});
  main._open_level_from_ui(0);
  EXPECT_EQ(world.ui.current, "modes");
}

}  // namespace
}  // namespace velmor::testing
