#pragma once
// A hidden 1280 × 800 game window on the offscreen video driver, with the translation tables
// loaded, the player's files in a fresh folder and the start-up intro not yet shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/platform/sdl_platform.h"
#include "presentation/ui/localization.h"
#include "shell/main.h"
#include "support/test_support.h"

namespace velmor::testing {

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    files::set_user_data_dir_override(data.path());
    PlatformConfig config;
    config.window_size = {1280, 800};
    config.hidden = true;
    config.vsync = false;
    std::string error;
    ASSERT_TRUE(platform.init(config, &error)) << error;
    ASSERT_GT(Localization::load_tables(), 0);
    Main::reset_startup_shown();
  }
  void TearDown() override {
    platform.shutdown();
    files::set_user_data_dir_override({});
  }

  TempDir data;
  SdlPlatform platform;
};

}  // namespace velmor::testing
