#pragma once
#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace velmor {

class Node;

// A one-shot countdown made by SceneTree::create_timer. FRAME and REAL clocks run while the tree is
// paused, PAUSABLE stops with it. Emits `timeout` once.
class SceneTimer {
 public:
  SceneTimer(double seconds, Clock clock) : _left(seconds), _clock(clock) {}

  double time_left() const { return _left; }
  Clock clock() const { return _clock; }
  bool is_done() const { return _done; }
  void cancel() { _done = true; }

  // Ties the timer to a node: it is dropped silently when the node goes.
  void bind_node(const Node* node);
  bool bound_node_gone() const { return _has_bound && _bound_life.expired(); }

  // Counts down by the given deltas (the tree passes all three); returns false once done.
  bool step(double frame_delta, double real_delta, bool tree_paused);

  Signal<> timeout;

 private:
  double _left;
  Clock _clock;
  bool _done = false;
  bool _has_bound = false;
  std::weak_ptr<void> _bound_life;
};

}  // namespace velmor
