#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/signal.h"

namespace velmor {

class SceneTree;
struct InputEvent;

// How a node behaves while the tree is paused.
enum class ProcessMode {
  INHERIT,      // as its parent (the root counts as PAUSABLE)
  PAUSABLE,     // processes only while the tree is not paused
  WHEN_PAUSED,  // processes only while the tree is paused
  ALWAYS,       // processes whether paused or not
  DISABLED,     // never processes
};

// A weak handle to a node: empty once the node is destroyed.
template <typename T>
class NodeRef;

// The scene tree's element. A node owns its children (ordered; names unique among siblings),
// receives enter/exit hooks when its branch joins or leaves a SceneTree, `ready` once after its
// first entry (children are ready before their parent), and `process(delta)` every frame in tree
// order (parents before children). Freeing is deferred with queue_free() to the end of the frame.
class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return _name; }
  // A name already used by a sibling gets a numeric suffix ("Name2", "Name3", ...).
  void set_name(std::string name);

  Node* parent() const { return _parent; }
  SceneTree* tree() const { return _tree; }
  bool is_inside_tree() const { return _tree != nullptr; }
  bool is_ready() const { return _ready_done; }

  // ---- children
  // Takes ownership; returns the child. The child must not have a parent.
  Node* add_child(std::unique_ptr<Node> child);
  template <typename T>
  T* add_child(std::unique_ptr<T> child) {
    static_assert(std::is_base_of_v<Node, T>);
    T* raw = child.get();
    add_child(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  // Builds a child in place: make_child<Timer>("Cooldown").
  template <typename T, typename... Args>
  T* make_child(Args&&... args) {
    return add_child(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Detaches a direct child (running its exit hooks) and hands ownership back; null when `child`
  // is not a child of this node.
  std::unique_ptr<Node> remove_child(Node* child);
  // Moves a direct child to `index` among its siblings (clamped).
  void move_child(Node* child, size_t index);
  // Destroys every child at once (exit hooks run first).
  void free_children();

  size_t child_count() const { return _children.size(); }
  Node* child(size_t index) const;
  std::vector<Node*> children() const;
  // Position among the parent's children; -1 without a parent.
  int index() const;

  // Direct child named `name`, or null.
  Node* find_child(std::string_view name) const;
  // First node named `name` below this one, depth first in tree order, or null.
  Node* find_descendant(std::string_view name) const;
  // A relative path "A/B/C" (with "." and ".." allowed) or an absolute one "/root/A" resolved from
  // the tree's root. Null when nothing is there.
  Node* get_node(std::string_view path) const;
  template <typename T>
  T* get_node_as(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  bool has_node(std::string_view path) const { return get_node(path) != nullptr; }
  // "/root/Main/BoardView" inside a tree; relative to the topmost ancestor otherwise.
  std::string path() const;
  bool is_ancestor_of(const Node* other) const;

  // ---- life
  // Frees the node (and its branch) at the end of the current frame. Safe to call repeatedly and
  // from the node's own hooks. A node outside any tree is freed when its branch next joins one,
  // or by whoever owns it.
  void queue_free();
  bool is_queued_for_deletion() const { return _queued_free; }
  // Runs `fn` at the end of the current frame, dropped when this node is destroyed first.
  void call_deferred(std::function<void()> fn);

  // ---- processing
  void set_process_mode(ProcessMode mode) { _process_mode = mode; }
  ProcessMode process_mode() const { return _process_mode; }
  // Whether process() runs for this node in the current pause state.
  bool can_process() const;
  // Turns the per-frame process() call on or off (on by default).
  void set_processing(bool enabled) { _processing = enabled; }
  bool is_processing() const { return _processing; }

  // ---- groups (tags queried through SceneTree::nodes_in_group)
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const;

  // Weak handle support: this token expires when the node is destroyed.
  std::weak_ptr<void> life_token() const { return _life; }

  // Emitted after enter_tree(), before exit_tree(), and after ready().
  Signal<> tree_entered;
  Signal<> tree_exiting;
  Signal<> ready_signal;

 protected:
  virtual void enter_tree() {}
  virtual void exit_tree() {}
  virtual void ready() {}
  virtual void process(double /*delta*/) {}
  // Every input event, deepest and last nodes first, until one is marked handled
  // (SceneTree::set_input_as_handled).
  virtual void input(const InputEvent& /*event*/) {}
  // Events nobody (nor the UI) handled, in the same order.
  virtual void unhandled_input(const InputEvent& /*event*/) {}
  // The parent changed (attached or detached); used by transform-carrying subclasses.
  virtual void parent_changed() {}

 private:
  friend class SceneTree;
  std::string unique_child_name(const std::string& wanted, const Node* exclude) const;
  void propagate_enter(SceneTree* tree);
  void propagate_ready();
  void propagate_exit();
  ProcessMode effective_process_mode() const;

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::string> _groups;
  std::vector<std::function<void()>> _pending_deferred;
  std::shared_ptr<int> _life;
  ProcessMode _process_mode = ProcessMode::INHERIT;
  bool _processing = true;
  bool _ready_done = false;
  bool _queued_free = false;
};

template <typename T>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(T* node)  // NOLINT: implicit on purpose, like a pointer
      : _node(node) {
    if (node) _life = node->life_token();
  }
  T* get() const { return _life.expired() ? nullptr : _node; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    _node = nullptr;
    _life.reset();
  }

 private:
  T* _node = nullptr;
  std::weak_ptr<void> _life;
};

}  // namespace velmor
