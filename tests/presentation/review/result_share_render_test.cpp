// The share card with a real GL context: the dialog draws the poster of a won packaged map
// through the frame's draw pass, and the saved picture is checked by its properties. The last
// poster is also left in the build tree (share_card.png) for looking at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_gl_test.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/ui_root.h"
#include "presentation/result/result_share_card.h"
#include "presentation/review/share_card_tree.h"
#include "presentation/ui/localization.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

Color rgb(uint32_t hex) { return Color::from_rgb24(hex); }

bool near(Color a, Color b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// How many pixels of a rectangle are near a colour.
int count_near(const Image& image, int x0, int y0, int w, int h, Color c, float tolerance = 0.1f) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += near(image.pixel(x, y), c, tolerance) ? 1 : 0;
  return n;
}

class ResultShareRender : public testing::OffscreenGlTest, public testing::ShareCardTree {
 protected:
  void SetUp() override {
    ASSERT_TRUE(build());
    ResultShareCard::Services s;
    s.milliseconds = [this] { return ++ms; };
    s.downloads_folder = [this] { return downloads.path(); };
    s.reveal_file = [this](const fs::path& p) { saved = p; };
    ResultShareCard::set_services(s);
  }
  // The draw pass serves the posters waiting for it.
  void frames(int n) {
    ShareCardTree::frames(n, [this] { share_poster::serve_captures(*gl_device()); });
  }
  // Saves the dialog's picture and reads it back from the file written.
  Image save(ui::MessageDialog& dialog) {
    auto* action = find<ui::Button>(dialog, ResultShareCard::ACTION_NAME);
    EXPECT_FALSE(action->disabled());
    saved.clear();
    action->activate();
    EXPECT_FALSE(saved.empty());
    Image image;
    std::string error;
    EXPECT_TRUE(Image::load_file(saved, image, &error)) << error;
    return image;
  }
  testing::TempDir downloads;
  int64_t ms = 1000;
  fs::path saved;
  const Json won = {{"map_id", "cidade_rua_das_janelas"},
                    {"title", "Rua das Janelas"},
                    {"score", 1850},
                    {"mode", "Clássico"},
                    {"alias", "Ana Motorista"},
                    {"detail", "3 de 3 estrelas"}};
};

TEST_F(ResultShareRender, AWonPackagedMapsPosterIsSavedAsAPicture) {
  ui::MessageDialog* dialog =
      ResultShareCard::open(*parent, won, []() -> Task<int> { co_return 4; });
  ASSERT_NE(dialog, nullptr);
  frames(6);
  EXPECT_EQ(hint(*dialog), "");
  const Image poster = save(*dialog);
  ASSERT_EQ(poster.width(), 720);
  ASSERT_EQ(poster.height(), 900);
  std::string error;
  poster.save_png(fs::path(VELMOR_BINARY_DIR) / "share_card.png", &error);

  // The frame, its accents and the ground.
  EXPECT_TRUE(near(poster.pixel(6, 6), rgb(0x102C32)));
  EXPECT_TRUE(near(poster.pixel(17, 450), rgb(0x2E6E6B)));
  EXPECT_TRUE(near(poster.pixel(32, 450), rgb(0x18474C)));
  EXPECT_TRUE(near(poster.pixel(40, 18), rgb(0x9EF1D3)));
  EXPECT_TRUE(near(poster.pixel(680, 881), rgb(0xFFCB67)));
  EXPECT_TRUE(near(poster.pixel(360, 175), rgb(0xFFF1D0)));  // the art frame
  // The map's art fills its frame: hardly any of it is the ground colour.
  EXPECT_LT(count_near(poster, 60, 182, 600, 282, rgb(0x102C32), 0.02f), 600 * 282 / 20);
  // The icon, the title, the score in cream, the rank in gold, the detail in mint, the footer.
  EXPECT_LT(count_near(poster, 52, 49, 63, 63, rgb(0x102C32), 0.02f), 63 * 63 / 2);
  EXPECT_GT(count_near(poster, 130, 60, 335, 40, rgb(0xFFF1D0)), 150);
  EXPECT_GT(count_near(poster, 48, 620, 300, 80, rgb(0xFFF1D0)), 1500);
  EXPECT_GT(count_near(poster, 54, 715, 300, 36, rgb(0xFFCB67)), 200);
  EXPECT_GT(count_near(poster, 54, 765, 300, 26, rgb(0x9EF1D3)), 150);
  EXPECT_GT(count_near(poster, 54, 820, 300, 26, rgb(0xFFF1D0)), 150);
  // Nothing drawn past the outer frame but the accents.
  EXPECT_EQ(count_near(poster, 0, 890, 640, 10, rgb(0x102C32), 0.02f), 6400);
}

TEST_F(ResultShareRender, OnlyTheNewestDrawingReachesThePicture) {
  ui::MessageDialog* dialog =
      ResultShareCard::open(*parent, won, []() -> Task<int> { co_return 0; });
  ASSERT_NE(dialog, nullptr);
  // Ticked before the first poster was drawn: the poster with the name wins.
  auto* alias = find<ui::CheckBox>(*dialog, ResultShareCard::ALIAS_NAME);
  ASSERT_NE(alias, nullptr);
  alias->set_pressed(true);
  frames(6);
  const Image with_name = save(*dialog);

  alias->set_pressed(false);
  frames(6);
  const Image without_name = save(*dialog);
  // Only the footer differs: the name, then the product's address.
  EXPECT_EQ(with_name.width(), without_name.width());
  int differing_above = 0, differing_footer = 0;
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 720; ++x) {
      const size_t at = (size_t(y) * 720 + x) * 4;
      if (std::equal(with_name.data() + at, with_name.data() + at + 4, without_name.data() + at))
        continue;
      (y >= 810 && y <= 850 ? differing_footer : differing_above)++;
    }
  EXPECT_EQ(differing_above, 0);
  EXPECT_GT(differing_footer, 100);

  // A rank of 0 puts no rank line on it; the dialog stays open after each save.
  EXPECT_EQ(count_near(without_name, 54, 715, 300, 36, rgb(0xFFCB67)), 0);
  EXPECT_TRUE(dialog->is_open());
}

}  // namespace
}  // namespace velmor
