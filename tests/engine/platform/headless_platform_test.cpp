#include "engine/platform/headless_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/ui_root.h"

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

// Runs something once, on the first frame it is processed.
struct OnFirstFrame : Node {
  using Node::Node;
  std::function<void()> run;
  void process(double) override {
    if (run) std::exchange(run, nullptr)();
  }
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
  // The window's size comes first, once: the tree hears of it before its first frame.
  EXPECT_EQ(probe->events, (std::vector<InputEventType>{InputEventType::WINDOW_RESIZED,
                                                        InputEventType::MOUSE_BUTTON}));
}

TEST(FrameLoop, DialogsOfTheFirstFrameLieInsideTheWindow) {
  // A phone page of 390 x 844 at twice the density, whose UI is laid out on its own size; the
  // dialog opens as soon as the first frame runs (the home menu's offer of a friend's challenge).
  HeadlessPlatform p;
  PlatformConfig config;
  config.window_size = {780, 1688};
  ASSERT_TRUE(p.init(config, nullptr));
  SceneTree tree;
  auto* root = tree.root()->make_child<ui::UiRoot>();
  root->set_base_size(ui::Vec2(390, 844));
  auto* dialog = root->make_child<ui::ConfirmDialog>("Offer");
  dialog->set_text("Um amigo desafiou você em “Rota da semana” (rota 2026-12-07). Aceita?");
  auto* opener = tree.root()->make_child<OnFirstFrame>("Opener");
  opener->run = [&] {
    dialog->popup_centered(ui::Vec2(std::min(400.0f, root->canvas_size().x - 24), 132));
  };
  FrameLoop loop(p, tree);
  auto centred_inside = [&](ui::Vec2 canvas) {
    ui::Rect2 r = dialog->global_rect();
    EXPECT_EQ(root->canvas_size(), canvas);
    EXPECT_GE(r.position.x, 0.0f);
    EXPECT_GE(r.position.y, 0.0f);
    EXPECT_LE(r.end().x, canvas.x);
    EXPECT_LE(r.end().y, canvas.y);
    EXPECT_NEAR(r.center().x, canvas.x / 2, 1.0);
    EXPECT_NEAR(r.center().y, canvas.y / 2, 1.0);
  };

  ASSERT_TRUE(loop.run_frame());
  ASSERT_TRUE(dialog->is_open());
  EXPECT_EQ(root->window_size(), ui::Vec2(780, 1688));
  centred_inside(ui::Vec2(390, 844));
  EXPECT_NEAR(dialog->global_rect().size.x, 366, 0.5);

  // A size the platform never announced (this window follows requests silently) reaches the
  // tree on the next frame, and the open dialog follows the turned canvas.
  p.set_window_size({1688, 780});
  ASSERT_TRUE(loop.run_frame());
  EXPECT_EQ(root->window_size(), ui::Vec2(1688, 780));
  centred_inside(ui::Vec2(1688, 780) / root->content_scale());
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
