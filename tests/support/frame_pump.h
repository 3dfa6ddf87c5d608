#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/scene_tree.h"

namespace velmor::testing {

// Runs frames of `tree` until `done()` holds or `max_seconds` of wall time pass; returns done().
// Sleeps a moment between frames so sockets and server threads move on without a busy loop.
inline bool run_frames_until(SceneTree& tree, const std::function<bool()>& done,
                             double max_seconds = 10.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    tree.process_frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace velmor::testing
