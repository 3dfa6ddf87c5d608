// The loading warm-up: one sample per run, shared by every caller, drawn for at most eight
// frames (two are enough), and nothing drawn or awaited without a display.
#include <gtest/gtest.h>

#include "game_ui_fixture.h"

namespace velmor {
namespace {

using velmor::testing::GameUiProbe;
using velmor::testing::GameUiTest;

// Runs the warm-up as a task of the scene tree and moves it on by hand, one step() per frame.
// start() needs ui to be set.
class WarmupTest : public GameUiTest {
 protected:
  TaskHandle start() { return tree.start(ui->prepare_loading_visuals(), ui); }
  // One frame of the game loop; `drawn` when the renderer finished drawing it.
  void step(bool drawn = true) {
    tree.process_frame(0.016);
    // Comes after process_frame(), as in the game loop; left out, the frame is processed but does
    // not count as drawn.
    if (drawn) tree.frame_drawn();
  }
  bool sample_present() const {
    return ui->find_child(GameUiWarmup::LOADING_SAMPLE_NAME) != nullptr;
  }
};

TEST_F(WarmupTest, BeforeTheUiIsInTheTreeItReturnsAndALaterCallDoesIt) {
  auto detached = std::make_unique<GameUiProbe>();
  // Must end at once without marking the visuals as prepared, or the later call would have nothing
  // to do.
  TaskHandle early = tree.start(detached->prepare_loading_visuals());
  EXPECT_TRUE(early.done());
  EXPECT_FALSE(detached->loading_visuals_prepared());
  ui = ui_root->add_child(std::move(detached));
  TaskHandle later = start();
  EXPECT_FALSE(later.done());
  // Three steps are the limit, the number the first caller needs in the next test.
  for (int i = 0; i < 3 && !later.done(); ++i) step();
  EXPECT_TRUE(later.done());
  EXPECT_TRUE(ui->loading_visuals_prepared());
}

TEST_F(WarmupTest, TwoCallersShareOneSampleAndAThirdReturnsAtOnce) {
  make_ui();
  TaskHandle first = start();
  TaskHandle second = start();
  EXPECT_EQ(ui->loading_samples_built(), 1);
  EXPECT_TRUE(sample_present());
  // -1 means not finished yet; each is set once, in the first frame its task is seen done.
  int first_done = -1, second_done = -1;
  for (int frame = 1; frame <= 10 && !(first.done() && second.done()); ++frame) {
    step();
    if (first.done() && first_done < 0) first_done = frame;
    if (second.done() && second_done < 0) second_done = frame;
  }
  EXPECT_EQ(first_done, 3) << "two drawn frames are enough";
  // The second caller may notice the end one frame later.
  EXPECT_LE(second_done, first_done + 1);
  EXPECT_EQ(ui->loading_samples_built(), 1);
  EXPECT_FALSE(sample_present()) << "the sample is freed";

  TaskHandle third = start();
  EXPECT_TRUE(third.done());
  EXPECT_EQ(ui->loading_samples_built(), 1);
}

TEST_F(WarmupTest, ARendererThatDrawsNothingHoldsStartUpForEightFramesAtMost) {
  make_ui();
  TaskHandle warmup = start();
  int frames = 0;
  // The limit of 20 ends the loop if the warm-up never does.
  while (!warmup.done() && frames < 20) {
    step(false);
    ++frames;
  }
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(ui->loading_frames_drawn(), 0);
  EXPECT_TRUE(ui->loading_visuals_prepared());
}

TEST_F(WarmupTest, WithoutADisplayTheSampleIsOnlyLaidOut) {
  device.no_display = true;
  make_ui();
  TaskHandle warmup = start();
  // Done before any step() has run.
  EXPECT_TRUE(warmup.done()) << "no frame is awaited";
  EXPECT_TRUE(ui->loading_visuals_prepared());
  EXPECT_EQ(ui->loading_samples_built(), 1);
  EXPECT_FALSE(sample_present());
}

}  // namespace
}  // namespace velmor
