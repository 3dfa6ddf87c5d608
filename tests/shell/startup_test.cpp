/*
 * Drives the start-up of Main inside a ShellWorld of fakes and checks the outcome through the
 * world's journal, its fake covers and the current UI screen. A test builds the world from run
 * options, calls start(), then moves time on by hand with frames(n), so the state can be checked
 * between two steps. The test also ends the intro itself with intro_finished(), which lets it look
 * at the game while the intro is still playing. Whether the intro was shown is remembered per
 * process, so the fixture clears that before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "shell_fakes.h"
#include "support/forked_child.h"

namespace velmor::testing {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  // The flag outlives a Main and its world. Without this reset, a desktop test that ran earlier in
  // the process would leave the next one with no intro to check.
  void SetUp() override { Main::reset_startup_shown(); }
};

TEST_F(StartupTest, AHeadlessRunInitialisesAtOnceAndShowsNoIntroOrCover) {
  ShellWorld world(ShellRunOptions::headless_run());
  Main& main = world.start();
  EXPECT_TRUE(main.runtime_initialized());
  // The frames give a late intro or cover time to appear before the checks that there was none.
  world.frames(3);
  EXPECT_EQ(world.covers.intros, 0);
  EXPECT_FALSE(journal_has(world.journal, "cover.open"));
  EXPECT_EQ(world.ui.current, "menu");
  EXPECT_EQ(main.levels().size(), 3u);
  EXPECT_EQ(world.ui.levels_given, main.levels());
  EXPECT_EQ(world.ui.templates_given, main.levels());
  EXPECT_EQ(main.settings().language(), "pt_BR");
}

// Saves killed before their rename left temporary files in the user folder: start-up removes
// them, but not the one another running game is still writing.
TEST_F(StartupTest, StartUpRemovesTemporariesOfKilledSaves) {
  ShellWorld world(ShellRunOptions::headless_run());
  const std::filesystem::path folder = world.data.path();
  write_text(folder / ".velmor-0123456789abcdef.tmp", "half a progress file");
  write_text(folder / "custom_maps" / ".velmor-fedcba9876543210.tmp", "half a map");
  // The child stops inside the save callback, so its temporary file is in use while the parent
  // starts the game. The bytes 'w' and 'g' fix the order: the save begins, start-up cleans the
  // folder, the save ends.
  ForkedChild writer([&](ForkedChild& self) {
    bool saved = files::atomic_write(folder / "settings.cfg", [&](std::ostream& out) {
      out << "[language]\n";
      self.tell('w');
      self.hear();
      out << "locale=\"en\"\n";
      return true;
    });
    return saved ? 0 : 1;
  });
  ASSERT_EQ(writer.heard(), 'w');
  world.start();
  EXPECT_FALSE(std::filesystem::exists(folder / ".velmor-0123456789abcdef.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "custom_maps" / ".velmor-fedcba9876543210.tmp"));
  size_t temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The bool adds 0 or 1. The iterator does not enter custom_maps, so only the top folder is
    // counted.
    temporaries += entry.path().filename().string().ends_with(".tmp");
  }
  EXPECT_EQ(temporaries, 1u) << "the other game's save in flight keeps its file";
  writer.say('g');
  // Exit code 0 is the child's word that atomic_write succeeded after the clean-up. The text check
  // then shows that both halves, written before and after it, reached the final file.
  EXPECT_EQ(writer.wait(), 0);
  EXPECT_EQ(read_text(folder / "settings.cfg"), "[language]\nlocale=\"en\"\n");
}

TEST_F(StartupTest, WithThePreparationCoverTheStepsRunInOrder) {
  ShellWorld world(ShellRunOptions::desktop_run());
  Main& main = world.start();
  EXPECT_FALSE(main.runtime_initialized());
  ASSERT_EQ(world.covers.intros, 1);
  world.frames(2);
  EXPECT_FALSE(journal_has(world.journal, "cover.open"));  // the intro is still playing
  world.covers.intro_finished();
  world.covers.intro_finished();  // a second end changes nothing
  world.frames(12);

  const Journal expected = {
      "intro",
      "cover.open",
      "cover.step:Preparando o Velmor…:0/4",
      "ui.levels",
      "cover.step:Preparando interface e animações…:1/4",
      "ui.loading_visuals",
      "cover.step:Preparando sons e música…:2/4",
      "audio.prepare_loading",
      "cover.step:Preparando modelos, texturas e materiais…:3/4",
      "board.build:a1",
      "board.city_menu",
      "ui.show:menu",
      "cover.step:Tudo pronto:4/4",
      "cover.close",
  };
  // Only entries named in expected are kept, so other journal lines may come between them. A
  // repeated or misplaced one still fails: a second cover.open from the second intro_finished()
  // would show here.
  Journal seen;
  for (const std::string& entry : world.journal) {
    if (std::find(expected.begin(), expected.end(), entry) != expected.end()) seen.push_back(entry);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(main.runtime_initialized());
  EXPECT_EQ(main.preparation_cover(), 0);
  EXPECT_EQ(main.displayed_menu_level()["id"], "a1");
  EXPECT_TRUE(world.board.visible());
}

TEST_F(StartupTest, NoPreparacaoStillPlaysTheIntroOnceThenOpensTheMenu) {
  {
    ShellWorld world(ShellRunOptions::desktop_run({"--no-preparacao"}));
    Main& main = world.start();
    EXPECT_TRUE(main.runtime_initialized());
    ASSERT_EQ(world.covers.intros, 1);
    // Without the cover the preparation is done inside start(), so the UI has its levels before
    // the intro begins. Only the menu waits for the intro to end.
    EXPECT_LT(journal_at(world.journal, "ui.levels"), journal_at(world.journal, "intro"));
    EXPECT_NE(world.ui.current, "menu");
    world.covers.intro_finished();
    EXPECT_EQ(world.ui.current, "menu");
    world.frames(3);
    EXPECT_FALSE(journal_has(world.journal, "cover.open"));
  }
  // A second main scene in the same process skips the intro.
  ShellWorld again(ShellRunOptions::desktop_run({"--no-preparacao"}));
  again.start();
  EXPECT_EQ(again.covers.intros, 0);
  EXPECT_EQ(again.ui.current, "menu");
}

TEST_F(StartupTest, AMissingIntroGoesStraightToTheCover) {
  ShellWorld world(ShellRunOptions::desktop_run());
  world.covers.intro_available = false;
  Main& main = world.start();
  world.frames(12);
  EXPECT_TRUE(main.runtime_initialized());
  EXPECT_EQ(world.ui.current, "menu");
  // An intro that could not be played does not count as shown.
  EXPECT_FALSE(Main::startup_shown());
  EXPECT_EQ(world.covers.open_covers, 0);
}

TEST_F(StartupTest, InputIsSwallowedUntilTheRuntimeIsReadyAndUnderTheCover) {
  ShellWorld world(ShellRunOptions::desktop_run());
  world.covers.intro_available = false;
  Main& main = world.start();
  // F11 switches to fullscreen once input gets through, as the last check shows, so an unchanged
  // window proves the key had no effect and was not merely marked as handled.
  InputEvent key = InputEvent::key_event(Key::F11, true);
  world.tree.push_input(key);
  EXPECT_TRUE(world.tree.is_input_handled());
  EXPECT_FALSE(world.platform.is_fullscreen());
  // One frame opens the cover but does not finish its steps, which gives the second moment to
  // test.
  world.frames(1);
  ASSERT_NE(main.preparation_cover(), 0);
  world.tree.push_input(key);
  EXPECT_TRUE(world.tree.is_input_handled());
  EXPECT_FALSE(world.platform.is_fullscreen());
  world.frames(12);
  world.press(Key::F11);
  EXPECT_TRUE(world.platform.is_fullscreen());
}

TEST_F(StartupTest, ShowcaseIsTheDayCityWithTheMostWallStyles) {
  // A null lighting leaves the key out of the level, which is how the first case shows that a city
  // without lighting counts as day.
  auto level = [](const char* id, const char* theme, Json lighting, int styles) {
    Json l{{"id", id}, {"theme", theme}, {"wall_styles", Json::array()}};
    if (!lighting.is_null()) l["lighting"] = lighting;
    for (int i = 0; i < styles; ++i) l["wall_styles"].push_back(Json::object());
    return l;
  };
  struct Case {
    const char* name;
    Json levels;
    std::string expected;  // "" for none
  };
  // In the first case c and d have 9 styles each, but c is a night city and d is a coast, so b
  // wins with 3 against the 1 of a.
  const Case cases[] = {
      {"most styles wins",
       Json::array({level("a", "city", "day", 1), level("b", "city", Json(), 3),
                    level("c", "city", "night", 9), level("d", "coast", "day", 9)}),
       "b"},
      {"the earliest wins a tie",
       Json::array({level("a", "park", "day", 5), level("b", "city", "day", 2),
                    level("c", "city", "day", 2)}),
       "b"},
      {"no day city: the first level",
       Json::array({level("a", "park", "day", 5), level("b", "city", "mist", 2)}), "a"},
      {"no levels: none", Json::array(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json showcase = Main::city_showcase_level(c.levels);
    EXPECT_EQ(json::get_text(showcase, "id"), c.expected);
  }
}

}  // namespace
}  // namespace velmor::testing
