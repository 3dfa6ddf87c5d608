#include "engine/platform/headless_platform.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"

namespace velmor {
namespace {

// Records what the tree hands it each frame.
struct Probe : Node {
  using Node::Node;
  std::vector<double> deltas;
  std::vector<InputEventType> events;
  void process(double delta) override { deltas.push_back(delta); }
  void input(const InputEvent& e) override { events.push_back(e.type); }
};

TEST(HeadlessPlatform, NoWindowButASizeAClockAndNoBrowser) {
  HeadlessPlatform p;
  PlatformConfig config;
  config.window_size = {720, 900};
  std::string error;
  ASSERT_TRUE(p.init(config, &error));
  EXPECT_FALSE(p.has_gl());
  EXPECT_EQ(p.name(), "headless");
  EXPECT_EQ(p.window_size_pixels(), glm::ivec2(720, 900));
  EXPECT_EQ(p.safe_area().width, 720);
  EXPECT_EQ(p.safe_area().height, 900);
  EXPECT_FLOAT_EQ(p.display_scale(), 1.0f);

  p.use_manual_clock(true);
  EXPECT_DOUBLE_EQ(p.now_seconds(), 0.0);
  p.advance_clock(0.5);
  EXPECT_DOUBLE_EQ(p.now_seconds(), 0.5);

  p.set_window_size({430, 860});
  EXPECT_EQ(p.window_size(), glm::ivec2(430, 860));
  p.set_window_size({0, 10});  // ignored
  EXPECT_EQ(p.window_size(), glm::ivec2(430, 860));
  p.set_fullscreen(true);
  EXPECT_EQ(p.window_mode(), WindowMode::FULLSCREEN);
  p.set_window_mode(WindowMode::WINDOWED);
  EXPECT_FALSE(p.is_fullscreen());

  EXPECT_FALSE(p.open_url("https://example.org/"));
  EXPECT_EQ(p.opened_urls(), std::vector<std::string>{"https://example.org/"});
}

TEST(FrameLoop, OneFramePerCallWithClampedDeltasAndRoutedEvents) {
  HeadlessPlatform p;
  ASSERT_TRUE(p.init({}, nullptr));
  p.use_manual_clock(true);
  SceneTree tree;
  auto* probe = tree.root()->make_child<Probe>("Probe");
  FrameLoop loop(p, tree);

  EXPECT_TRUE(loop.run_frame());  // the first frame has no previous time: delta 0
  p.advance_clock(0.016);
  p.queue_event(InputEvent::mouse_button({10, 20}, MouseButton::LEFT, true));
  EXPECT_TRUE(loop.run_frame());
  p.advance_clock(3.0);  // a stall
  EXPECT_TRUE(loop.run_frame());

  EXPECT_EQ(loop.frames_run(), 3u);
  EXPECT_EQ(tree.frame_count(), 3u);
  ASSERT_EQ(probe->deltas.size(), 3u);
  EXPECT_DOUBLE_EQ(probe->deltas[0], 0.0);
  EXPECT_NEAR(probe->deltas[1], 0.016, 1e-12);
  EXPECT_DOUBLE_EQ(probe->deltas[2], 0.25);  // clamped
  EXPECT_DOUBLE_EQ(tree.real_delta(), 3.0);  // the wall clock is not clamped
  EXPECT_EQ(probe->events, std::vector<InputEventType>{InputEventType::MOUSE_BUTTON});
}

TEST(FrameLoop, QuitEndsTheLoopUnlessAHandlerDecides) {
  {
    HeadlessPlatform p;
    SceneTree tree;
    FrameLoop loop(p, tree);
    InputEvent quit;
    quit.type = InputEventType::QUIT;
    p.queue_event(quit);
    EXPECT_FALSE(loop.run_frame());
    EXPECT_EQ(loop.run(), 0);
  }
  {
    HeadlessPlatform p;
    SceneTree tree;
    FrameLoop loop(p, tree);
    int asked = 0;
    auto c = loop.close_requested.connect([&] { ++asked; });
    InputEvent quit;
    quit.type = InputEventType::QUIT;
    p.queue_event(quit);
    EXPECT_TRUE(loop.run_frame());  // the handler chose to stay open
    EXPECT_EQ(asked, 1);
    tree.quit(3);
    EXPECT_FALSE(loop.run_frame());
    EXPECT_EQ(loop.run(), 3);
  }
}

TEST(FrameLoop, WaitingRoutinesSeeFrameDrawnAfterEachFrame) {
  HeadlessPlatform p;
  SceneTree tree;
  FrameLoop loop(p, tree);
  std::vector<uint64_t> drawn_at;
  auto routine = [&]() -> Task<> {
    for (int i = 0; i < 2; ++i) {
      co_await frame_drawn();
      drawn_at.push_back(tree.frame_count());
    }
  };
  auto handle = tree.start(routine());
  loop.run_frame();
  loop.run_frame();
  loop.run_frame();
  EXPECT_EQ(drawn_at, (std::vector<uint64_t>{1, 2}));
}

}  // namespace
}  // namespace velmor
