#pragma once
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace velmor {

// No window, no GL: the verifier's entry programs and tests. Events can be queued by hand and the
// clock can be driven by hand.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  bool init(const PlatformConfig& config, std::string* error) override;
  void shutdown() override {}
  void poll_events(std::vector<InputEvent>& out) override;
  void present() override {}
  GlDevice* gl_device() override { return nullptr; }
  glm::ivec2 window_size_pixels() const override { return _size; }
  glm::ivec2 window_size() const override { return _size; }
  float display_scale() const override { return 1.0f; }
  SafeArea safe_area() const override { return {0, 0, _size.x, _size.y}; }
  // The pretend window follows size and mode requests at once.
  void set_window_size(glm::ivec2 size) override {
    if (size.x > 0 && size.y > 0) _size = size;
  }
  WindowMode window_mode() const override { return _mode; }
  void set_window_mode(WindowMode mode) override { _mode = mode; }
  double now_seconds() const override;
  // Headless runs never open a browser; the request is only remembered.
  bool open_url(const std::string& url) override;
  std::string name() const override { return "headless"; }

  void queue_event(const InputEvent& event) { _queued.push_back(event); }
  // With a manual clock, now_seconds() returns what advance_clock() made it.
  void use_manual_clock(bool manual) { _manual = manual; }
  void advance_clock(double seconds) { _manual_now += seconds; }
  const std::vector<std::string>& opened_urls() const { return _opened; }
  // A page set up by a test (the web build's branches); none by default.
  PageBridge* page() override { return _page; }
  void set_page(PageBridge* page) { _page = page; }

 private:
  glm::ivec2 _size{1280, 800};
  WindowMode _mode = WindowMode::WINDOWED;
  std::deque<InputEvent> _queued;
  std::vector<std::string> _opened;
  std::chrono::steady_clock::time_point _start;
  bool _manual = false;
  double _manual_now = 0.0;
  PageBridge* _page = nullptr;
};

}  // namespace velmor
