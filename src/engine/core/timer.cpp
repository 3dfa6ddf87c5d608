#include "engine/core/timer.h"

#include "engine/core/scene_tree.h"

namespace velmor {

void Timer::set_clock(Clock clock) {
  _clock = clock;
  // Frame and real-time timers keep counting while the tree is paused.
  if (clock != Clock::PAUSABLE) set_process_mode(ProcessMode::ALWAYS);
}

void Timer::start(double seconds) {
  _left = seconds > 0.0 ? seconds : _wait_time;
  _running = true;
}

void Timer::ready() {
  if (_autostart) start();
}

void Timer::process(double delta) {
  if (!_running || _paused) return;
  double step = delta;
  if (_clock == Clock::REAL && tree()) step = tree()->real_delta();
  _left -= step;
  if (_left > 0.0) return;
  if (_one_shot) {
    _running = false;
    _left = 0.0;
  } else {
    // Keep the phase: a late frame shortens the next period.
    _left += _wait_time;
    if (_left <= 0.0) _left = _wait_time;
  }
  timeout.emit();
}

}  // namespace velmor
