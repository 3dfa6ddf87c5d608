/*
 * Keeps a tree of named nodes in which each parent owns its children and a child points back
 * without owning. Attaching a subtree to a node that is in a scene tree runs the enter hooks from
 * the top down, then the ready hooks from the bottom up; removing it runs the exit hooks before
 * the link is cut. Work deferred or deletion requested outside a tree is remembered on the node
 * and handed over when it enters one.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace velmor {

Node::Node(std::string name) : _name(std::move(name)), _life(std::make_shared<int>(0)) {
  if (_name.empty()) _name = "Node";
}

Node::~Node() {
  // Expire weak handles first so nothing reaches a half-destroyed node.
  _life.reset();
  // Children go in reverse order, like locals.
  while (!_children.empty()) {
    // Cleared before the child dies, so its destructor cannot reach this half-destroyed parent.
    _children.back()->_parent = nullptr;
    _children.pop_back();
  }
}

// Returns wanted if no sibling other than exclude has it, else the first free number from 2 up.
// With "Box" and "Box7" present, another "Box7" becomes "Box2".
std::string Node::unique_child_name(const std::string& wanted, const Node* exclude) const {
  auto taken = [&](const std::string& candidate) {
    for (auto& c : _children) {
      if (c.get() != exclude && c->_name == candidate) return true;
    }
    return false;
  };
  if (!taken(wanted)) return wanted;
  // Strip an existing numeric suffix so "Box2" collides into "Box3", not "Box22".
  std::string base = wanted;
  while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
  // A name made of digits alone keeps them as its base: a second "7" becomes "72".
  if (base.empty()) base = wanted;
  for (int n = 2;; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

// Leaving this node out of the check lets it keep its own name. Without a parent nothing is
// checked until add_child makes the name unique.
void Node::set_name(std::string name) {
  if (name.empty()) name = "Node";
  _name = _parent ? _parent->unique_child_name(name, this) : std::move(name);
}

// Takes ownership and returns a plain pointer that stays valid while the node lives. The name may
// change here to stay unique among siblings. A child that still has a parent aborts the program,
// since two owners would free it twice.
Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  if (child->_parent) {
    log::error("Node::add_child: '" + child->_name + "' already has a parent");
    std::abort();
  }
  Node* raw = child.get();
  raw->_name = unique_child_name(raw->_name, nullptr);
  raw->_parent = this;
  _children.push_back(std::move(child));
  raw->parent_changed();
  if (_tree) {
    raw->propagate_enter(_tree);
    raw->propagate_ready();
  }
  return raw;
}

// Hands ownership back to the caller; dropping the result destroys the subtree. Exit hooks run
// while the child is still linked, so they can still reach its parent.
std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;
  if (child->_tree) child->propagate_exit();
  // The exit hooks may have reordered siblings; find the child again.
  it = std::find_if(_children.begin(), _children.end(),
                    [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
  // A hook may itself have removed the child, and then there is nothing left to hand over.
  if (it == _children.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  _children.erase(it);
  owned->_parent = nullptr;
  owned->parent_changed();
  return owned;
}

void Node::move_child(Node* child, size_t index) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  _children.erase(it);
  // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C. Larger
  // values put the child last.
  index = std::min(index, _children.size());
  _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Node::free_children() {
  while (!_children.empty()) {
    remove_child(_children.back().get());
  }
}

Node* Node::child(size_t index) const {
  return index < _children.size() ? _children[index].get() : nullptr;
}

// A copied list, so callers can add or remove children while walking it.
std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(_children.size());
  for (auto& c : _children) out.push_back(c.get());
  return out;
}

int Node::index() const {
  if (!_parent) return -1;
  for (size_t i = 0; i < _parent->_children.size(); ++i) {
    if (_parent->_children[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

Node* Node::find_child(std::string_view name) const {
  for (auto& c : _children) {
    if (c->_name == name) return c.get();
  }
  return nullptr;
}

// Depth first: a match deep under the first child wins over the second child itself.
Node* Node::find_descendant(std::string_view name) const {
  for (auto& c : _children) {
    if (c->_name == name) return c.get();
    if (Node* found = c->find_descendant(name)) return found;
  }
  return nullptr;
}

// An empty path gives this node, and ".." above the root gives nullptr. For "/Main/Box" the root
// must be called "Main", and the search goes on from it with "Box".
Node* Node::get_node(std::string_view path) const {
  const Node* at = this;
  if (!path.empty() && path.front() == '/') {
    // Absolute: the first element names the root itself.
    while (at->_parent) at = at->_parent;
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first != at->_name) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->_parent;
    } else {
      at = at->find_child(part);
    }
    if (!at) return nullptr;
  }
  return const_cast<Node*>(at);
}

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Only a node in a tree gets the leading slash: "/Main/Box" inside, "Main/Box" outside.
    if (it != chain.rbegin() || _tree) out += '/';
    out += (*it)->_name;
  }
  return out;
}

bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* n = other ? other->_parent : nullptr; n; n = n->_parent) {
    if (n == this) return true;
  }
  return false;
}

// The flag makes repeated calls harmless and, outside a tree, keeps the request until
// propagate_enter queues it.
void Node::queue_free() {
  if (_queued_free) return;
  _queued_free = true;
  if (_tree) _tree->queue_delete(this);
}

void Node::call_deferred(std::function<void()> fn) {
  if (!fn) return;
  // A weak token, so a call that comes due after the node's death is skipped.
  std::weak_ptr<void> life = _life;
  auto guarded = [life, fn = std::move(fn)] {
    if (!life.expired()) fn();
  };
  if (_tree) {
    _tree->call_deferred(std::move(guarded));
  } else {
    _pending_deferred.push_back(std::move(guarded));
  }
}

// The nearest node upwards with a mode of its own decides; if all inherit, the result is PAUSABLE.
ProcessMode Node::effective_process_mode() const {
  for (const Node* n = this; n; n = n->_parent) {
    if (n->_process_mode != ProcessMode::INHERIT) return n->_process_mode;
  }
  return ProcessMode::PAUSABLE;
}

bool Node::can_process() const {
  if (!_tree) return false;
  bool paused = _tree->paused();
  switch (effective_process_mode()) {
    case ProcessMode::DISABLED:
      return false;
    case ProcessMode::ALWAYS:
      return true;
    case ProcessMode::WHEN_PAUSED:
      return paused;
    default:
      return !paused;
  }
}

void Node::add_to_group(const std::string& group) {
  if (!is_in_group(group)) _groups.push_back(group);
}

void Node::remove_from_group(const std::string& group) {
  _groups.erase(std::remove(_groups.begin(), _groups.end(), group), _groups.end());
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::propagate_enter(SceneTree* tree) {
  // Set before the hooks, so children they add enter at once and calls they defer go straight to
  // the tree.
  _tree = tree;
  enter_tree();
  tree_entered.emit();
  tree->node_added.emit(this);
  if (!_pending_deferred.empty()) {
    for (auto& fn : _pending_deferred) tree->call_deferred(std::move(fn));
    _pending_deferred.clear();
  }
  if (_queued_free) tree->queue_delete(this);
  // Index loop: a hook may add children while we walk.
  for (size_t i = 0; i < _children.size(); ++i) {
    // A child added by a hook has already entered through add_child and must not enter twice.
    if (!_children[i]->_tree) _children[i]->propagate_enter(tree);
  }
}

void Node::propagate_ready() {
  for (size_t i = 0; i < _children.size(); ++i) {
    if (_children[i]->_tree) _children[i]->propagate_ready();
  }
  // Ready runs once in a node's life: leaving and entering again does not repeat it.
  if (!_ready_done && _tree) {
    _ready_done = true;
    ready();
    ready_signal.emit();
  }
}

void Node::propagate_exit() {
  // Children leave first, last child first.
  for (size_t i = _children.size(); i-- > 0;) {
    // The bound is tested again because an exit hook may have shortened the list.
    if (i < _children.size() && _children[i]->_tree) _children[i]->propagate_exit();
  }
  tree_exiting.emit();
  exit_tree();
  if (_tree) _tree->node_removed.emit(this);
  // Cleared last, so the exit hooks and signals above can still use the tree.
  _tree = nullptr;
}

}  // namespace velmor
