#pragma once
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace velmor {

// A countdown node. With the PAUSABLE clock (the default) it follows the node's process mode; with
// FRAME it counts frame time and with REAL wall-clock time, both ignoring the tree's pause.
class Timer : public Node {
 public:
  explicit Timer(std::string name = "Timer") : Node(std::move(name)) {}

  void set_wait_time(double seconds) { _wait_time = seconds; }
  double wait_time() const { return _wait_time; }
  void set_one_shot(bool one_shot) { _one_shot = one_shot; }
  bool one_shot() const { return _one_shot; }
  // Starts on entering the tree.
  void set_autostart(bool autostart) { _autostart = autostart; }
  void set_clock(Clock clock);
  Clock clock() const { return _clock; }

  // Starts (or restarts) with `seconds`, or wait_time when not positive.
  void start(double seconds = -1.0);
  void stop() { _left = 0.0, _running = false; }
  void set_paused(bool paused) { _paused = paused; }
  bool is_stopped() const { return !_running; }
  double time_left() const { return _running ? _left : 0.0; }

  Signal<> timeout;

 protected:
  void ready() override;
  void process(double delta) override;

 private:
  double _wait_time = 1.0;
  double _left = 0.0;
  Clock _clock = Clock::PAUSABLE;
  bool _one_shot = false;
  bool _autostart = false;
  bool _running = false;
  bool _paused = false;
};

}  // namespace velmor
