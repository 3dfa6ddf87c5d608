#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/scene_timer.h"
#include "engine/core/signal.h"
#include "engine/core/task_scheduler.h"
#include "engine/core/tween.h"

namespace velmor {

// Owns the root node and runs frames. One frame (process_frame) does, in order:
//   1. advance the clocks, emit `process_frame_started`;
//   2. resume routines that are due (next frame, seconds, conditions);
//   3. call process(delta) on every node that may process, in tree order (parents first);
//   4. advance tweens and timers;
//   5. run deferred calls, then free the nodes queued for freeing.
// After the frame is drawn the loop calls frame_drawn(). Tests drive it with a fake clock.
class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* root() const { return _root.get(); }

  // `real_delta` is the wall-clock time since the last frame (defaults to `delta`).
  void process_frame(double delta, double real_delta = -1.0);
  void frame_drawn();

  uint64_t frame_count() const { return _clock.frame; }
  double delta() const { return _clock.delta; }
  double real_delta() const { return _clock.real_delta; }
  double clock_now(Clock clock) const { return _clock.now(clock); }
  const FrameClock& clock() const { return _clock; }

  void set_paused(bool paused) { _paused = paused; }
  bool paused() const { return _paused; }

  TaskScheduler& tasks() { return _tasks; }
  template <typename T>
  TaskHandle start(Task<T> task, const Node* owner = nullptr) {
    return _tasks.start(std::move(task), owner);
  }

  // A tween advanced every frame from the next frame on; bound to `node` when given.
  std::shared_ptr<Tween> create_tween(const Node* node = nullptr);
  std::shared_ptr<SceneTimer> create_timer(double seconds, Clock clock = Clock::FRAME,
                                           const Node* node = nullptr);
  size_t tween_count() const { return _tweens.size(); }

  void call_deferred(std::function<void()> fn);
  // Used by Node::queue_free.
  void queue_delete(Node* node);

  // Routes one event: input() on every node (deepest and last first), then the UI handler, then
  // unhandled_input(). Stops as soon as the event is marked handled.
  void push_input(const InputEvent& event);
  void set_input_as_handled() { _input_handled = true; }
  bool is_input_handled() const { return _input_handled; }
  // The UI's router; returns true when a control consumed the event.
  void set_gui_input_handler(std::function<bool(const InputEvent&)> handler) {
    _gui_input = std::move(handler);
  }

  std::vector<Node*> nodes_in_group(std::string_view group) const;

  // Asks the frame loop to stop after this frame.
  void quit(int exit_code = 0) {
    _quit = true;
    _exit_code = exit_code;
  }
  bool quit_requested() const { return _quit; }
  int exit_code() const { return _exit_code; }

  Signal<> process_frame_started;
  Signal<Node*> node_added;
  Signal<Node*> node_removed;

 private:
  void flush_deferred();
  void flush_deletes();

  FrameClock _clock;
  std::unique_ptr<Node> _root;
  TaskScheduler _tasks{_clock};
  // Each with the frame it was made in.
  std::vector<std::pair<std::shared_ptr<Tween>, uint64_t>> _tweens;
  std::vector<std::pair<std::shared_ptr<SceneTimer>, uint64_t>> _timers;
  std::vector<std::function<void()>> _deferred;
  std::vector<NodeRef<Node>> _delete_queue;
  std::function<bool(const InputEvent&)> _gui_input;
  bool _paused = false;
  bool _input_handled = false;
  bool _quit = false;
  int _exit_code = 0;
};

}  // namespace velmor
