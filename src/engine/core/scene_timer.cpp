/*
 * Counts a timer down by whichever delta its clock selects, until it expires, is cancelled or
 * loses its bound node.
 */
#include "engine/core/scene_timer.h"

#include "engine/core/node.h"

namespace velmor {

void SceneTimer::bind_node(const Node* node) {
  // Kept apart from the weak pointer, which reads as expired when empty and would drop an unbound
  // timer.
  _has_bound = node != nullptr;
  _bound_life = node ? node->life_token() : std::weak_ptr<void>();
}

bool SceneTimer::step(double frame_delta, double real_delta, bool tree_paused) {
  if (_done) return false;
  if (bound_node_gone()) {
    _done = true;
    return false;
  }
  switch (_clock) {
    case Clock::PAUSABLE:
      if (tree_paused) return true;
      _left -= frame_delta;
      break;
    case Clock::REAL:
      _left -= real_delta;
      break;
    case Clock::FRAME:
      _left -= frame_delta;
      break;
  }
  if (_left <= 0.0) {
    // Set before the signal, so a handler already sees the timer as done and a nested step cannot
    // emit again.
    _done = true;
    timeout.emit();
    return false;
  }
  return true;
}

}  // namespace velmor
