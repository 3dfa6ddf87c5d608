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

// Runs waiting routines. The owner of the frame loop calls step_frame() once per frame with the
// clocks already advanced, and step_frame_drawn() after drawing. Tests drive it with a fake clock.
class TaskScheduler {
 public:
  TaskScheduler() = default;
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

  // Advances to `frame` with the three clocks' current readings and resumes what is due.
  void step_frame(uint64_t frame, double frame_time, double pausable_time, double real_time);
  void step_frame_drawn();
  // Drops routines whose owner is gone.
  void sweep_orphans();
  void cancel_all();

  size_t active_count() const { return _records.size(); }
  uint64_t frame() const { return _frame; }
  double clock_now(Clock clock) const;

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

  std::vector<std::unique_ptr<detail::TaskRecord>> _records;
  uint64_t _frame = 0;
  uint64_t _draws = 0;
  double _frame_time = 0.0;
  double _pausable_time = 0.0;
  double _real_time = 0.0;
};

}  // namespace velmor
