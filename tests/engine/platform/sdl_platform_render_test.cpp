/*
 * Runs the SDL platform on SDL's offscreen video driver, so that a real window and GL context
 * exist without a display. The fixture opens a 320 x 200 window and empties the event queue before
 * each test. The tests then push raw SDL events and compare what `poll_events` makes of them, draw
 * through a frame loop and read the pixels back, or resize the window. Order matters throughout,
 * because events are checked by their position in the polled list.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/color.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"

namespace velmor {
namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before `init`, because SDL picks its video driver when the video subsystem starts.
    // The 1 overrides a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlatformConfig config;
    config.window_size = {320, 200};
    config.vsync = false;
    std::string error;
    ASSERT_TRUE(platform.init(config, &error)) << error;
    // Events left over from opening the window would shift the indices and counts that the tests
    // check.
    platform.poll_events(drained);  // start-up window events
    drained.clear();
  }

  std::vector<InputEvent> poll() {
    std::vector<InputEvent> out;
    platform.poll_events(out);
    return out;
  }

  SdlPlatform platform;
  std::vector<InputEvent> drained;
};

TEST_F(SdlPlatformTest, WindowWithAGlContextThatDrawsAndReadsBack) {
  ASSERT_TRUE(platform.has_gl());
  EXPECT_EQ(platform.window_size_pixels(), glm::ivec2(320, 200));
  EXPECT_GT(platform.display_scale(), 0.0f);
  SafeArea safe = platform.safe_area();
  EXPECT_EQ(safe.width, 320);
  EXPECT_EQ(safe.height, 200);

  SceneTree tree;
  FrameLoop loop(platform, tree);
  auto c = loop.draw.connect([](GlDevice& device, glm::ivec2 size) {
    EXPECT_EQ(size, glm::ivec2(320, 200));
    device.clear(Color(1.0f, 0.0f, 0.0f, 1.0f));
  });
  Image before_present;
  // Connected after the clearing handler and run after it, so it reads the cleared frame. The read
  // happens inside the draw signal because the back buffer's content is undefined once it has been
  // presented.
  auto grab = loop.draw.connect(
      [&](GlDevice& device, glm::ivec2) { before_present = device.read_pixels(0, 0, 4, 4); });
  EXPECT_TRUE(loop.run_frame());
  ASSERT_EQ(before_present.width(), 4);
  EXPECT_NEAR(before_present.pixel(1, 1).r, 1.0f, 0.01f);
  EXPECT_NEAR(before_present.pixel(1, 1).g, 0.0f, 0.01f);
}

TEST_F(SdlPlatformTest, SdlEventsBecomeInputEvents) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  e.key.keysym.mod = KMOD_LSHIFT;
  e.key.repeat = 1;
  SDL_PushEvent(&e);

  // SDL_PushEvent copies the event, so `e` can be reused. Zeroing it first keeps fields of the
  // previous event out of the shared union.
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ç");
  SDL_PushEvent(&e);

  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // SDL puts this id on mouse events it synthesises from touches; it is what sets
  // `made_from_touch`. The click count of 2 becomes `double_click`.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.x = 30;
  e.button.y = 40;
  e.button.clicks = 2;
  SDL_PushEvent(&e);

  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = -1.0f;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);

  // Two fingers with large ids get touch indices 0 and 1; the first one's index is reused.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    // SDL gives finger positions as fractions of the window, so (0.5, 0.5) in 320 x 200 becomes
    // (160, 100).
    SDL_Event f{};
    f.type = type;
    f.tfinger.fingerId = id;
    f.tfinger.x = x;
    f.tfinger.y = y;
    SDL_PushEvent(&f);
  };
  // 9001 takes index 0 and 9002 takes index 1. Lifting 9001 frees index 0, which 9003 then gets.
  finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 9002, 0.25f, 0.5f);
  finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 9003, 0.75f, 0.5f);

  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);

  std::vector<InputEvent> got = poll();
  // Ten events were pushed: four single ones, four finger events and two quits. The quits merge,
  // which leaves nine.
  ASSERT_EQ(got.size(), 9u);

  EXPECT_EQ(got[0].type, InputEventType::KEY);
  EXPECT_EQ(got[0].key, Key::W);
  EXPECT_TRUE(got[0].pressed);
  EXPECT_TRUE(got[0].echo);
  EXPECT_TRUE(got[0].modifiers.shift);

  EXPECT_EQ(got[1].type, InputEventType::TEXT);
  EXPECT_EQ(got[1].text, "ç");

  EXPECT_EQ(got[2].type, InputEventType::MOUSE_BUTTON);
  EXPECT_EQ(got[2].button, MouseButton::LEFT);
  EXPECT_TRUE(got[2].made_from_touch);
  EXPECT_TRUE(got[2].double_click);
  EXPECT_EQ(got[2].position, glm::vec2(30, 40));

  EXPECT_EQ(got[3].type, InputEventType::MOUSE_WHEEL);
  EXPECT_FLOAT_EQ(got[3].wheel.y, -1.0f);
  EXPECT_FALSE(got[3].made_from_touch);

  EXPECT_EQ(got[4].type, InputEventType::TOUCH);
  EXPECT_EQ(got[4].touch_index, 0);
  EXPECT_EQ(got[4].position, glm::vec2(160, 100));
  EXPECT_EQ(got[5].touch_index, 1);
  EXPECT_FALSE(got[6].pressed);
  EXPECT_EQ(got[6].touch_index, 0);
  EXPECT_TRUE(got[7].pressed);
  EXPECT_EQ(got[7].touch_index, 0);

  // Two quit requests in one poll are reported once.
  EXPECT_EQ(got[8].type, InputEventType::QUIT);

  // Losing focus ends the fingers still down as cancelled touches, then reports the focus.
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The event has to carry the id of the platform's own window.
  e.window.windowID = SDL_GetWindowID(platform.window());
  SDL_PushEvent(&e);
  got = poll();
  // 9002 and 9003 are still down, so two cancelled touches come out in index order, followed by
  // the focus event.
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(got[i].type, InputEventType::TOUCH);
    EXPECT_EQ(got[i].touch_index, i);
    EXPECT_FALSE(got[i].pressed);
    EXPECT_TRUE(got[i].canceled);
  }
  EXPECT_EQ(got[2].type, InputEventType::FOCUS_OUT);
}

TEST_F(SdlPlatformTest, ResizeReportsThePixelSizeAndUnsafeUrlsAreRefused) {
  EXPECT_EQ(platform.window_mode(), WindowMode::WINDOWED);
  platform.set_window_size({400, 300});
  std::vector<InputEvent> got = poll();
  bool resized = false;
  // Other window events may arrive with the resize, so the list is searched and no position is
  // assumed.
  for (const auto& ev : got) {
    if (ev.type == InputEventType::WINDOW_RESIZED) {
      resized = true;
      EXPECT_EQ(ev.size, glm::ivec2(400, 300));
    }
  }
  EXPECT_TRUE(resized);
  EXPECT_EQ(platform.window_size_pixels(), glm::ivec2(400, 300));

  // Neither a local file, a script, a bare path nor an empty string is handed on to be opened.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", ""}) {
    EXPECT_FALSE(platform.open_url(url)) << url;
  }
}

}  // namespace
}  // namespace velmor
