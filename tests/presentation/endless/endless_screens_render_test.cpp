// The endless screens drawn by the screen tool: the board's live view fills the map area with
// the road strip (not a blank rectangle), and the cards lie over it.
#include <gtest/gtest.h>

#include "presentation/endless/endless_board.h"
#include "presentation/ui/screen_shot.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor::testing {
namespace {

using EndlessScreens = ScreenShotTest;

// How many different colours the sampled pixels of a rectangle hold (a picture, not a fill).
size_t colours_in(const Image& frame, int x0, int y0, int x1, int y1) {
  std::vector<uint32_t> seen;
  for (int y = y0; y < y1; y += 7)
    for (int x = x0; x < x1; x += 7) {
      Color c = frame.pixel(x, y);
      uint32_t key = (uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  return seen.size();
}

TEST_F(EndlessScreens, TheBoardFillsTheMapAreaInBothShapes) {
  struct Case {
    const char* size;
    int x0, y0, x1, y1;  // inside the map area
  };
  for (Case c : {Case{"1280x800", 40, 100, 980, 660}, Case{"412x915", 30, 90, 380, 600}}) {
    SCOPED_TRACE(c.size);
    Image frame = shot(std::string("--screen endless --size ") + c.size);
    // The strip with its road, props and plan: many colours, and the board's own background
    // around it where no ground is.
    EXPECT_GT(colours_in(frame, c.x0, c.y0, c.x1, c.y1), 40u);
    EXPECT_GT(share(frame, EndlessBoard::BACKGROUND, c.x0, c.y0, c.x1, c.y1), 0.02);
    EXPECT_LT(share(frame, EndlessBoard::BACKGROUND, c.x0, c.y0, c.x1, c.y1), 0.8);
  }
}

TEST_F(EndlessScreens, CardsLieOverTheBoard) {
  Image pause = shot("--screen endless-pause --size 1280x800");
  EXPECT_GT(share(pause, VelmorUI::CREAM, 420, 260, 860, 540), 0.4);
  Image help = shot("--screen endless-help --size 412x915");
  EXPECT_GT(share(help, Color::from_rgb24(0xFFFAF0), 20, 200, 390, 800), 0.3);
}

}  // namespace
}  // namespace velmor::testing
