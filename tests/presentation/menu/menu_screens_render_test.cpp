// The menu screens drawn by the screens tool: each one draws, and the tip reader's pieces show
// their models' pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/ui/velmor_ui.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor {
namespace {

bool near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

class MenuScreensRender : public ::testing::Test {
 protected:
  Image shot(const std::string& args) {
    std::filesystem::path out = dir / "screen.png";
    testing::ProgramRun run = testing::run_screenshot_tool("screens", out, args);
    EXPECT_EQ(run.exit_code, 0) << args << "\n" << run.output;
    Image frame;
    std::string error;
    EXPECT_TRUE(Image::load_file(out, frame, &error)) << error;
    return frame;
  }
  static int count(const Image& frame, Color colour, float tolerance = 0.03f) {
    int n = 0;
    for (int y = 0; y < frame.height(); y += 2)
      for (int x = 0; x < frame.width(); x += 2) n += near(frame.pixel(x, y), colour, tolerance);
    return n;
  }
  testing::TempDir dir;
};

TEST_F(MenuScreensRender, EveryScreenDrawsOnPaperCards) {
  for (const char* screen : {"modes", "weekly", "atlas", "briefing", "tips"}) {
    for (const char* args : {"--size 1280x800 --locale pt_BR", "--size 360x640 --locale en"}) {
      SCOPED_TRACE(std::string(screen) + " " + args);
      Image frame = shot(std::string("--screen ") + screen + " " + args);
      ASSERT_FALSE(frame.empty());
      // The cards are cream, a little see-through over the board.
      EXPECT_GT(count(frame, Toy::CREAM, 0.08f), 200);
      EXPECT_GT(count(frame, Toy::INK, 0.06f), 20);  // text was drawn
    }
  }
}

TEST_F(MenuScreensRender, TipCardsShowTheirPiecesModels) {
  Image frame = shot("--screen tips --size 1280x800");
  // The pictures' background, and within the box it spans, the pieces drawn over it.
  int x0 = frame.width(), y0 = frame.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (!near(frame.pixel(x, y), TipAsset::BACKGROUND, 0.02f)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  ASSERT_GT(x1, x0) << "no thumbnail background";
  // The first card's picture: 110 x 66 from the top left of the pictures' background.
  x1 = std::min(x1, x0 + 104);
  y1 = std::min(y1, y0 + 60);
  int drawn = 0, total = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      ++total;
      drawn += !near(frame.pixel(x, y), TipAsset::BACKGROUND, 0.08f);
    }
  }
  EXPECT_GT(drawn, total / 20) << "the thumbnails show only their background";
}

}  // namespace
}  // namespace velmor
