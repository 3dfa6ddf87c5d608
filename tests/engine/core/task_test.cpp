/*
 * Tests coroutine routines run by a SceneTree: start runs a routine up to its first wait, and
 * later process_frame calls resume it when the wait is over. The awaitables cover the next frame,
 * seconds on one of three clocks, a condition, a drawn frame, another routine and a result set
 * from outside. A routine may have an owner node, whose destruction cancels it. The routines
 * report through pointers into the test's locals, so frames are stepped by hand and the results
 * are compared after each step.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace velmor {
namespace {

constexpr double DT = 0.25;  // exact in binary, so second counts are exact

// Records the frame count once at the start and once after each wait, so frames = 3 gives four
// entries. The tree is held by reference across the waits and must outlive the routine.
Task<> count_frames(SceneTree& tree, std::vector<uint64_t>* seen, int frames) {
  seen->push_back(tree.frame_count());
  for (int i = 0; i < frames; ++i) {
    co_await next_frame();
    seen->push_back(tree.frame_count());
  }
}

TEST(Tasks, NextFrameResumesExactlyOneFrameLater) {
  SceneTree tree;
  std::vector<uint64_t> seen;
  // Started between frames (before frame 1).
  auto handle = tree.start(count_frames(tree, &seen, 3));
  // The first entry is there before any frame has run, because start itself runs the routine as
  // far as its first co_await.
  EXPECT_EQ(seen, (std::vector<uint64_t>{0}));
  for (int i = 0; i < 5; ++i) tree.process_frame(DT);
  EXPECT_EQ(seen, (std::vector<uint64_t>{0, 1, 2, 3}));
  EXPECT_TRUE(handle.done());
  EXPECT_EQ(tree.tasks().active_count(), 0u);

  // Started from a node's process step in frame N: resumes in frame N + 1, not in frame N.
  struct Starter : Node {
    using Node::Node;
    std::vector<uint64_t>* seen = nullptr;
    bool started = false;
    void process(double) override {
      // process runs every frame, so without this check each of the three frames would start
      // another routine.
      if (started) return;
      started = true;
      tree()->start(count_frames(*tree(), seen, 1), this);
    }
  };
  std::vector<uint64_t> seen2;
  auto* starter = tree.root()->make_child<Starter>("Starter");
  starter->seen = &seen2;
  tree.process_frame(DT);  // frame 6
  tree.process_frame(DT);
  tree.process_frame(DT);
  EXPECT_EQ(seen2, (std::vector<uint64_t>{6, 7}));
}

// tag is taken by value so that it lives in the coroutine's own frame. A reference would dangle
// after the wait, since the caller's temporary is gone by then.
Task<> wait_seconds(std::vector<std::string>* log, double s, Clock clock, std::string tag) {
  co_await seconds(s, clock);
  log->push_back(tag);
}

TEST(Tasks, SecondsFollowTheirClock) {
  SceneTree tree;
  std::vector<std::string> log;
  tree.start(wait_seconds(&log, 0.5, Clock::FRAME, "frame"));
  tree.start(wait_seconds(&log, 0.5, Clock::PAUSABLE, "pausable"));
  tree.start(wait_seconds(&log, 0.5, Clock::REAL, "real"));
  tree.start(wait_seconds(&log, 0.0, Clock::FRAME, "zero"));
  tree.set_paused(true);
  // Frame delta 0.25, wall clock 0.5 per frame.
  tree.process_frame(DT, 0.5);
  // A wait of zero seconds still lasts until the next frame: had it ended inside start, "zero"
  // would come before "real". Routines that become due in the same frame resume in the order they
  // were started.
  EXPECT_EQ(log, (std::vector<std::string>{"real", "zero"}));
  tree.process_frame(DT, 0.5);
  // The frame clock ignores the pause and reaches 0.5 after two steps of 0.25. The pausable clock
  // needs two such steps after the pause ends.
  EXPECT_EQ(log, (std::vector<std::string>{"real", "zero", "frame"}));
  tree.process_frame(DT, 0.5);
  EXPECT_EQ(log.size(), 3u);  // the pausable clock stood still
  tree.set_paused(false);
  tree.process_frame(DT);
  EXPECT_EQ(log.size(), 3u);
  tree.process_frame(DT);
  EXPECT_EQ(log.back(), "pausable");
}

// The loop never ends by itself, so the flag can be set only when the suspended coroutine is
// destroyed and its locals with it.
Task<> owned_loop(int* steps, bool* destroyed) {
  struct Flag {
    bool* f;
    ~Flag() { *f = true; }
  } flag{destroyed};
  for (;;) {
    co_await next_frame();
    ++*steps;
  }
}

TEST(Tasks, CancelledWithTheirOwner) {
  SceneTree tree;
  auto* owner = tree.root()->make_child<Node>("Screen");
  int steps = 0;
  bool destroyed = false;
  auto handle = tree.start(owned_loop(&steps, &destroyed), owner);
  tree.process_frame(DT);
  tree.process_frame(DT);
  EXPECT_EQ(steps, 2);
  owner->queue_free();
  tree.process_frame(DT);  // the owner goes at the end of this frame
  // Read after the frame instead of compared with a fixed number, as the routine may still take a
  // step in the frame that frees its owner.
  int after_free = steps;
  tree.process_frame(DT);
  tree.process_frame(DT);
  EXPECT_EQ(steps, after_free);
  EXPECT_TRUE(destroyed);  // the routine's locals were destroyed
  // The handle can still be asked after the routine is gone, and a cancelled routine counts as
  // done.
  EXPECT_TRUE(handle.done());
  EXPECT_TRUE(handle.cancelled());
  EXPECT_EQ(tree.tasks().active_count(), 0u);

  // Explicit cancellation through the handle.
  int steps2 = 0;
  bool destroyed2 = false;
  auto h2 = tree.start(owned_loop(&steps2, &destroyed2));
  tree.process_frame(DT);
  h2.cancel();
  tree.process_frame(DT);
  EXPECT_EQ(steps2, 1);
  EXPECT_TRUE(destroyed2);
}

Task<int> child_value(int base) {
  co_await next_frame();
  co_return base * 2;
}

Task<> parent_routine(std::vector<int>* out) {
  int a = co_await child_value(5);
  out->push_back(a);
  int b = co_await child_value(a);
  out->push_back(b);
}

// Each child waits one frame, and the parent goes on in the frame in which its child returns.
// Frame 1 gives 5 * 2 = 10 and starts the second child at once; frame 2 gives 10 * 2 = 20.
TEST(Tasks, AwaitingAnotherRoutineReturnsItsValue) {
  SceneTree tree;
  std::vector<int> out;
  auto h = tree.start(parent_routine(&out));
  tree.process_frame(DT);
  EXPECT_EQ(out, (std::vector<int>{10}));
  tree.process_frame(DT);
  EXPECT_EQ(out, (std::vector<int>{10, 20}));
  EXPECT_TRUE(h.done());
}

Task<> nested_forever(bool* inner_destroyed) {
  struct Flag {
    bool* f;
    ~Flag() { *f = true; }
  };
  // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
  // the coroutine's frame, while captures would stay in the lambda object.
  auto inner = [](bool* f) -> Task<> {
    Flag flag{f};
    co_await until([] { return false; });
  };
  co_await inner(inner_destroyed);
}

TEST(Tasks, CancellingAnOuterRoutineDestroysTheAwaitedOne) {
  SceneTree tree;
  bool inner_destroyed = false;
  auto* owner = tree.root()->make_child<Node>("Owner");
  tree.start(nested_forever(&inner_destroyed), owner);
  tree.process_frame(DT);
  EXPECT_FALSE(inner_destroyed);
  // Destroys the owner right away instead of queueing it. The check comes after one more frame,
  // which leaves the cancellation time to take effect.
  tree.root()->remove_child(owner).reset();
  tree.process_frame(DT);
  EXPECT_TRUE(inner_destroyed);
  EXPECT_EQ(tree.tasks().active_count(), 0u);
}

Task<> until_and_drawn(bool* flag, std::vector<std::string>* log) {
  co_await until([flag] { return *flag; });
  log->push_back("until");
  co_await frame_drawn();
  log->push_back("drawn");
}

TEST(Tasks, UntilAndFrameDrawn) {
  SceneTree tree;
  bool flag = false;
  std::vector<std::string> log;
  tree.start(until_and_drawn(&flag, &log));
  tree.process_frame(DT);
  // The routine is still waiting on its condition, so this drawn frame must not count for the
  // frame_drawn wait that comes later.
  tree.frame_drawn();
  EXPECT_TRUE(log.empty());
  flag = true;
  tree.process_frame(DT);
  EXPECT_EQ(log, (std::vector<std::string>{"until"}));
  tree.frame_drawn();
  EXPECT_EQ(log, (std::vector<std::string>{"until", "drawn"}));
}

// The shared pointer is taken by value, so the suspended routine itself keeps the result alive.
Task<> await_result(std::shared_ptr<AsyncResult<std::string>> result, std::string* out) {
  co_await result->wait();
  *out = result->take();
}

TEST(Tasks, AsyncResultResumesAfterItIsSet) {
  SceneTree tree;
  auto result = std::make_shared<AsyncResult<std::string>>();
  std::string out;
  tree.start(await_result(result, &out));
  tree.process_frame(DT);
  EXPECT_EQ(out, "");
  result->set("reply");
  tree.process_frame(DT);
  EXPECT_EQ(out, "reply");
}

// Throws only after a wait, so the error comes up while process_frame resumes the routine and not
// inside start.
Task<> throws_after_a_frame() {
  co_await next_frame();
  throw std::runtime_error("boom");
}

TEST(Tasks, AnErrorEndsOnlyThatRoutine) {
  SceneTree tree;
  auto h = tree.start(throws_after_a_frame());
  std::vector<uint64_t> seen;
  tree.start(count_frames(tree, &seen, 2));
  tree.process_frame(DT);
  tree.process_frame(DT);
  EXPECT_TRUE(h.done());
  // The failing routine was started first, and the second one still gets all its steps: one entry
  // at the start and one for each of two frames.
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace velmor
