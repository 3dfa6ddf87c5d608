#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/frame_clock.h"

namespace velmor {

class Node;
class TaskScheduler;

namespace detail {

struct TaskRecord;

struct PromiseBase {
  TaskRecord* record = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr error;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      return self.promise().on_final();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
  // Hands control to the awaiting routine, or tells the scheduler a root routine ended.
  std::coroutine_handle<> on_final() noexcept;
};

// What a suspended routine waits for; filled by the awaitables below.
struct WaitRequest {
  enum class Kind { NEXT_FRAME, FRAME_DRAWN, SECONDS, UNTIL } kind = Kind::NEXT_FRAME;
  double seconds = 0.0;
  Clock clock = Clock::FRAME;
  std::function<bool()> condition;
};

// Registers `leaf` (belonging to the routine of `record`) as waiting; false when the routine is not
// run by a scheduler (it then continues at once).
bool register_wait(TaskRecord* record, std::coroutine_handle<> leaf, WaitRequest request);

template <typename T>
struct PromiseValue : PromiseBase {
  std::optional<T> value;
  void return_value(T v) { value = std::move(v); }
};
template <>
struct PromiseValue<void> : PromiseBase {
  void return_void() {}
};

}  // namespace detail

// A waiting routine (C++20 coroutine) run by a TaskScheduler. It starts when handed to
// TaskScheduler::start (or awaited from another routine) and can wait with
//   co_await next_frame();  co_await frame_drawn();  co_await seconds(0.5);
//   co_await until([&] { return ready; });  T v = co_await other_routine();
// A routine started with an owner node is cancelled (its frame destroyed) when the owner goes.
template <typename T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::PromiseValue<T> {
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _handle(h) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(_handle); }
  // Gives the coroutine frame away (the scheduler takes it).
  Handle release() { return std::exchange(_handle, {}); }

  // Awaiting a routine runs it inside the caller's routine (same owner, same cancellation).
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    _handle.promise().record = parent.promise().record;
    _handle.promise().continuation = parent;
    return _handle;
  }
  T await_resume() {
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    if constexpr (!std::is_void_v<T>) {
      return std::move(*_handle.promise().value);
    }
  }

 private:
  void reset() {
    if (_handle) {
      _handle.destroy();
      _handle = {};
    }
  }
  Handle _handle;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  template <typename P>
  bool await_suspend(std::coroutine_handle<P> self) {
    return register_wait(self.promise().record, self, std::move(request));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's scheduler step (exactly one frame after the wait began).
inline detail::WaitAwaiter next_frame() {
  detail::WaitRequest request;
  request.kind = detail::WaitRequest::Kind::NEXT_FRAME;
  return {std::move(request)};
}
// Resumes after the next frame has been drawn.
inline detail::WaitAwaiter frame_drawn() {
  detail::WaitRequest request;
  request.kind = detail::WaitRequest::Kind::FRAME_DRAWN;
  return {std::move(request)};
}
// Resumes once `duration` seconds of `clock` have passed (at a frame step, never sooner).
inline detail::WaitAwaiter seconds(double duration, Clock clock = Clock::FRAME) {
  detail::WaitRequest request;
  request.kind = detail::WaitRequest::Kind::SECONDS;
  request.seconds = duration;
  request.clock = clock;
  return {std::move(request)};
}
// Resumes at the first frame step where `condition` is true (checked once per frame).
inline detail::WaitAwaiter until(std::function<bool()> condition) {
  detail::WaitRequest request;
  request.kind = detail::WaitRequest::Kind::UNTIL;
  request.condition = std::move(condition);
  return {std::move(request)};
}

// Observes a started routine.
class TaskHandle {
 public:
  TaskHandle() = default;
  // True once the routine finished or was cancelled (or never started).
  bool done() const;
  bool cancelled() const;
  // Stops the routine; a routine cancelling itself ends at its next wait.
  void cancel();
  // Awaitable from another routine: resumes when this one is done.
  detail::WaitAwaiter wait() const {
    auto state = _state;
    return until([state] { return !state || state->done; });
  }

  struct State {
    bool done = false;
    bool cancelled = false;
    std::function<void()> cancel;
  };
  explicit TaskHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}

 private:
  std::shared_ptr<State> _state;
};

// A value produced later (by a callback, possibly on another thread) that a routine can await:
//   auto result = std::make_shared<AsyncResult<Reply>>();  ...  Reply r = co_await result->wait();
// The routine resumes at the first frame step after set() was called.
template <typename T>
class AsyncResult {
 public:
  void set(T value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _value = std::move(value);
  }
  bool ready() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _value.has_value();
  }
  T take() {
    std::lock_guard<std::mutex> lock(_mutex);
    T v = std::move(*_value);
    return v;
  }
  // For use inside a routine: `co_await r->wait(); r->take();`
  detail::WaitAwaiter wait() {
    return until([this] { return ready(); });
  }

 private:
  mutable std::mutex _mutex;
  std::optional<T> _value;
};

}  // namespace velmor
