// The screen tool draws the play screen in each layout class: the dark petrol bars stand where
// the class puts them, the terracotta IR button is there, and the middle of the screen stays
// free for the board, which is drawn there (not one flat colour).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "presentation/ui/velmor_ui.h"
#include "support/screenshot_tool.h"
#include "support/test_support.h"

namespace velmor {
namespace {

bool near(Color a, Color b, float tolerance = 0.04f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// Share of sampled pixels of a colour inside a rectangle given in fractions of the frame.
double share(const Image& frame, Color colour, float x0, float y0, float x1, float y1,
             float tolerance = 0.04f) {
  int hits = 0, all = 0;
  for (int y = int(y0 * frame.height()); y < int(y1 * frame.height()); y += 2)
    for (int x = int(x0 * frame.width()); x < int(x1 * frame.width()); x += 2, ++all)
      hits += near(frame.pixel(x, y), colour, tolerance);
  return all ? double(hits) / all : 0.0;
}

struct Region {
  float x0, y0, x1, y1;
};

TEST(PlayScreensTool, EveryLayoutClassDrawsItsBars) {
  struct Case {
    const char* name;
    const char* args;
    Region first, second;  // where the two bars stand
  };
  const Case cases[] = {
      {"desktop", "--size 1280x800", {0.05f, 0.02f, 0.95f, 0.08f}, {0.05f, 0.86f, 0.95f, 0.97f}},
      {"compact desktop",
       "--size 1100x760",
       {0.05f, 0.02f, 0.95f, 0.14f},
       {0.05f, 0.8f, 0.95f, 0.97f}},
      {"side",
       "--size 915x412 --platform android",
       {0.03f, 0.15f, 0.24f, 0.85f},
       {0.76f, 0.15f, 0.97f, 0.85f}},
      {"portrait",
       "--size 412x915 --platform android",
       {0.05f, 0.02f, 0.95f, 0.11f},
       {0.05f, 0.8f, 0.95f, 0.97f}},
      {"web inline",
       "--size 700x600 --platform web-touch",
       {0.05f, 0.03f, 0.95f, 0.15f},
       {0.05f, 0.78f, 0.95f, 0.97f}},
      {"mobile bar",
       "--size 800x700 --platform android",
       {0.05f, 0.02f, 0.95f, 0.16f},
       {0.05f, 0.66f, 0.95f, 0.97f}},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path out = dir / "play.png";
    testing::ProgramRun run = testing::run_screenshot_tool(
        "screens", out,
        std::string("--screen play --level cidade_ultima_entrega --locale fr_FR ") + c.args);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    Image frame;
    std::string error;
    ASSERT_TRUE(Image::load_file(out, frame, &error)) << error;
    for (const Region& r : {c.first, c.second})
      EXPECT_GT(share(frame, VelmorUI::PETROL_900, r.x0, r.y0, r.x1, r.y1), 0.25)
          << "a HUD bar at " << r.x0 << "," << r.y0;
    EXPECT_GT(share(frame, VelmorUI::TERRACOTTA, 0, 0, 1, 1), 0.003) << "the IR button";
    EXPECT_LT(share(frame, VelmorUI::PETROL_900, 0.4f, 0.42f, 0.6f, 0.55f), 0.05)
        << "the board's middle stays free";
    Color middle = frame.pixel(frame.width() / 2, frame.height() / 2);
    EXPECT_LT(share(frame, middle, 0.35f, 0.35f, 0.65f, 0.6f, 0.02f), 0.6)
        << "the board stands behind the HUD";
  }
}

// "Show traffic routes" draws circuits a player can see: over the finale's night board the shown
// routes add a clear share of route-red dashes to the board, on a desktop and on a phone.
TEST(PlayScreensTool, ShownTrafficRoutesStandOutOnTheBoard) {
  auto route_red = [](const Image& frame) {
    int hits = 0, all = 0;
    for (int y = int(0.12f * frame.height()); y < int(0.78f * frame.height()); y += 2)
      for (int x = int(0.2f * frame.width()); x < int(0.8f * frame.width()); x += 2, ++all) {
        const Color c = frame.pixel(x, y);
        hits += c.r > 0.75f && c.g < 0.55f && c.b < 0.59f && c.r - c.g > 0.31f;
      }
    return all ? double(hits) / all : 0.0;
  };
  testing::TempDir dir;
  for (const char* size : {"--size 1280x800", "--size 412x915 --platform android"}) {
    SCOPED_TRACE(size);
    double share_of[2] = {0, 0};
    for (int shown = 0; shown < 2; ++shown) {
      std::filesystem::path out = dir / "routes.png";
      testing::ProgramRun run = testing::run_screenshot_tool(
          "screens", out,
          std::string("--screen play --level biomas_anel_da_meia_noite --locale en --state ") +
              (shown ? "routes " : "planning ") + size);
      ASSERT_EQ(run.exit_code, 0) << run.output;
      Image frame;
      std::string error;
      ASSERT_TRUE(Image::load_file(out, frame, &error)) << error;
      share_of[shown] = route_red(frame);
    }
    EXPECT_GT(share_of[1] - share_of[0], 0.004)
        << "hidden " << share_of[0] << ", shown " << share_of[1];
  }
}

}  // namespace
}  // namespace velmor
