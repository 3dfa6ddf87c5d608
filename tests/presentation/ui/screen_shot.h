#pragma once
// A picture of the screen tool and how much of a colour stands in a part of it: what the
// screens' render tests look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor::testing {

inline bool near_colour(Color a, Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// Draws one screen of the screen tool into `dir` and reads the picture back.
inline Image screen_shot(const std::filesystem::path& dir, const std::string& args) {
  std::filesystem::path out = dir / "screen.png";
  ProgramRun run = run_screenshot_tool("screens", out, args);
  EXPECT_EQ(run.exit_code, 0) << args << "\n" << run.output;
  Image frame;
  std::string error;
  EXPECT_TRUE(Image::load_file(out, frame, &error)) << error;
  return frame;
}

// Share of sampled pixels (every third) of a colour inside a rectangle of the frame.
inline double colour_share(const Image& frame, Color colour, int x0, int y0, int x1, int y1) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3, ++all) hits += near_colour(frame.pixel(x, y), colour);
  return all ? double(hits) / all : 0.0;
}

// A render test's picture folder, with the two above at hand.
class ScreenShotTest : public ::testing::Test {
 protected:
  Image shot(const std::string& args) { return screen_shot(dir.path(), args); }
  static double share(const Image& frame, Color colour, int x0, int y0, int x1, int y1) {
    return colour_share(frame, colour, x0, y0, x1, y1);
  }
  TempDir dir;
};

}  // namespace velmor::testing
