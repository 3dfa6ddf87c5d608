#pragma once
#include <cstdint>

namespace velmor {

// Which clock a wait or a timer follows.
enum class Clock {
  FRAME,     // sum of frame deltas; keeps running while the tree is paused
  PAUSABLE,  // sum of frame deltas while the tree is not paused
  REAL,      // wall-clock seconds between frames
};

// The frame loop's one reading of time: frames begun and drawn, the last frame's deltas and the
// three clocks. The scene tree advances it; its task scheduler, tweens and timers read it.
struct FrameClock {
  uint64_t frame = 0;  // frames begun
  uint64_t drawn = 0;  // frames drawn
  double delta = 0.0;
  double real_delta = 0.0;
  double frame_time = 0.0;
  double pausable_time = 0.0;
  double real_time = 0.0;

  // Begins a frame: a negative delta counts as none, a negative real delta as `delta`.
  void advance(double frame_delta, double wall_delta, bool paused) {
    if (frame_delta < 0.0) frame_delta = 0.0;
    if (wall_delta < 0.0) wall_delta = frame_delta;
    ++frame;
    delta = frame_delta;
    real_delta = wall_delta;
    frame_time += frame_delta;
    if (!paused) pausable_time += frame_delta;
    real_time += wall_delta;
  }

  double now(Clock clock) const {
    switch (clock) {
      case Clock::PAUSABLE:
        return pausable_time;
      case Clock::REAL:
        return real_time;
      default:
        return frame_time;
    }
  }
};

}  // namespace velmor
