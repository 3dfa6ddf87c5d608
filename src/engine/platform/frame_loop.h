#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/signal.h"

namespace velmor {

class GlDevice;
class Platform;
class SceneTree;

// Runs one frame per call so a browser can drive it (requestAnimationFrame) as well as a plain
// loop: poll events -> route them -> process the tree -> draw -> present -> frame_drawn.
class FrameLoop {
 public:
  FrameLoop(Platform& platform, SceneTree& tree);

  // False once the game asked to quit or the window closed.
  bool run_frame();
  // Runs frames until run_frame() returns false; returns the tree's exit code.
  int run();

  // Frame deltas above this are clamped (a stall should not jump the game ahead).
  void set_max_delta(double seconds) { _max_delta = seconds; }
  uint64_t frames_run() const { return _frames; }

  // Drawing passes in connection order: the 3D world first, then the UI.
  Signal<GlDevice&, glm::ivec2> draw;
  // Every event before the tree sees it; a window close asks the tree to quit unless
  // `close_requested` has a slot (which decides by calling SceneTree::quit).
  Signal<> close_requested;

 private:
  Platform& _platform;
  SceneTree& _tree;
  double _last_time = -1.0;
  double _max_delta = 0.25;
  uint64_t _frames = 0;
  glm::ivec2 _told_size{0};
  std::vector<InputEvent> _events;
};

}  // namespace velmor
