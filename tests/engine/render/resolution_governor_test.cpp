// How the 3D view's resolution scale follows measured frame times.
#include "engine/render/resolution_governor.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmor {
namespace {

constexpr double BUDGET = 1.0 / 30.0;

// Feeds `frames` frames of `seconds` each; how many of them changed the scale.
int feed(ResolutionGovernor& governor, double seconds, int frames) {
  int changes = 0;
  for (int i = 0; i < frames; ++i) changes += governor.frame_measured(seconds) ? 1 : 0;
  return changes;
}

TEST(ResolutionGovernor, SlowViewsLoseResolutionAndCheapOnesWinItBackWithinBounds) {
  struct Case {
    const char* what;
    float initial;
    double seconds;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {"within the budget nothing moves", 0.6f, BUDGET * 0.9, 120, 0.6f},
      {"a bit over the budget: one step down", 0.6f, BUDGET * 1.1, 12, 0.55f},
      {"far over: at most three steps at once", 0.9f, BUDGET * 4.0, 12, 0.75f},
      {"far over for long: down to the floor and no further", 0.9f, BUDGET * 4.0, 240, 0.5f},
      {"cheap: one step up per decision", 0.6f, BUDGET * 0.5, 12, 0.65f},
      {"cheap for long: up to full resolution and no further", 0.6f, BUDGET * 0.2, 240, 1.0f},
      {"stalls (a board being built) are no drawing cost", 0.6f, 0.8, 240, 0.6f},
      {"a scale off the steps starts on the nearest one", 0.62f, BUDGET * 0.9, 12, 0.6f},
      {"a scale out of bounds starts within them", 0.2f, BUDGET * 0.9, 12, 0.5f},
  };
  for (const Case& c : cases) {
    ResolutionGovernor governor(c.initial);
    feed(governor, c.seconds, c.frames);
    EXPECT_NEAR(governor.scale(), c.expected, 1e-4f) << c.what;
  }
}

TEST(ResolutionGovernor, DecidesOnTheMedianSoLoneSlowFramesMoveNothing) {
  ResolutionGovernor governor(0.6f);
  // Every fourth frame is ten times the budget (a hitch); most frames are within it.
  for (int i = 0; i < 120; ++i) governor.frame_measured(i % 4 == 0 ? BUDGET * 10.0 : BUDGET * 0.8);
  EXPECT_FLOAT_EQ(governor.scale(), 0.6f);
}

TEST(ResolutionGovernor, SettlesOnAScaleThatHoldsTheBudget) {
  // A view whose cost goes with its pixels: 80 ms at full resolution, so about 0.64 holds 33 ms.
  ResolutionGovernor governor(1.0f);
  std::vector<float> scales;
  for (int i = 0; i < 600; ++i) {
    const double cost = 0.005 + 0.075 * double(governor.scale()) * double(governor.scale());
    if (governor.frame_measured(cost)) scales.push_back(governor.scale());
  }
  ASSERT_FALSE(scales.empty());
  const float settled = governor.scale();
  EXPECT_LE(0.005 + 0.075 * settled * settled, BUDGET);
  EXPECT_GE(settled, 0.5f);
  // It does not swing between two scales forever: once settled, it stays.
  const size_t changes = scales.size();
  feed(governor, 0.005 + 0.075 * double(settled) * double(settled), 600);
  EXPECT_EQ(governor.scale(), settled);
  EXPECT_LE(changes, 6u);
}

}  // namespace
}  // namespace velmor
