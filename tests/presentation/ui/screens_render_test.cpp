// The screen tool draws the home, the options and the how-to as the game builds them, on the
// desktop and on a phone, in the longest language: paper cards and the kit's colours are there
// and the home's card leaves the painted city free on its right.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "presentation/ui/screen_shot.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {
namespace {

class ScreensToolTest : public testing::ScreenShotTest {};

TEST_F(ScreensToolTest, HomeOptionsAndHowToAtDesktopAndPhoneSizes) {
  struct Case {
    const char* args;
    int width, height;
  };
  for (const Case& k :
       {Case{"--screen home --locale fr_FR", 1280, 800},
        Case{"--screen options --locale fr_FR", 1280, 800},
        Case{"--screen howto --locale fr_FR", 1280, 800},
        Case{"--screen home --locale fr_FR --size 360x640", 360, 640},
        Case{"--screen options --locale pt_BR --size 360x640", 360, 640},
        Case{"--screen howto --locale es_ES --size 360x640 --scale 2", 720, 1280}}) {
    SCOPED_TRACE(k.args);
    Image frame = shot(k.args);
    ASSERT_EQ(frame.width(), k.width);
    ASSERT_EQ(frame.height(), k.height);
    EXPECT_GT(share(frame, Toy::CREAM, 0, 0, k.width, k.height), 0.15) << "a paper card";
    double accents = share(frame, Toy::TERRACOTTA, 0, 0, k.width, k.height) +
                     share(frame, Toy::SEA, 0, 0, k.width, k.height);
    EXPECT_GT(accents, 0.002) << "the kit's buttons, badges or sliders";
  }
  // On the desktop the home's card keeps left; the right half shows the city.
  Image home = shot("--screen home");
  EXPECT_GT(share(home, Toy::CREAM, 80, 100, 500, 700), 0.4);
  EXPECT_LT(share(home, Toy::CREAM, 700, 100, 1200, 650), 0.05);
}

TEST_F(ScreensToolTest, AnUnknownScreenIsRefused) {
  testing::ProgramRun run =
      testing::run_screenshot_tool("screens", dir / "no.png", "--screen nowhere");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("usage: screens --screen home|options|howto"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "no.png"));
}

}  // namespace
}  // namespace velmor
