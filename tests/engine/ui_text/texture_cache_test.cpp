#include "engine/ui/texture_cache.h"

#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "support/test_support.h"

namespace velmor::ui {
namespace {

TEST(TextureCache, PackagedSvgPathsGiveTheRasterisedIconOncePerPath) {
  TextureCache cache;  // over the package roots: the build's generated tree holds the icons
  std::string error;
  TextureRef on = cache.load("assets/ui/check_on.svg", &error);
  ASSERT_TRUE(on) << error << " (the build rasterises the icons)";
  EXPECT_EQ(on->width, 28);
  EXPECT_EQ(on->height, 28);
  EXPECT_EQ(on->source, "assets/ui/check_on.svg");
  // The centre of the ticked box is the sea-green fill, opaque.
  const uint8_t* px = on->pixel(6, 20);
  EXPECT_EQ(px[3], 255);
  EXPECT_NEAR(px[0], 0x2F, 3);
  EXPECT_NEAR(px[1], 0x9C, 3);
  EXPECT_EQ(cache.load("assets/ui/check_on.svg"), on);
  EXPECT_EQ(cache.size(), 1u);
  // The HUD icons are drawn at 32 px.
  for (const char* key : {"score", "fuel", "orders", "time", "lives"}) {
    TextureRef icon = cache.load(std::string("assets/ui/hud/") + key + ".svg", &error);
    ASSERT_TRUE(icon) << key << ": " << error;
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
  }
}

TEST(TextureCache, MissingAndBrokenImagesFailOnceAndStayFailed) {
  velmor::testing::TempDir dir;
  velmor::testing::write_text(dir / "broken.png", "not a picture");
  Image red(3, 2, Color(1, 0, 0, 1));
  std::string error;
  ASSERT_TRUE(red.save_png(dir / "red.png", &error)) << error;

  TextureCache cache;
  cache.set_search_roots({(dir / "nowhere").string(), dir.path().string()});
  TextureRef found = cache.load("red.png", &error);
  ASSERT_TRUE(found) << error;
  EXPECT_EQ(found->width, 3);
  EXPECT_EQ(found->pixel(2, 1)[0], 255);

  EXPECT_EQ(cache.load("absent.png", &error), nullptr);
  EXPECT_NE(error.find("absent.png"), std::string::npos);
  error.clear();
  EXPECT_EQ(cache.load("broken.png", &error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos);
  // The failure is remembered: a picture appearing later is not picked up until cleared.
  ASSERT_TRUE(red.save_png(dir / "absent.png", &error));
  EXPECT_EQ(cache.load("absent.png"), nullptr);
  cache.clear();
  EXPECT_NE(cache.load("absent.png"), nullptr);
  // Absolute paths ignore the roots.
  EXPECT_NE(cache.load((dir / "red.png").string()), nullptr);
}

TEST(TextureCache, ALargePictureIsSharedWhileShownAndReadAgainAfterwards) {
  velmor::testing::TempDir dir;
  // 640 x 480 RGBA is just over the size kept for the whole game.
  Image big(640, 480, Color(0, 0, 1, 1)), small(8, 8, Color(0, 1, 0, 1));
  std::string error;
  ASSERT_TRUE(big.save_png(dir / "big.png", &error)) << error;
  ASSERT_TRUE(small.save_png(dir / "small.png", &error)) << error;
  TextureCache cache;
  cache.set_search_roots({dir.path().string()});

  TextureRef shown = cache.load("big.png", &error);
  ASSERT_TRUE(shown) << error;
  EXPECT_GT(shown->pixels.size(), TextureCache::KEPT_BYTES);
  EXPECT_EQ(cache.load("big.png"), shown) << "shared while something shows it";
  std::weak_ptr<Texture> was = shown;
  shown.reset();
  EXPECT_TRUE(was.expired()) << "the cache does not keep it";
  TextureRef again = cache.load("big.png", &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->width, 640);
  EXPECT_EQ(again->pixel(5, 5)[2], 255);

  // A small one stays for the whole game.
  std::weak_ptr<Texture> icon = cache.load("small.png");
  EXPECT_FALSE(icon.expired());
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace velmor::ui
