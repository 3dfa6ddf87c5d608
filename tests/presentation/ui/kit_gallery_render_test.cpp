#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "presentation/ui/velmor_ui.h"
#include "support/test_support.h"

namespace velmor {
namespace {

bool near(Color a, Color b, float tolerance = 0.02f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

constexpr Color BACKDROP = Color::from_rgb24(0x33505C);

class KitGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(std::filesystem::exists(binary())) << "build the ui_gallery target first";
  }
  static std::string binary() { return std::string(VELMOR_BINARY_DIR) + "/bin/ui_gallery"; }
  Image shot(const std::string& args) {
    std::filesystem::path out = dir / "kit.png";
    std::string command =
        "'" + binary() + "' --kit " + args + " --screenshot '" + out.string() + "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Image frame;
    std::string error;
    EXPECT_TRUE(Image::load_file(out, frame, &error)) << error;
    return frame;
  }
  int count(const Image& frame, Color colour) {
    int n = 0;
    for (int y = 0; y < frame.height(); y += 2)
      for (int x = 0; x < frame.width(); x += 2) n += near(frame.pixel(x, y), colour);
    return n;
  }
  testing::TempDir dir;
};

// Both looks in the longest language, at the desktop size and at a phone's width: the paper
// cards, the petrol HUD and the kit's colours are there, the leave confirmation sits in the
// middle, and nothing runs past the right edge.
TEST_F(KitGalleryTest, BothLooksFitDesktopAndPhoneWidths) {
  struct Case {
    const char* args;
    int width, height;
    int margin;  // columns at the right edge that must show only the backdrop
  };
  for (const Case& k :
       {Case{"--locale fr_FR", 1280, 800, 8}, Case{"--locale fr_FR --size 390x844", 390, 844, 8},
        Case{"--locale es_ES --size 390x844 --scroll 1400", 390, 844, 8}}) {
    SCOPED_TRACE(k.args);
    Image frame = shot(k.args);
    ASSERT_EQ(frame.width(), k.width);
    ASSERT_EQ(frame.height(), k.height);
    for (Color kit : {Toy::CREAM, Toy::TERRACOTTA, Toy::SEA, Toy::PETROL_700})
      EXPECT_GT(count(frame, kit), 40);
    EXPECT_TRUE(near(frame.pixel(k.width / 2, k.height / 2 - 50), Toy::PETROL_700, 0.05f));
    int stray = 0;
    for (int y = 0; y < k.height; ++y)
      for (int x = k.width - k.margin; x < k.width; ++x)
        stray += !near(frame.pixel(x, y), BACKDROP, 0.06f);
    EXPECT_LT(stray, k.height / 20);
  }
}

}  // namespace
}  // namespace velmor
