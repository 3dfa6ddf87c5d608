/*
 * Drives coroutines on a frame clock. start_handle() gives each root routine a record and runs it
 * to its first wait, where register_wait() notes the innermost suspended coroutine and what it
 * waits for. The step functions pick the due records through resume_where(), which resumes them
 * and then calls collect(). Only collect() frees a record and its root frame, and not while that
 * routine is running, so cancel() and root_finished() merely set flags.
 */
#include "engine/core/task_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace velmor {

namespace detail {

std::coroutine_handle<> PromiseBase::on_final() noexcept {
  if (continuation) return continuation;
  // A root's frame stays suspended at its final point until collect() destroys it; the no-op
  // coroutine returns control to resume().
  if (record && record->scheduler) record->scheduler->root_finished(record);
  return std::noop_coroutine();
}

bool register_wait(TaskRecord* record, std::coroutine_handle<> leaf, WaitRequest request) {
  if (!record || !record->scheduler) {
    log::error("Task: a routine waited without a scheduler; it continues at once");
    return false;
  }
  return record->scheduler->register_wait(record, leaf, std::move(request));
}

}  // namespace detail

bool TaskHandle::done() const { return !_state || _state->done; }
bool TaskHandle::cancelled() const { return _state && _state->cancelled; }
// Does nothing once the routine is done. For a waiting routine, done() turns true when collect()
// next runs, not at the cancel itself.
void TaskHandle::cancel() {
  if (_state && !_state->done && _state->cancel) _state->cancel();
}

TaskScheduler::~TaskScheduler() { cancel_all(); }

TaskHandle TaskScheduler::start_handle(std::coroutine_handle<> handle, detail::PromiseBase* promise,
                                       const Node* owner) {
  auto record = std::make_unique<detail::TaskRecord>();
  record->scheduler = this;
  record->root = handle;
  record->leaf = handle;
  if (owner) {
    record->owner = owner->life_token();
    record->has_owner = true;
  }
  record->state = std::make_shared<TaskHandle::State>();
  detail::TaskRecord* raw = record.get();
  // The bare pointer survives growth of _records, since the vector moves only the owning pointers.
  // collect() clears this callback before the record is freed, because handles may outlive it.
  record->state->cancel = [this, raw] { cancel(raw); };
  promise->record = raw;
  record->promise = promise;
  auto state = record->state;
  _records.push_back(std::move(record));
  resume(raw);
  // Removes a routine that ended without waiting, so its handle already reads as done.
  collect();
  return TaskHandle(state);
}

bool TaskScheduler::register_wait(detail::TaskRecord* record, std::coroutine_handle<> leaf,
                                  detail::WaitRequest request) {
  record->leaf = leaf;
  record->waiting = true;
  record->wait_frame = _clock.frame;
  record->wait_draw = _clock.drawn;
  if (request.kind == detail::WaitRequest::Kind::SECONDS) {
    // A 0.5 second wait begun at reading 10.0 is due from 10.5 on.
    record->deadline = clock_now(request.clock) + request.seconds;
  }
  record->wait = std::move(request);
  return true;
}

void TaskScheduler::root_finished(detail::TaskRecord* record) { record->finished = true; }

bool TaskScheduler::owner_gone(const detail::TaskRecord& record) const {
  return record.has_owner && record.owner.expired();
}

void TaskScheduler::resume(detail::TaskRecord* record) {
  if (record->finished || record->state->cancelled) return;
  if (owner_gone(*record)) {
    cancel(record);
    return;
  }
  record->waiting = false;
  record->running = true;
  record->leaf.resume();
  record->running = false;
}

void TaskScheduler::cancel(detail::TaskRecord* record) {
  if (record->finished) return;
  record->state->cancelled = true;
  if (record->running) return;  // ends at its next wait; collect() destroys it
  record->finished = true;
}

void TaskScheduler::collect() {
  // Destroying a frame may run destructors that start or cancel routines, so detach first.
  std::vector<std::unique_ptr<detail::TaskRecord>> ended;
  for (auto& r : _records) {
    // A routine cancelled while running was only flagged; now that it has stopped, it can be
    // removed.
    if (r->state->cancelled && !r->running) r->finished = true;
    if (r->finished && !r->running) ended.push_back(std::move(r));
  }
  std::erase_if(_records, [](const std::unique_ptr<detail::TaskRecord>& r) { return !r; });
  for (auto& r : ended) {
    r->state->done = true;
    r->state->cancel = nullptr;
    auto root = r->root;
    r->root = {};
    if (root) {
      // An exception that escaped the routine is logged, not rethrown into the frame loop.
      auto* base = r->promise;
      // The promise lives inside the coroutine frame, so its error must be read before destroy().
      if (base && base->error) {
        try {
          std::rethrow_exception(base->error);
        } catch (const std::exception& e) {
          log::error(std::string("Task ended with an error: ") + e.what());
        } catch (...) {
          log::error("Task ended with an unknown error");
        }
      }
      // Awaited Task objects held in this frame destroy their own frames in turn, so destroying
      // the root is enough.
      root.destroy();
    }
  }
}

template <typename Pred>
void TaskScheduler::resume_where(Pred pred) {
  // Routines started while resuming wait for their own turn next frame.
  std::vector<detail::TaskRecord*> due;
  for (auto& r : _records) {
    if (r->waiting && !r->finished && pred(*r)) due.push_back(r.get());
  }
  for (auto* r : due) {
    // A routine resumed earlier in this loop may have cancelled this one.
    bool alive =
        std::any_of(_records.begin(), _records.end(),
                    [r](const std::unique_ptr<detail::TaskRecord>& x) { return x.get() == r; });
    if (alive && r->waiting) resume(r);
  }
  collect();
}

void TaskScheduler::step_frame() {
  const uint64_t frame = _clock.frame;
  using Kind = detail::WaitRequest::Kind;
  resume_where([this, frame](detail::TaskRecord& r) {
    if (owner_gone(r)) return true;  // resume() cancels it
    switch (r.wait.kind) {
      case Kind::NEXT_FRAME:
        // A wait begun in frame 7 is not due in frame 7 but in the step of frame 8.
        return r.wait_frame < frame;
      case Kind::SECONDS:
        return r.wait_frame < frame && clock_now(r.wait.clock) >= r.deadline;
      case Kind::UNTIL:
        // The frame test comes first, so the condition is not evaluated in the frame where the
        // wait began. An empty condition counts as true.
        return r.wait_frame < frame && (!r.wait.condition || r.wait.condition());
      default:
        return false;
    }
  });
}

void TaskScheduler::step_frame_drawn() {
  resume_where([this](detail::TaskRecord& r) {
    // A wait begun at a drawn count of 4 is due once the count reaches 5.
    return owner_gone(r) ||
           (r.wait.kind == detail::WaitRequest::Kind::FRAME_DRAWN && r.wait_draw < _clock.drawn);
  });
}

void TaskScheduler::sweep_orphans() {
  for (auto& r : _records) {
    // cancel() sets flags without erasing, so the loop over _records stays valid.
    if (owner_gone(*r)) cancel(r.get());
  }
  collect();
}

void TaskScheduler::cancel_all() {
  for (auto& r : _records) cancel(r.get());
  collect();
}

}  // namespace velmor
