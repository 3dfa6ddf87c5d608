// Runs the board showcase tool's drive mode offscreen for a short real attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/image.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// The mean absolute difference of two pictures' pixels, 0 to 1.
float difference(const Image& a, const Image& b) {
  double sum = 0.0;
  int n = 0;
  for (int y = 0; y < a.height(); y += 4) {
    for (int x = 0; x < a.width(); x += 4) {
      const Color p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
      ++n;
    }
  }
  return float(sum / (3.0 * n));
}

// The largest share of a row's pixels (every other column, upper half of the picture) that
// change sharply from the row above: a straight edge across the whole view, such as a floor
// that stops short of the horizon, comes near 1; roofs and streets leave gaps.
float widest_sharp_row(const Image& image) {
  float widest = 0.0f;
  for (int y = 1; y < image.height() / 2; ++y) {
    int sharp = 0, n = 0;
    for (int x = 0; x < image.width(); x += 2, ++n) {
      const Color p = image.pixel(x, y), q = image.pixel(x, y - 1);
      const float step =
          std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
      if (step >= 12.0f / 255.0f) ++sharp;
    }
    widest = std::max(widest, float(sharp) / float(n));
  }
  return widest;
}

TEST(BoardDemoDrive, AShortAttemptWritesEveryFrameAndTheChaseCameraMoves) {
  testing::TempDir dir;
  const std::filesystem::path frames = dir / "frames";
  testing::ProgramRun run = testing::run_screenshot_tool(
      "board_demo", dir / "unused.png",
      "--level cidade_avenida_do_semaforo --drive RRRR --frames 16 --size 640x400 "
      "--screenshot-dir " +
          frames.string());
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("phase driving"), std::string::npos) << run.output;
  Image first, last;
  std::string error;
  ASSERT_TRUE(Image::load_file(frames / "frame_0000.png", first, &error)) << error;
  ASSERT_TRUE(Image::load_file(frames / "frame_0015.png", last, &error)) << error;
  EXPECT_EQ(first.width(), 640);
  // Planning under the overview, then the chase camera behind the van: another picture.
  EXPECT_GT(difference(first, last), 0.05f);
  // Looking along the street, the table fades into the sky rather than ending in a hard line.
  EXPECT_LT(widest_sharp_row(last), 0.8f);
  EXPECT_FALSE(std::filesystem::exists(frames / "frame_0016.png"));
}

TEST(BoardDemoDrive, BadArrowsAreRefused) {
  testing::TempDir dir;
  testing::ProgramRun run = testing::run_screenshot_tool(
      "board_demo", dir / "unused.png",
      "--level cidade_avenida_do_semaforo --drive RXR --screenshot-dir " + (dir / "f").string());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("X is not an arrow"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace velmor
