// Runs the render_demo tool offscreen and checks its picture by properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "engine/render/image.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor {
namespace {

struct DemoRun {
  int exit_code = -1;
  std::map<std::string, std::vector<int>> probes;
  std::string output;
};

DemoRun run_demo(const std::filesystem::path& png) {
  testing::ProgramRun ran = testing::run_screenshot_tool("render_demo", png);
  DemoRun run;
  run.exit_code = ran.exit_code;
  run.output = ran.output;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    std::vector<int> values;
    int v;
    while (in >> v) values.push_back(v);
    if (!values.empty()) run.probes[key] = values;
  }
  return run;
}

float patch_luminance(const Image& img, int cx, int cy) {
  float sum = 0.0f;
  int n = 0;
  for (int y = cy - 2; y <= cy + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      sum += img.pixel(x, y).luminance();
      ++n;
    }
  }
  return sum / n;
}

bool near_color(const Color& a, const Color& b, float tol) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

TEST(RenderDemo, ScreenshotShowsShadowsAndTheInsetThumbnail) {
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VELMOR_BINARY_DIR) / "bin/render_demo"))
      << "render_demo is not built (build the render_demo target)";
  testing::TempDir dir;
  auto png = dir / "demo.png";
  DemoRun run = run_demo(png);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The demo makes the fixture model with glb_fixture and loads it back.
  if (std::filesystem::exists(std::filesystem::path(VELMOR_BINARY_DIR) / "bin/glb_fixture")) {
    EXPECT_NE(run.output.find("model placed: render_demo_fixture.glb"), std::string::npos)
        << run.output;
  }
  Image img;
  std::string error;
  ASSERT_TRUE(Image::load_file(png, img, &error)) << error;
  ASSERT_EQ(img.width(), 1280);
  ASSERT_EQ(img.height(), 800);

  // Not blank: many distinct colours and a wide spread of brightness.
  std::map<uint32_t, int> colours;
  float lo = 1.0f, hi = 0.0f;
  for (int y = 0; y < img.height(); y += 7) {
    for (int x = 0; x < img.width(); x += 7) {
      Color c = img.pixel(x, y);
      colours[(uint32_t(c.r * 255) << 16) | (uint32_t(c.g * 255) << 8) | uint32_t(c.b * 255)]++;
      lo = std::min(lo, c.luminance());
      hi = std::max(hi, c.luminance());
    }
  }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(hi - lo, 0.4f);

  // The same grass is clearly darker in the tall building's shadow than in the sun.
  ASSERT_EQ(run.probes["shadow_probe"].size(), 2u) << run.output;
  ASSERT_EQ(run.probes["lit_probe"].size(), 2u) << run.output;
  float shadowed =
      patch_luminance(img, run.probes["shadow_probe"][0], run.probes["shadow_probe"][1]);
  float lit = patch_luminance(img, run.probes["lit_probe"][0], run.probes["lit_probe"][1]);
  EXPECT_LT(shadowed, lit * 0.8f) << "shadow " << shadowed << " lit " << lit;
  EXPECT_GT(shadowed, 0.02f);  // shadowed, not black: ambient and fill still reach it

  // The thumbnail sits inset: its own background colour fills most of its square, its van
  // covers part of it, and that colour appears nowhere else.
  const std::vector<int>& inset = run.probes["inset"];
  ASSERT_EQ(inset.size(), 4u) << run.output;
  const Color thumb_bg = Color::from_hex("#d0308c").value();
  int inside = 0, inside_bg = 0, outside_bg = 0, outside = 0;
  for (int y = 0; y < img.height(); y += 2) {
    for (int x = 0; x < img.width(); x += 2) {
      bool in =
          x >= inset[0] && x < inset[0] + inset[2] && y >= inset[1] && y < inset[1] + inset[3];
      bool bg = near_color(img.pixel(x, y), thumb_bg, 0.08f);
      (in ? inside : outside)++;
      if (bg) (in ? inside_bg : outside_bg)++;
    }
  }
  EXPECT_GT(inside_bg, inside / 2);
  EXPECT_LT(inside_bg, inside * 95 / 100);
  EXPECT_LT(outside_bg, outside / 1000);
  // A white frame around it.
  EXPECT_TRUE(near_color(img.pixel(inset[0] - 2, inset[1] + inset[3] / 2), Color(1, 1, 1), 0.05f));
}

}  // namespace
}  // namespace velmor
