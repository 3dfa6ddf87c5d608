#pragma once
// A test fixture with an offscreen GL context (SDL_VIDEODRIVER=offscreen), made once per suite.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/sdl_platform.h"

namespace velmor::testing {

class OffscreenGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    _platform = new SdlPlatform();
    PlatformConfig config;
    config.hidden = true;
    config.vsync = false;
    config.window_size = {64, 64};
    std::string error;
    if (!_platform->init(config, &error)) {
      delete _platform;
      _platform = nullptr;
      FAIL() << error;
    }
  }
  static void TearDownTestSuite() {
    delete _platform;
    _platform = nullptr;
  }
  // The context's device, or a failure when the suite could not make one.
  GlDevice* gl_device() {
    EXPECT_NE(_platform, nullptr);
    return _platform ? _platform->gl_device() : nullptr;
  }

 private:
  static inline SdlPlatform* _platform = nullptr;
};

}  // namespace velmor::testing
