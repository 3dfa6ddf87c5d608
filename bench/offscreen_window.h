#pragma once
// The hidden 1280 x 800 window a drawing benchmark renders in (offscreen drivers first).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/sdl_platform.h"

namespace velmor::bench {

// Opens the window; false (and the benchmark skipped with the reason) when there is no GL.
inline bool open_offscreen_window(SdlPlatform& platform, benchmark::State& state) {
  prefer_offscreen_drivers();
  PlatformConfig config;
  config.hidden = true;
  config.vsync = false;
  config.window_size = {1280, 800};
  std::string error;
  if (platform.init(config, &error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

}  // namespace velmor::bench
