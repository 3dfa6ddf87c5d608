// The game's scene with a game server configured: the competition controller is made with its
// client, the entry page opens at start-up under the preparation cover, and the home's profile
// and rankings buttons open the competition screens, which give the home back when they close.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_screen.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/main.h"
#include "shell/main_game_scene.h"
#include "shell/main_scene_competition.h"
#include "support/online_test_world.h"
#include "support/test_game_server.h"
#include "support/test_support.h"

namespace velmor::testing {
namespace {

class CompetitionScene : public ::testing::Test {
 protected:
  void SetUp() override {
    files::set_user_data_dir_override(data.path());
    ASSERT_GT(Localization::load_tables(), 0);
    Main::reset_startup_shown();
    ASSERT_TRUE(server.start());
    PlatformConfig config;
    std::string error;
    ASSERT_TRUE(platform.init(config, &error)) << error;
  }
  void TearDown() override {
    scene.reset();
    files::set_user_data_dir_override({});
    Localization::apply("pt_BR");
  }

  void make_scene() {
    GameSceneOptions options;
    options.silent = true;
    options.system_locale = "pt_BR";
    scene = std::make_unique<GameScene>(platform, options);
  }
  // Frames (the tree's, and a drawn frame as far as the waiting routines know) until done; at
  // least one, so what was freed is gone. Start-up waits on work off the main thread, so the
  // limit is wall-clock time (a busy machine runs fewer frames in it), not a count of frames.
  bool frames_until(const std::function<bool()>& done, double most_seconds = 30.0) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(most_seconds);
    for (int i = 0;; ++i) {
      if (i > 0 && done()) return true;
      if (i > 0 && std::chrono::steady_clock::now() > until) return done();
      scene->tree().process_frame(1.0 / 60.0, 1.0 / 60.0);
      scene->ui_root().update_layout();
      scene->tree().frame_drawn();
      if (watch) watch();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  Competition& competition() { return scene->competition()->competition(); }
  ui::Button* button(const std::string& name) {
    return dynamic_cast<ui::Button*>(scene->ui_root().find_descendant(name));
  }
  void press(const std::string& name) {
    ui::Button* b = button(name);
    ASSERT_NE(b, nullptr) << name;
    b->pressed.emit();
  }

  TempDir data;
  TestGameServer server;
  HeadlessPlatform platform;
  std::unique_ptr<GameScene> scene;
  std::function<void()> watch;
};

TEST_F(CompetitionScene, TheEntryAtStartUpAndTheScreensFromTheHome) {
  ApiUrl api(server.base_url());
  make_scene();
  ASSERT_NE(scene->competition(), nullptr);
  // The covers stay over the competition's layer for as long as they show.
  bool entry_under_cover = false;
  watch = [&] {
    ui::Control& root = scene->ui_root();
    Node* cover = root.find_child("PreparationCover");
    Node* layer = root.find_child("CompetitionScreen");
    if (cover && layer) {
      entry_under_cover = true;
      EXPECT_LT(layer->index(), cover->index());
    }
  };
  scene->start();
  ASSERT_TRUE(frames_until([&] { return competition().screen() != nullptr; }));
  EXPECT_EQ(competition().section(), "entry");
  EXPECT_FALSE(scene->game_ui().is_visible());
  ASSERT_TRUE(frames_until([&] { return !scene->ui_root().find_child("PreparationCover"); }));
  EXPECT_TRUE(entry_under_cover);
  // The health probe reached the server through the scene's HTTP client.
  ASSERT_TRUE(frames_until([&] { return !competition().busy(); }));
  EXPECT_FALSE(requests_to(server.http(), "/v1/health").empty());
  EXPECT_NE(button("CompetitionSkipEntry"), nullptr);

  // Playing without an account gives the home back.
  press("CompetitionSkipEntry");
  ASSERT_TRUE(frames_until([&] { return competition().screen() == nullptr; }));
  ASSERT_TRUE(frames_until([&] { return scene->game_ui().screen == "menu"; }));
  EXPECT_TRUE(scene->game_ui().is_visible());
  // The screen and its layer are gone, not only hidden.
  EXPECT_EQ(scene->ui_root().find_child("CompetitionScreen"), nullptr);

  // A guest's atelier is closed: its button says why in a notice, which closes and goes.
  press("HomeAtelier");
  ASSERT_TRUE(frames_until([&] { return scene->ui_root().find_child("AtelierAccessDenied"); }));
  auto* notice =
      dynamic_cast<ui::MessageDialog*>(scene->ui_root().find_child("AtelierAccessDenied"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->is_open());
  EXPECT_EQ(notice->title_label()->text(), ui::tr("COMP_ATELIER_LOCK_TITLE"));
  EXPECT_FALSE(notice->message_label()->text().empty());
  EXPECT_EQ(scene->game_ui().screen, "menu");
  press("HomeAtelier");  // once open, not twice
  EXPECT_EQ(scene->ui_root().find_child("AtelierAccessDenied2"), nullptr);
  notice->ok_button()->pressed.emit();
  ASSERT_TRUE(frames_until([&] { return !scene->ui_root().find_child("AtelierAccessDenied"); }));

  // The home's buttons open the profile and the boards; leaving them returns home.
  for (const char* name : {"CompetitionProfile", "CompetitionBoards"}) {
    SCOPED_TRACE(name);
    press(name);
    ASSERT_TRUE(frames_until([&] { return competition().screen() != nullptr; }));
    EXPECT_EQ(competition().section(),
              name == std::string("CompetitionProfile") ? "profile" : "boards");
    EXPECT_FALSE(scene->game_ui().is_visible());
    ASSERT_TRUE(frames_until([&] { return !competition().busy(); }));
    press("CompetitionBack");
    ASSERT_TRUE(frames_until([&] { return competition().screen() == nullptr; }));
    EXPECT_TRUE(scene->game_ui().is_visible());
    EXPECT_EQ(scene->game_ui().screen, "menu");
  }
}

TEST_F(CompetitionScene, NoServerNoCompetition) {
  ::unsetenv("VELMOR_API_URL");
  make_scene();
  EXPECT_EQ(scene->competition(), nullptr);
}

}  // namespace
}  // namespace velmor::testing
