/*
 * Runs the built ui_gallery program as a separate process and judges it from outside, by its exit
 * code and the PNG it writes. The picture is sampled at places worked out from the gallery's own
 * layout constants, so the checks follow a card that is moved or resized there. Colours are
 * compared within tolerances instead of exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../../../tools/ui_gallery/gallery_screen.h"
#include "engine/render/image.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace g = ui_gallery;

// Compares each channel on its own and ignores alpha.
bool near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

float brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

std::string gallery_binary() { return std::string(VELMOR_BINARY_DIR) + "/bin/ui_gallery"; }

class UiGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child process inherits this variable, so the gallery can run on a machine with no
    // display. The last argument replaces a value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(std::filesystem::exists(gallery_binary())) << "build the ui_gallery target first";
  }
  int run(const std::string& args) {
    // Both output streams are dropped, so a failing run shows up here only as its exit code.
    std::string command = "'" + gallery_binary() + "' " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // -1 stands for a run that did not exit normally, which keeps it apart from the codes 0 and 2
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testing::TempDir dir;
};

TEST_F(UiGalleryTest, ScreenshotShowsCardsWithTextShadowsAndRoundedCorners) {
  std::filesystem::path out = dir / "gallery.png";
  ASSERT_EQ(run("--screenshot '" + out.string() + "'"), 0);
  Image frame;
  std::string error;
  ASSERT_TRUE(Image::load_file(out, frame, &error)) << error;
  ASSERT_EQ(frame.width(), 1280);
  ASSERT_EQ(frame.height(), 800);

  const Color background = Color::from_rgb24(g::BACKGROUND_RGB);
  const Color card = Color::from_rgb24(g::CARD_RGB);
  const Color ink = Color::from_rgb24(g::INK_RGB);

  // Not blank: the backdrop where nothing else is, and many colours overall.
  EXPECT_TRUE(near(frame.pixel(4, 4), background, 0.02f));
  std::set<uint32_t> colours;
  for (int y = 0; y < 800; y += 3)
    for (int x = 0; x < 1280; x += 3) {
      Color c = frame.pixel(x, y);
      // Packs each channel into 5 bits (0 to 31), so a red of 0.5 gives 15 and slight differences
      // in shade mostly count as one colour.
      colours.insert((static_cast<uint32_t>(c.r * 31) << 10) |
                     (static_cast<uint32_t>(c.g * 31) << 5) | static_cast<uint32_t>(c.b * 31));
    }
  EXPECT_GT(colours.size(), 150u);

  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE("card " + std::to_string(column + 1));
    int left = static_cast<int>(g::CARD_LEFT + column * (g::CARD_WIDTH + g::CARD_GAP));
    int right = left + static_cast<int>(g::CARD_WIDTH);
    int top = static_cast<int>(g::CARD_TOP);
    int bottom = static_cast<int>(g::CARD_BOTTOM);
    // Card fill inside, away from its contents' edges.
    EXPECT_TRUE(near(frame.pixel(right - 8, (top + bottom) / 2), card, 0.03f));
    // Rounded: the very corner is not card, a point on the straight edge is.
    Color corner = frame.pixel(left + 1, top + 1);
    // One pixel in from both edges lies outside the rounding, so what is behind the card shows
    // there, clearly darker than the fill.
    EXPECT_FALSE(near(corner, card, 0.1f));
    EXPECT_LT(brightness(corner), brightness(card) - 0.2f);
    EXPECT_TRUE(near(frame.pixel(left + 60, top + 8), card, 0.03f));
    // The heading is drawn in ink at the top of the card.
    int ink_pixels = 0;
    // The searched strip is 240 x 34 = 8160 pixels. Letter edges blended too far towards the card
    // colour are not counted, so the limit of 300 concerns nearly solid ink.
    for (int y = top + 18; y < top + 52; ++y)
      for (int x = left + 20; x < left + 260; ++x)
        ink_pixels += near(frame.pixel(x, y), ink, 0.12f);
    EXPECT_GT(ink_pixels, 300);
    // A drop shadow under the card, darker than the backdrop close to it and fading away.
    int mid = (left + right) / 2;
    Color below = frame.pixel(mid, bottom + 6);
    EXPECT_LT(brightness(below), brightness(background) - 0.05f);
    EXPECT_LT(brightness(below), brightness(frame.pixel(mid, bottom + 40)));
    // By 44 px below the card the shadow must have faded out, so a larger blur or offset in the
    // gallery can fail this check.
    EXPECT_TRUE(near(frame.pixel(mid, bottom + 44), background, 0.03f));
  }
}

TEST_F(UiGalleryTest, BadArgumentsAreRefused) {
  // Code 2 means the program itself refused the arguments. The missing PNG shows that the bad size
  // was refused without a picture being written.
  EXPECT_EQ(run("--size 10x10 --screenshot '" + (dir / "x.png").string() + "'"), 2);
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace velmor
