// The real game scene on the offscreen video driver: the start-up from the intro to the home
// menu through the real covers, UI and board, and the settings a second start finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/ui/ui_root.h"
#include "game_window_fixture.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/main.h"
#include "shell/main_covers.h"
#include "shell/main_game_scene.h"
#include "support/test_support.h"

namespace velmor::testing {
namespace {

// The scene is made by each test rather than held here, because one test needs two scenes in a row
// on the same platform.
class GameSceneTest : public GameWindowTest {
 protected:
  void TearDown() override {
    GameWindowTest::TearDown();
    // The language is shared by the whole process, so a test that leaves it French would change
    // the captions expected by the next one.
    Localization::apply("pt_BR");
  }

  std::unique_ptr<GameScene> make_scene() {
    GameSceneOptions options;
    options.silent = true;
    options.system_locale = "pt_BR";
    return std::make_unique<GameScene>(platform, options);
  }

  // One drawn frame of the scene; `watch` runs after the tree's frame, before the picture.
  void frame(GameScene& scene, const std::function<void()>& watch = nullptr) {
    // The order matters: routines waiting for a drawn frame go on at frame_drawn(), so it comes
    // after the draw. A failed draw leaves this helper before that call.
    scene.tree().process_frame(1.0 / 60.0, 1.0 / 60.0);
    if (watch) watch();
    GlDevice& device = *platform.gl_device();
    device.bind_target(nullptr);
    std::string why;
    ASSERT_TRUE(scene.draw(device, platform.window_size_pixels(), &why)) << why;
    scene.tree().frame_drawn();
  }
};

TEST_F(GameSceneTest, StartsThroughTheIntroAndTheCoverToTheHomeMenu) {
  auto scene = make_scene();
  bool intro_seen = false;
  std::vector<std::string> captions;
  auto watch = [&] {
    if (scene->ui_root().find_child("StartupIntro")) {
      intro_seen = true;
      EXPECT_TRUE(captions.empty()) << "the intro comes before the cover";
    }
    if (auto* cover =
            dynamic_cast<PreparationCover*>(scene->ui_root().find_child("PreparationCover"))) {
      // A caption is noted only when it changes, so many frames of one step give one entry: A, A,
      // B is kept as A, B. That lets the list be compared with the exact steps below.
      if (captions.empty() || captions.back() != cover->caption())
        captions.push_back(cover->caption());
      // The last child is drawn over its siblings.
      EXPECT_EQ(scene->ui_root().children().back(), cover) << "the cover is on top";
    }
  };
  scene->start();
  int frames = 0;
  // The limit keeps a start-up that never reaches the home from hanging the test; 2000 frames are
  // about 33 seconds of scene time.
  while (!scene->home_drawn() && frames < 2000) {
    frame(*scene, watch);
    ++frames;
  }
  ASSERT_TRUE(scene->home_drawn()) << "screen \"" << scene->game_ui().screen << "\"";
  EXPECT_TRUE(intro_seen);
  EXPECT_TRUE(Main::startup_shown());
  const std::vector<std::string> steps = {
      "Preparando o Velmor…", "Preparando interface e animações…", "Preparando sons e música…",
      "Preparando modelos, texturas e materiais…"};
  EXPECT_EQ(captions, steps);
  EXPECT_EQ(scene->covers().open_count(), 0u);
  EXPECT_TRUE(scene->main().runtime_initialized());
  EXPECT_FALSE(scene->game_ui().levels.empty()) << "the packaged catalogue reached the screens";
  EXPECT_TRUE(scene->game_ui().loading_visuals_prepared());

  // What the player sees is the menu, not an empty clear colour.
  Image shot = platform.gl_device()->read_pixels(0, 0, 1280, 800);
  std::filesystem::create_directories(VELMOR_BINARY_DIR "/test_shots");
  shot.save_png(VELMOR_BINARY_DIR "/test_shots/game_scene_home.png", nullptr);
  // Steps of 37 and 41 pixels give 22 rows of 32 samples, 704 in all. A sample counts when its
  // summed channel difference from the corner pixel is over 0.05, and more than 200 must, so a
  // flat picture scores 0 and fails.
  int distinct = 0;
  Color first = shot.pixel(0, 0);
  for (int y = 0; y < 800; y += 37) {
    for (int x = 0; x < 1280; x += 41) {
      Color c = shot.pixel(x, y);
      distinct +=
          std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 0.05f;
    }
  }
  EXPECT_GT(distinct, 200);
}

TEST_F(GameSceneTest, ALanguageChosenIsTheLanguageOfTheNextStart) {
  {
    auto scene = make_scene();
    scene->start();
    for (int i = 0; i < 2000 && !scene->home_drawn(); ++i) frame(*scene);
    ASSERT_TRUE(scene->home_drawn());
    scene->game_ui().language_requested.emit("fr_FR");
    frame(*scene);
    EXPECT_EQ(Localization::current(), "fr_FR");
    // Called while the scene and the platform's device both still exist; the scene itself goes at
    // the end of this block.
    scene->release_gpu();
  }
  // Puts the process back to Portuguese, and make_scene also names pt_BR as the system locale, so
  // French after the second start can only come from what the first one saved.
  Localization::apply("pt_BR");
  auto again = make_scene();
  bool intro = false;
  again->start();
  for (int i = 0; i < 2000 && !again->home_drawn(); ++i) {
    // The flag is kept once set, so an intro shown for a single frame would still be caught.
    frame(*again, [&] { intro = intro || again->ui_root().find_child("StartupIntro"); });
  }
  ASSERT_TRUE(again->home_drawn());
  EXPECT_FALSE(intro) << "the intro plays once per run of the game";
  EXPECT_EQ(Localization::current(), "fr_FR");
  EXPECT_EQ(again->game_ui().language, "fr_FR");
  again->release_gpu();
}

}  // namespace
}  // namespace velmor::testing
