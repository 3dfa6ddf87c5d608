// Runs the board showcase tool offscreen and checks its three looks by what they show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "engine/render/image.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// The multisample counts the tool reports, one per look it drew.
std::vector<int> msaa_of(const std::string& output) {
  std::vector<int> msaa;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find(" msaa ");
    if (line.rfind("draw_calls", 0) == 0 && at != std::string::npos) {
      msaa.push_back(std::atoi(line.c_str() + at + 6));
    }
  }
  return msaa;
}

// What the board area of one look shows: its mean brightness, colour and colourfulness, how many
// distinct colours it has, and how many warm, bright pixels (lit windows, lamps).
struct Look {
  Color mean{0, 0, 0, 0};
  float luminance = 0.0f;
  float saturation = 0.0f;
  int colours = 0;
  int warm_lights = 0;
};

Look look_at(const Image& img, int top) {
  Look l;
  std::map<int, int> seen;
  int n = 0;
  for (int y = top + 150; y < top + 650; ++y) {
    for (int x = 300; x < 980; ++x) {
      Color c = img.pixel(x, y);
      l.luminance += c.luminance();
      l.mean = l.mean + c;
      l.saturation += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      seen[int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15)]++;
      if (c.r > 0.75f && c.g > 0.5f && c.b < 0.55f && c.r - c.b > 0.3f) ++l.warm_lights;
      ++n;
    }
  }
  l.luminance /= float(n);
  l.mean = l.mean * (1.0f / float(n));
  l.saturation /= float(n);
  l.colours = int(seen.size());
  return l;
}

TEST(BoardDemo, VillageDayCityNightAndSnowMistEachLookTheirPart) {
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VELMOR_BINARY_DIR) / "bin/board_demo"))
      << "board_demo is not built";
  testing::TempDir dir;
  auto png = dir / "board.png";
  testing::ProgramRun run = testing::run_screenshot_tool("board_demo", png);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("shader material"), std::string::npos) << run.output;
  Image img;
  std::string error;
  ASSERT_TRUE(Image::load_file(png, img, &error)) << error;
  ASSERT_EQ(img.width(), 1280);
  ASSERT_EQ(img.height(), 3 * 800);
  // Every look drew with multisampling.
  const std::vector<int> msaa = msaa_of(run.output);
  ASSERT_EQ(msaa.size(), 3u) << run.output;
  for (int samples : msaa) EXPECT_EQ(samples, 4);

  const Look day = look_at(img, 0), night = look_at(img, 800), mist = look_at(img, 1600);
  for (const Look* l : {&day, &night, &mist}) EXPECT_GT(l->colours, 150) << "a blank board";
  // The village by day is warm; the city at night lies under a blue-violet light, its windows
  // and lamps lit.
  EXPECT_GT(day.mean.r, day.mean.b + 0.03f);
  EXPECT_GT(night.mean.b, night.mean.r);
  EXPECT_GT(night.mean.b - night.mean.r, day.mean.b - day.mean.r + 0.08f);
  EXPECT_LT(night.luminance, day.luminance);
  EXPECT_GT(night.warm_lights, 40);
  // Snow in mist: pale and washed of colour.
  EXPECT_GT(mist.luminance, night.luminance);
  EXPECT_LT(mist.saturation, day.saturation);
}

// A packaged map drawn as the game builds it: the paper around the board, the board itself, and
// the marker badges drawn over it in white.
TEST(BoardDemo, APackagedMapIsDrawnWithItsBadges) {
  testing::TempDir dir;
  for (const char* id : {"cidade_correios_da_praca", "biomas_anel_da_meia_noite"}) {
    auto png = dir / (std::string(id) + ".png");
    testing::ProgramRun run =
        testing::run_screenshot_tool("board_demo", png, std::string("--level ") + id);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    Image img;
    std::string error;
    ASSERT_TRUE(Image::load_file(png, img, &error)) << error;
    const Look board = look_at(img, 0);
    EXPECT_GT(board.colours, 150) << id;
    // No black outside the board: the floor's paper reaches the picture's corners.
    for (auto [x, y] : {std::pair{4, 4}, {1275, 4}, {4, 795}, {1275, 795}}) {
      EXPECT_GT(img.pixel(x, y).luminance(), 0.12f) << id << " " << x << "," << y;
    }
    int white = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        const Color c = img.pixel(x, y);
        white += c.r > 0.93f && c.g > 0.93f && c.b > 0.9f ? 1 : 0;
      }
    }
    EXPECT_GT(white, 150) << id << ": the badges' letters";
  }
  testing::ProgramRun unknown =
      testing::run_screenshot_tool("board_demo", dir / "none.png", "--level no_such_map");
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.output.find("no packaged map named no_such_map"), std::string::npos);
}

}  // namespace
}  // namespace velmor
