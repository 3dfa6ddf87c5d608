#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/task.h"

namespace velmor {

class Node;

namespace detail {
struct TaskRecord {
  TaskScheduler* scheduler = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost routine that is waiting
  PromiseBase* promise = nullptr;
  std::weak_ptr<void> owner;
  bool has_owner = false;
  bool waiting = false;
  bool running = false;
  bool finished = false;
  WaitRequest wait;
  uint64_t wait_frame = 0;
  uint64_t wait_draw = 0;
  double deadline = 0.0;
  std::shared_ptr<TaskHandle::State> state;
};
}  // namespace detail

// Runs waiting routines on the frame clock it is given (the scene tree's). The owner of the frame
// loop advances the clock, then calls step_frame(); after drawing it counts the frame drawn, then
// calls step_frame_drawn(). Tests drive it with a fake clock.
class TaskScheduler {
 public:
  explicit TaskScheduler(const FrameClock& clock) : _clock(clock) {}
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs `task` at once up to its first wait. With an owner, the routine is cancelled when the
  // owner is destroyed (it never resumes after that).
  template <typename T>
  TaskHandle start(Task<T> task, const Node* owner = nullptr) {
    auto handle = task.release();
    if (!handle) return TaskHandle();
    return start_handle(handle, &handle.promise(), owner);
  }

  // Resumes what is due at the clock's current frame and readings.
  void step_frame();
  // Resumes what waited for a frame to be drawn.
  void step_frame_drawn();
  // Drops routines whose owner is gone.
  void sweep_orphans();
  void cancel_all();

  size_t active_count() const { return _records.size(); }
  uint64_t frame() const { return _clock.frame; }
  double clock_now(Clock clock) const { return _clock.now(clock); }

  // Internal: used by the awaitables.
  bool register_wait(detail::TaskRecord* record, std::coroutine_handle<> leaf,
                     detail::WaitRequest request);
  void root_finished(detail::TaskRecord* record);

 private:
  TaskHandle start_handle(std::coroutine_handle<> handle, detail::PromiseBase* promise,
                          const Node* owner);
  void resume(detail::TaskRecord* record);
  bool owner_gone(const detail::TaskRecord& record) const;
  void cancel(detail::TaskRecord* record);
  void collect();
  template <typename Pred>
  void resume_where(Pred pred);

  const FrameClock& _clock;
  std::vector<std::unique_ptr<detail::TaskRecord>> _records;
};

}  // namespace velmor
