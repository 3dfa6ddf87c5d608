/*
 * Pins down the order in which a SceneTree calls its nodes, and how nodes, names, groups, deferred
 * calls and signals behave while the tree changes. Many tests build a small tree of Probe nodes
 * that write to one shared journal, drive it with process_frame or push_input, and compare the
 * journal with an exact list. Journals are cleared after the setup, since adding a node to the
 * tree already records enter and ready entries. The signal test stands apart and needs no tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace velmor {
namespace {

// Writes every hook call into a shared journal as "<hook>:<name>".
class Probe : public Node {
 public:
  // The journal is borrowed and must outlive the probe. Tests declare it before the SceneTree, so
  // it is destroyed after the tree and its nodes.
  Probe(std::string name, std::vector<std::string>* journal)
      : Node(std::move(name)), _journal(journal) {}
  bool consume_input = false;

 protected:
  void enter_tree() override { _journal->push_back("enter:" + name()); }
  void exit_tree() override { _journal->push_back("exit:" + name()); }
  void ready() override { _journal->push_back("ready:" + name()); }
  void process(double) override { _journal->push_back("process:" + name()); }
  void input(const InputEvent&) override {
    _journal->push_back("input:" + name());
    // The entry is written before the event is marked as handled, so a consuming probe still
    // appears in the journal.
    if (consume_input) tree()->set_input_as_handled();
  }
  void unhandled_input(const InputEvent&) override { _journal->push_back("unhandled:" + name()); }

 private:
  std::vector<std::string>* _journal;
};

// Keeps the entries of one hook, in order, and strips the prefix: with hook "enter", "enter:A"
// becomes "A". rfind with position 0 matches only at the start of the entry.
std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& hook) {
  std::vector<std::string> out;
  for (auto& j : journal) {
    if (j.rfind(hook + ":", 0) == 0) out.push_back(j.substr(hook.size() + 1));
  }
  return out;
}

TEST(NodeTree, EnterReadyAndExitOrder) {
  std::vector<std::string> journal;
  SceneTree tree;
  auto a = std::make_unique<Probe>("A", &journal);
  // make_child returns the new child, so the chain puts C under B, while D becomes A's second
  // child. The whole branch is built before it joins the tree, so a single add_child sets off
  // every hook.
  a->make_child<Probe>("B", &journal)->make_child<Probe>("C", &journal);
  a->make_child<Probe>("D", &journal);
  Node* a_raw = tree.root()->add_child(std::move(a));

  EXPECT_EQ(only(journal, "enter"), (std::vector<std::string>{"A", "B", "C", "D"}));
  // Children are ready before their parent.
  EXPECT_EQ(only(journal, "ready"), (std::vector<std::string>{"C", "B", "D", "A"}));

  journal.clear();
  // remove_child hands ownership back, so the branch lives on in detached and can be added again
  // below.
  auto detached = tree.root()->remove_child(a_raw);
  ASSERT_NE(detached, nullptr);
  // Exit order is the exact reverse of enter order, so a node leaves only after its whole branch
  // has left.
  EXPECT_EQ(only(journal, "exit"), (std::vector<std::string>{"D", "C", "B", "A"}));
  EXPECT_FALSE(detached->is_inside_tree());

  // Re-entering runs enter hooks again but ready only once.
  journal.clear();
  tree.root()->add_child(std::move(detached));
  EXPECT_EQ(only(journal, "enter").size(), 4u);
  EXPECT_TRUE(only(journal, "ready").empty());
}

TEST(NodeTree, ProcessRunsParentsFirstInTreeOrder) {
  std::vector<std::string> journal;
  SceneTree tree;
  auto* main = tree.root()->make_child<Probe>("Main", &journal);
  auto* board = main->make_child<Probe>("Board", &journal);
  board->make_child<Probe>("Van", &journal);
  main->make_child<Probe>("UI", &journal);
  journal.clear();
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(only(journal, "process"), (std::vector<std::string>{"Main", "Board", "Van", "UI"}));

  // move_child changes the order; a disabled branch is skipped.
  journal.clear();
  // UI moves to index 0, ahead of Board. Van has no mode of its own set, yet it drops out together
  // with the disabled Board.
  main->move_child(main->find_child("UI"), 0);
  board->set_process_mode(ProcessMode::DISABLED);
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(only(journal, "process"), (std::vector<std::string>{"Main", "UI"}));
}

TEST(NodeTree, PauseModes) {
  std::vector<std::string> journal;
  SceneTree tree;
  auto* game = tree.root()->make_child<Probe>("Game", &journal);
  auto* menu = tree.root()->make_child<Probe>("Menu", &journal);
  auto* sub = menu->make_child<Probe>("Sub", &journal);
  auto* overlay = tree.root()->make_child<Probe>("Overlay", &journal);
  // Sub gets no mode and follows its parent Menu, so it runs in both passes. Game keeps the
  // default and stops while paused; Overlay does the opposite and runs only then.
  menu->set_process_mode(ProcessMode::ALWAYS);
  overlay->set_process_mode(ProcessMode::WHEN_PAUSED);
  (void)game;
  (void)sub;
  tree.set_paused(true);
  journal.clear();
  tree.process_frame(0.016);
  EXPECT_EQ(only(journal, "process"), (std::vector<std::string>{"Menu", "Sub", "Overlay"}));
  tree.set_paused(false);
  journal.clear();
  tree.process_frame(0.016);
  EXPECT_EQ(only(journal, "process"), (std::vector<std::string>{"Game", "Menu", "Sub"}));
}

TEST(NodeTree, SiblingNamesStayUnique) {
  SceneTree tree;
  Node* root = tree.root();
  struct Case {
    std::string wanted;
    std::string expected;
  };
  // The cases share one parent and build on each other, so their order matters. "Box2" is taken by
  // the fourth case and becomes "Box4", not "Box22": a number already at the end is counted on
  // from, past the taken "Box3".
  const Case cases[] = {
      {"Box", "Box"}, {"Box", "Box2"}, {"Box", "Box3"}, {"Box2", "Box4"}, {"Lamp", "Lamp"}};
  for (auto& c : cases) {
    EXPECT_EQ(root->make_child<Node>(c.wanted)->name(), c.expected) << c.wanted;
  }
  // Renaming onto a taken name also gets a suffix; renaming to itself keeps the name.
  Node* lamp = root->find_child("Lamp");
  // Box and Box2 to Box4 are taken by siblings, so the next free name is Box5. A node's own name
  // doesn't count as taken, which is why the second rename changes nothing.
  lamp->set_name("Box");
  EXPECT_EQ(lamp->name(), "Box5");
  lamp->set_name("Box5");
  EXPECT_EQ(lamp->name(), "Box5");
}

TEST(NodeTree, PathLookups) {
  SceneTree tree;
  Node* main = tree.root()->make_child<Node>("Main");
  Node* board = main->make_child<Node>("BoardView");
  Node* van = board->make_child<Node>("Van");
  Node* ui = main->make_child<Node>("GameUI");

  struct Case {
    const Node* from;
    std::string path;
    const Node* expected;
  };
  // Relative paths walk from the starting node: "../../GameUI" from Van climbs to BoardView, then
  // Main, then goes down to GameUI. An absolute path must begin with the root's own name, so
  // "/other/Main" finds nothing. Climbing above the root also gives null, and an empty path gives
  // the node itself.
  const Case cases[] = {
      {main, "BoardView/Van", van},
      {van, "../../GameUI", ui},
      {van, "./..", board},
      {ui, "/root/Main/BoardView", board},
      {ui, "/root", tree.root()},
      {ui, "/other/Main", nullptr},
      {main, "BoardView/Missing", nullptr},
      {tree.root(), "..", nullptr},
      {main, "", main},
  };
  for (auto& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.expected) << c.path;
  EXPECT_EQ(van->path(), "/root/Main/BoardView/Van");
  EXPECT_EQ(main->find_descendant("Van"), van);
  EXPECT_TRUE(main->is_ancestor_of(van));
  EXPECT_FALSE(van->is_ancestor_of(main));
  EXPECT_EQ(ui->index(), 1);
}

TEST(NodeTree, QueueFreeWaitsForTheEndOfTheFrame) {
  std::vector<std::string> journal;
  SceneTree tree;
  auto* a = tree.root()->make_child<Probe>("A", &journal);
  auto* b = tree.root()->make_child<Probe>("B", &journal);
  // These references turn false once their node is destroyed, so the test can ask about a node
  // without touching a dangling pointer.
  NodeRef<Node> a_ref(a), b_ref(b);

  // A child of A queues itself and A's later sibling B during the process pass: B, already
  // queued, is skipped, and both are gone once the frame ends.
  struct Freer : Node {
    // Must be set before the first frame, since process uses it without a check.
    Node* victim = nullptr;
    using Node::Node;
    void process(double) override {
      victim->queue_free();
      queue_free();
      queue_free();  // twice is harmless
    }
  };
  auto* freer = a->make_child<Freer>("Freer");
  freer->victim = b;
  journal.clear();
  tree.process_frame(0.016);
  // The pass runs A, Freer, B. Freer queues B before B's turn comes, so only A is recorded.
  EXPECT_EQ(only(journal, "process"), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(a_ref);
  EXPECT_FALSE(b_ref);
  EXPECT_EQ(a->child_count(), 0u);
  // Freer is destroyed too but isn't a Probe, so B's is the only exit entry.
  EXPECT_EQ(only(journal, "exit"), (std::vector<std::string>{"B"}));

  // A parent and its child both queued: freed once, no crash.
  auto* p = tree.root()->make_child<Node>("P");
  auto* c = p->make_child<Node>("C");
  NodeRef<Node> c_ref(c);
  // The child is queued before its parent, and freeing the parent destroys the child as well. The
  // queue must cope with an entry whose node is already gone, whichever of the two goes first.
  c->queue_free();
  p->queue_free();
  tree.process_frame(0.016);
  EXPECT_FALSE(c_ref);
  EXPECT_EQ(tree.root()->find_child("P"), nullptr);
}

TEST(NodeTree, DeferredCallsRunAtFrameEndAndDieWithTheirNode) {
  SceneTree tree;
  auto* n = tree.root()->make_child<Node>("N");
  auto* gone = tree.root()->make_child<Node>("Gone");
  std::vector<std::string> calls;
  // The inner call is queued while the deferred calls are being run, and it still runs in the same
  // frame: one process_frame gives both "first" and "chained".
  n->call_deferred([&] {
    calls.push_back("first");
    n->call_deferred([&] { calls.push_back("chained"); });
  });
  gone->call_deferred([&] { calls.push_back("gone"); });
  auto owned = tree.root()->remove_child(gone);
  // Destroying the node before the frame ends drops its pending call, so "gone" never reaches the
  // list.
  owned.reset();
  EXPECT_TRUE(calls.empty());
  tree.process_frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "chained"}));

  // A node outside the tree keeps its deferred call until it joins one.
  auto orphan = std::make_unique<Node>("Orphan");
  orphan->call_deferred([&] { calls.push_back("orphan"); });
  tree.root()->add_child(std::move(orphan));
  tree.process_frame(0.016);
  EXPECT_EQ(calls.back(), "orphan");
}

TEST(NodeTree, InputGoesDeepestLastFirstThenUiThenUnhandled) {
  std::vector<std::string> journal;
  SceneTree tree;
  auto* a = tree.root()->make_child<Probe>("A", &journal);
  auto* b = a->make_child<Probe>("B", &journal);
  auto* c = tree.root()->make_child<Probe>("C", &journal);
  (void)b;
  bool ui_consumes = false;
  // The handler's return value says whether the UI took the event. ui_consumes is captured by
  // reference, so setting it later changes the handler already installed.
  tree.set_gui_input_handler([&](const InputEvent&) {
    journal.push_back("gui:");
    return ui_consumes;
  });
  journal.clear();
  tree.push_input(InputEvent::key_event(Key::SPACE, true));
  // Input runs in the reverse of process order: A, B, C becomes C, B, A. The unhandled pass uses
  // the same order, after the UI has declined the event.
  EXPECT_EQ(journal, (std::vector<std::string>{"input:C", "input:B", "input:A", "gui:",
                                               "unhandled:C", "unhandled:B", "unhandled:A"}));
  journal.clear();
  ui_consumes = true;
  tree.push_input(InputEvent::key_event(Key::SPACE, true));
  EXPECT_EQ(journal.back(), "gui:");
  journal.clear();
  c->consume_input = true;
  tree.push_input(InputEvent::key_event(Key::SPACE, true));
  // An event handled in the input pass stops at once: A, B, the UI handler and the unhandled pass
  // see nothing of it.
  EXPECT_EQ(journal, (std::vector<std::string>{"input:C"}));
}

TEST(NodeTree, GroupsAndWeakHandles) {
  SceneTree tree;
  auto* a = tree.root()->make_child<Node>("A");
  auto* b = a->make_child<Node>("B");
  tree.root()->make_child<Node>("C");
  // B joins before A, yet the list comes back as A, B: group members are given in tree order, not
  // in joining order.
  b->add_to_group("cars");
  a->add_to_group("cars");
  auto cars = tree.nodes_in_group("cars");
  EXPECT_EQ(cars, (std::vector<Node*>{a, b}));
  NodeRef<Node> ref(b);
  // Destroying B both empties the weak reference and takes B out of its group, so the group never
  // hands out a dead pointer.
  a->free_children();
  EXPECT_FALSE(ref);
  EXPECT_EQ(tree.nodes_in_group("cars"), (std::vector<Node*>{a}));
}

// Node notifications are Signals; these are the rules every screen relies on.
TEST(Signals, OrderDisconnectionAndChangesDuringEmission) {
  std::vector<std::string> log;
  Signal<int> changed;
  Connection a = changed.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
  // Declared before the slot that uses it, because that slot captures it by reference; it is
  // connected further down. The slot runs only on emit, when both b and c already hold their
  // connections.
  Connection c;
  Connection b = changed.connect([&](int v) {
    log.push_back("b" + std::to_string(v));
    c.disconnect();  // a later slot dropped mid-emission is not called
    b.disconnect();  // a slot may drop itself while it runs
    changed.connect_forever([&](int) { log.push_back("late"); });  // called from the next emit
  });
  c = changed.connect([&](int v) { log.push_back("c" + std::to_string(v)); });
  changed.emit(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
  log.clear();
  changed.emit(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "late"}));

  {
    // Only a named handle keeps the slot connected. Moving passes that duty to moved, whose end of
    // scope disconnects it, so the next emit logs no "scoped".
    Connection scoped = changed.connect([&](int) { log.push_back("scoped"); });
    Connection moved = std::move(scoped);  // the moved-to handle owns the connection
    EXPECT_FALSE(scoped.connected());
    EXPECT_TRUE(moved.connected());
  }
  log.clear();
  changed.emit(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a3", "late"}));
  // The two left are a and the permanent "late" slot. Slot b ran only once, so "late" was added
  // only once.
  EXPECT_EQ(changed.connection_count(), 2u);

  // A handle that outlives its signal disconnects harmlessly.
  Connection orphan;
  {
    Signal<> gone;
    orphan = gone.connect([] {});
  }
  orphan.disconnect();
  EXPECT_FALSE(orphan.connected());
}

}  // namespace
}  // namespace velmor
