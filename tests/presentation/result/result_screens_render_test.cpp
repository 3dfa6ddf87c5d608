// The screen tool draws the result card after a won and a lost attempt at the three layout
// classes, and the pause card: paper card, the sea score band and the terracotta lead button
// are on screen, and a short-wide card spreads over two columns.
#include <gtest/gtest.h>

#include <string>

#include "presentation/ui/screen_shot.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {
namespace {

class ResultScreensRenderTest : public testing::ScreenShotTest {};

TEST_F(ResultScreensRenderTest, WonAndLostCardsAtEveryLayoutClass) {
  struct Case {
    const char* screen;
    int width, height;
  };
  for (const Case& k :
       {Case{"result", 1280, 800}, Case{"result-lost", 1280, 800}, Case{"result", 390, 700},
        Case{"result-lost", 1280, 600}, Case{"result", 844, 390}, Case{"result-lost", 844, 390}}) {
    std::string args = std::string("--screen ") + k.screen + " --locale fr_FR --size " +
                       std::to_string(k.width) + "x" + std::to_string(k.height);
    SCOPED_TRACE(args);
    Image frame = shot(args);
    ASSERT_EQ(frame.width(), k.width);
    EXPECT_GT(share(frame, Toy::CREAM, 0, 0, k.width, k.height), 0.06) << "the paper card";
    EXPECT_GT(share(frame, Toy::SEA_DARK, 0, 0, k.width, k.height), 0.01) << "the score band";
    EXPECT_GT(share(frame, Toy::TERRACOTTA, 0, 0, k.width, k.height), 0.005) << "the lead button";
    if (k.height == 390) {
      // Two columns: the criteria's inset fills the right half as the band fills the left.
      EXPECT_GT(share(frame, Toy::CREAM_DEEP, k.width / 2, 40, k.width - 80, 200), 0.3);
      EXPECT_GT(share(frame, Toy::SEA_DARK, 60, 40, k.width / 2, k.height - 40), 0.1);
    }
  }
}

TEST_F(ResultScreensRenderTest, PauseCard) {
  Image frame = shot("--screen pause --locale fr_FR");
  EXPECT_GT(share(frame, Toy::CREAM, 430, 200, 850, 600), 0.2);
  EXPECT_GT(share(frame, Toy::TERRACOTTA, 430, 330, 850, 420), 0.2) << "CONTINUER";
}

}  // namespace
}  // namespace velmor
