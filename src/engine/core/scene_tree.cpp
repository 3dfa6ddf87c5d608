/*
 * Drives the node tree frame by frame and routes input through it. Each pass over the nodes works
 * on a snapshot of weak handles, because hooks may add, detach or destroy nodes while it runs.
 * Work that must not happen mid-pass goes into two queues, deferred calls and deletions, which are
 * emptied at the end of a frame and again after drawing. Tweens and timers carry the frame number
 * they were made in, which holds back their first step.
 */
#include "engine/core/scene_tree.h"

#include <algorithm>

#include "engine/core/log.h"

namespace velmor {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
  _root->propagate_enter(this);
  _root->propagate_ready();
}

SceneTree::~SceneTree() {
  // Routines may hold pointers into the tree; end them before the nodes go.
  _tasks.cancel_all();
  _tweens.clear();
  _timers.clear();
  // The children leave while the root is still in the tree; the root itself exits after them.
  _root->free_children();
  _root->propagate_exit();
  _root.reset();
}

namespace {
void collect_processing(Node* node, std::vector<NodeRef<Node>>& out) {
  out.emplace_back(node);
  for (size_t i = 0; i < node->child_count(); ++i) collect_processing(node->child(i), out);
}
}  // namespace

void SceneTree::process_frame(double delta, double real_delta) {
  // The clock's own deltas replace the arguments for the rest of the frame, since real_delta may
  // arrive as its -1.0 default.
  _clock.advance(delta, real_delta, _paused);
  delta = _clock.delta;
  real_delta = _clock.real_delta;

  process_frame_started.emit();
  _tasks.step_frame();

  // Nodes added during this pass process from the next frame on.
  std::vector<NodeRef<Node>> order;
  collect_processing(_root.get(), order);
  for (auto& ref : order) {
    Node* n = ref.get();
    // Checked right before each call, because an earlier node's process() may have destroyed,
    // detached, queued or paused this one.
    if (!n || !n->_tree || n->_queued_free || !n->_processing || !n->can_process()) continue;
    n->process(delta);
  }

  // Tweens and timers made during this frame start counting next frame.
  auto tweens = _tweens;
  // Walks a copy: a callback that makes a tween appends to _tweens, which could invalidate
  // iterators into it.
  for (auto& [tween, made_in] : tweens) {
    // A tween made in frame 7 is skipped while the counter reads 7 and first steps when it reads
    // 8.
    if (made_in >= _clock.frame || !tween->is_valid()) continue;
    if (tween->bound_node_gone()) {
      tween->kill();
      continue;
    }
    bool run = true;
    switch (tween->pause_mode()) {
      case TweenPauseMode::PROCESS:
        break;
      case TweenPauseMode::STOP:
        run = !_paused;
        break;
      case TweenPauseMode::BOUND: {
        const Node* bound = tween->bound_node();
        // A bound tween follows its node's process mode; without a node it follows the tree's
        // pause flag alone.
        run = bound ? bound->can_process() : !_paused;
        break;
      }
    }
    if (run) tween->step(delta);
  }
  auto timers = _timers;
  for (auto& [timer, made_in] : timers) {
    if (made_in < _clock.frame) timer->step(delta, real_delta, _paused);
  }
  std::erase_if(_tweens, [](const auto& t) { return !t.first->is_valid(); });
  std::erase_if(_timers, [](const auto& t) { return t.first->is_done(); });

  // Deferred calls go first, so they can still reach nodes that are queued for deletion.
  flush_deferred();
  flush_deletes();
  _tasks.sweep_orphans();
}

void SceneTree::frame_drawn() {
  ++_clock.drawn;
  // Routines resumed here can queue calls and deletions, which would otherwise wait for the end of
  // the next frame.
  _tasks.step_frame_drawn();
  flush_deferred();
  flush_deletes();
}

std::shared_ptr<Tween> SceneTree::create_tween(const Node* node) {
  auto tween = std::make_shared<Tween>();
  if (node) tween->bind_node(node);
  // It first advances in the frame after the one it was made in.
  _tweens.emplace_back(tween, _clock.frame);
  return tween;
}

std::shared_ptr<SceneTimer> SceneTree::create_timer(double seconds, Clock clock, const Node* node) {
  auto timer = std::make_shared<SceneTimer>(seconds, clock);
  if (node) timer->bind_node(node);
  _timers.emplace_back(timer, _clock.frame);
  return timer;
}

void SceneTree::call_deferred(std::function<void()> fn) {
  // An empty function is dropped here, since calling one in the flush would throw.
  if (fn) _deferred.push_back(std::move(fn));
}

void SceneTree::queue_delete(Node* node) {
  if (node == _root.get()) {
    log::warning("SceneTree: the root node cannot be freed");
    return;
  }
  // Queuing a node twice does no harm: the handle left over is empty once the first has destroyed
  // the node.
  _delete_queue.emplace_back(node);
}

void SceneTree::flush_deferred() {
  // Calls may queue more calls; those run in the same flush, with a guard against endless chains.
  for (int round = 0; round < 64 && !_deferred.empty(); ++round) {
    // Taking the whole batch lets the calls append to _deferred while it runs. A call that always
    // requeues itself runs 64 times per flush.
    auto batch = std::move(_deferred);
    _deferred.clear();
    for (auto& fn : batch) fn();
  }
  if (!_deferred.empty()) {
    log::warning("SceneTree: deferred calls keep queuing more; the rest run next frame");
  }
}

void SceneTree::flush_deletes() {
  for (int round = 0; round < 64 && !_delete_queue.empty(); ++round) {
    auto batch = std::move(_delete_queue);
    _delete_queue.clear();
    for (auto& ref : batch) {
      Node* n = ref.get();
      if (!n) continue;  // went with an ancestor
      // A node without a parent has no owner to take it from, so it drops out of the queue
      // undestroyed.
      if (Node* parent = n->parent()) {
        auto owned = parent->remove_child(n);
        owned.reset();
      }
    }
    // Exit hooks run by the removals may have deferred calls; these run before the next round of
    // deletions.
    flush_deferred();
  }
}

void SceneTree::push_input(const InputEvent& event) {
  _input_handled = false;
  std::vector<NodeRef<Node>> order;
  collect_processing(_root.get(), order);
  // Tree order root, A, A1, B becomes B, A1, A, root, so children come before their parents and
  // later siblings first.
  std::reverse(order.begin(), order.end());
  for (auto& ref : order) {
    Node* n = ref.get();
    // Unlike the process pass this ignores _processing, so a node with processing turned off still
    // gets input.
    if (!n || !n->_tree || n->_queued_free || !n->can_process()) continue;
    n->input(event);
    if (_input_handled) return;
  }
  if (_gui_input && _gui_input(event)) {
    _input_handled = true;
    return;
  }
  // Reuses the first pass's snapshot, so nodes added while input() ran do not see this event.
  for (auto& ref : order) {
    Node* n = ref.get();
    if (!n || !n->_tree || n->_queued_free || !n->can_process()) continue;
    n->unhandled_input(event);
    if (_input_handled) return;
  }
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
  std::vector<NodeRef<Node>> order;
  collect_processing(_root.get(), order);
  std::vector<Node*> out;
  for (auto& ref : order) {
    // The handles need no null check, as nothing can destroy a node between collecting and reading
    // them.
    if (ref.get()->is_in_group(group)) out.push_back(ref.get());
  }
  return out;
}

}  // namespace velmor
