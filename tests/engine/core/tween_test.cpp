/*
 * Drives easing curves, tweens and timers with fixed time steps, so results rest on arithmetic and
 * not on a real clock. A tween writes straight into local doubles through the pointers it is
 * given, and the tests read those doubles back after stepping. Later cases leave the stepping to a
 * scene tree, where process_frame advances tweens and timers and the pause state decides which
 * ones move. Callbacks append to local lists, so their order is compared as well as their count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace velmor {
namespace {

TEST(Easing, CurvesHitTheirKnownValues) {
  struct Case {
    TransitionType trans;
    EaseType ease;
    double t;
    double expected;
  };
  // The expected values follow from the curve formulas: QUAD IN_OUT at 0.25 is 2 * 0.25^2 = 0.125,
  // CUBIC OUT at 0.5 is 1 - 0.5^3 = 0.875, and SINE OUT at 1/3 is sin(30 degrees) = 0.5.
  const Case cases[] = {
      {TransitionType::LINEAR, EaseType::IN, 0.3, 0.3},
      {TransitionType::QUAD, EaseType::IN, 0.5, 0.25},
      {TransitionType::QUAD, EaseType::OUT, 0.5, 0.75},
      {TransitionType::QUAD, EaseType::IN_OUT, 0.25, 0.125},
      {TransitionType::QUAD, EaseType::IN_OUT, 0.5, 0.5},
      {TransitionType::CUBIC, EaseType::OUT, 0.5, 0.875},
      {TransitionType::SINE, EaseType::IN_OUT, 0.5, 0.5},
      {TransitionType::SINE, EaseType::OUT, 1.0 / 3.0, 0.5},
      {TransitionType::QUART, EaseType::IN, 0.5, 0.0625},
      {TransitionType::QUINT, EaseType::IN, 0.5, 0.03125},
      {TransitionType::CIRC, EaseType::OUT, 0.0, 0.0},
      {TransitionType::BACK, EaseType::OUT, 1.0, 1.0},
      {TransitionType::BOUNCE, EaseType::OUT, 1.0, 1.0},
      {TransitionType::ELASTIC, EaseType::OUT, 0.0, 0.0},
      // Outside 0..1 is clamped.
      {TransitionType::QUAD, EaseType::IN, 1.5, 1.0},
      {TransitionType::QUAD, EaseType::IN, -1.0, 0.0},
  };
  for (auto& c : cases) {
    EXPECT_NEAR(ease_value(c.trans, c.ease, c.t), c.expected, 1e-9)
        << static_cast<int>(c.trans) << "/" << static_cast<int>(c.ease) << " t=" << c.t;
  }
  // Overshooting curves do overshoot.
  EXPECT_GT(ease_value(TransitionType::BACK, EaseType::OUT, 0.6), 1.0);
  EXPECT_LT(ease_value(TransitionType::BACK, EaseType::IN, 0.3), 0.0);
}

TEST(Tweens, ChainedAndParallelValuesAtFixedSteps) {
  double x = 0.0, y = 10.0;
  std::vector<std::string> calls;
  Tween tween;
  tween.tween_value(&x, 1.0, 1.0);           // step 0: 0..1 s
  tween.parallel().tween_value(&y, 20.0, 0.5);  // joins step 0
  tween.tween_callback([&] { calls.push_back("mid"); });  // step 1
  tween.tween_value(&x, 3.0, 1.0).set_trans(TransitionType::QUAD).set_ease(EaseType::IN);
  tween.finished.connect_forever([&] { calls.push_back("done"); });

  // After the first second x runs from 1 to 3 on a squared curve, so a quarter of the way in it is
  // 1 + 2 * 0.0625 = 1.125. y arrives at 0.5 s and holds 20 while step 0 waits for x.
  const double expected_x[] = {0.25, 0.5, 0.75, 1.0, 1.125, 1.5, 2.125, 3.0};
  const double expected_y[] = {15.0, 20.0, 20.0, 20.0, 20.0, 20.0, 20.0, 20.0};
  for (int i = 0; i < 8; ++i) {
    tween.step(0.25);
    EXPECT_NEAR(x, expected_x[i], 1e-9) << "step " << i;
    EXPECT_NEAR(y, expected_y[i], 1e-9) << "step " << i;
    if (i == 2) {
      EXPECT_TRUE(calls.empty());
    }
    // The callback takes no time of its own, so it runs in the same call that ends step 0 at 1.0
    // s.
    if (i == 3) {
      EXPECT_EQ(calls, (std::vector<std::string>{"mid"}));
    }
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"mid", "done"}));
  EXPECT_FALSE(tween.step(0.25));
}

TEST(Tweens, LeftoverTimeCarriesIntoTheNextStepAndLoops) {
  double x = 0.0;
  Tween tween;
  tween.tween_value(&x, 1.0, 0.5);
  tween.tween_value(&x, 0.0, 0.5);
  int loops = 0;
  tween.loop_finished.connect_forever([&](int) { ++loops; });
  tween.set_loops(2);
  tween.step(0.75);  // 0.25 into the second step
  EXPECT_NEAR(x, 0.5, 1e-9);
  tween.step(0.5);  // first loop ends, 0.25 into the first step again
  EXPECT_NEAR(x, 0.5, 1e-9);
  EXPECT_EQ(loops, 1);
  // The second loop has 0.75 s left, and the rest of the 10 s finds nothing to run. The last loop
  // emits loop_finished too, hence a count of 2.
  tween.step(10.0);
  EXPECT_NEAR(x, 0.0, 1e-9);
  EXPECT_EQ(loops, 2);
  EXPECT_TRUE(tween.is_finished());
}

TEST(Tweens, FromRelativeAndDelay) {
  double x = 5.0;
  Tween tween;
  tween.set_parallel();
  tween.tween_value(&x, 2.0, 1.0).as_relative().set_delay(0.5);  // 5 -> 7 from t = 0.5
  tween.step(0.25);
  EXPECT_DOUBLE_EQ(x, 5.0);
  x = 6.0;  // the start is read when the tweener actually starts
  // Time is now 0.75, which is 0.25 past the delay, so x = 6 + 2 * 0.25 = 6.5. The run ends at 8
  // because the relative offset is added to the late-read start.
  tween.step(0.5);
  EXPECT_NEAR(x, 6.5, 1e-9);
  tween.step(1.0);
  EXPECT_NEAR(x, 8.0, 1e-9);

  double z = 0.0;
  Tween t2;
  // from(4.0) overrides the current z of 0, so halfway is 4 + 6 * 0.5 = 7.
  t2.tween_value(&z, 10.0, 1.0).from(4.0);
  t2.step(0.5);
  EXPECT_NEAR(z, 7.0, 1e-9);
}

TEST(Tweens, TreeTweensFollowPauseModeAndDieWithTheirNode) {
  SceneTree tree;
  auto* node = tree.root()->make_child<Node>("Panel");
  double a = 0.0, b = 0.0, c = 0.0;
  tree.create_tween(node)->tween_value(&a, 1.0, 1.0);
  tree.create_tween()->set_pause_mode(TweenPauseMode::PROCESS).tween_value(&b, 1.0, 1.0);
  auto dying = tree.create_tween(node);
  dying->tween_value(&c, 1.0, 1.0);
  tree.process_frame(0.25);
  EXPECT_NEAR(a, 0.25, 1e-9);
  tree.set_paused(true);
  tree.process_frame(0.25);
  EXPECT_NEAR(a, 0.25, 1e-9);  // bound to a pausable node
  EXPECT_NEAR(b, 0.5, 1e-9);   // runs while paused
  tree.set_paused(false);
  node->queue_free();
  tree.process_frame(0.25);  // freed at the end of this frame
  // Read after the frame that frees the node, since the tween may still move c during it. From
  // here on c must stay put.
  double c_then = c;
  tree.process_frame(0.25);
  EXPECT_DOUBLE_EQ(c, c_then);
  EXPECT_FALSE(dying->is_valid());
}

TEST(Timers, FrameAndRealTimeTimers) {
  SceneTree tree;
  std::vector<std::string> fired;
  auto* pausable = tree.root()->make_child<Timer>("Pausable");
  pausable->set_wait_time(0.5);
  pausable->timeout.connect_forever([&] { fired.push_back("pausable"); });
  pausable->start();
  auto* real = tree.root()->make_child<Timer>("Real");
  real->set_clock(Clock::REAL);
  real->set_one_shot(true);
  real->set_wait_time(1.0);
  real->timeout.connect_forever([&] { fired.push_back("real"); });
  real->start();
  auto scene_timer = tree.create_timer(0.5, Clock::PAUSABLE);
  scene_timer->timeout.connect_forever([&] { fired.push_back("scene"); });

  tree.set_paused(true);
  tree.process_frame(0.25, 1.0);  // wall clock runs fast; the game is paused
  EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
  tree.set_paused(false);
  tree.process_frame(0.25, 0.25);
  // The paused frame added nothing to these two timers, so they need both 0.25 frames to reach
  // 0.5. The node's timer is expected to fire before the tree's own.
  tree.process_frame(0.25, 0.25);
  EXPECT_EQ(fired, (std::vector<std::string>{"real", "pausable", "scene"}));
  // A repeating timer fires again; the one-shot does not.
  tree.process_frame(0.25, 0.25);
  // Four frames since the real timer fired add 4 * 0.25 = 1.0 real seconds, enough for a second
  // firing if it repeated.
  tree.process_frame(0.25, 0.25);
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_EQ(fired.back(), "pausable");
  EXPECT_TRUE(real->is_stopped());
}

}  // namespace
}  // namespace velmor
