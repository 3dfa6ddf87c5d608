/*
 * Stands in for a window with queued events, a remembered size and a real or hand-driven clock.
 */
#include "engine/platform/headless_platform.h"

namespace velmor {

HeadlessPlatform::HeadlessPlatform() : _start(std::chrono::steady_clock::now()) {}

bool HeadlessPlatform::init(const PlatformConfig& config, std::string* /*error*/) {
  _size = config.window_size;
  return true;
}

void HeadlessPlatform::poll_events(std::vector<InputEvent>& out) {
  while (!_queued.empty()) {
    out.push_back(std::move(_queued.front()));
    _queued.pop_front();
  }
}

double HeadlessPlatform::now_seconds() const {
  // The manual clock does not take over the real time; it holds the sum of advance_clock() calls,
  // 0.0 at first.
  if (_manual) return _manual_now;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

bool HeadlessPlatform::open_url(const std::string& url) {
  _opened.push_back(url);
  return false;
}

}  // namespace velmor
