// Coroutines that run on the frame loop.
//
//   Routine Toast::CR_Show(std::string message) {   // parameters by value: the caller's may be gone after a wait
//     co_await Wait(2s);
//     const int answer = co_await AskPlayer();      // a Task<int>; what it throws arrives here
//   }
//
// Calling one does nothing yet. It runs, at once up to its first wait, when it is awaited or handed to `StartRoutine`
// or `Spawn` (routines.h).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/clock.h"

namespace tidemates {

// A chain of tasks awaiting one another, which is started and stopped as one.
struct Fiber;

struct TaskState {
  Fiber* fiber = nullptr;
  std::coroutine_handle<> caller = std::noop_coroutine();
  std::exception_ptr error;
};

template <class T>
struct TaskResult : TaskState {
  std::optional<T> value;

  void return_value(T result) { value.emplace(std::move(result)); }
  T Take() { return std::move(*value); }
};

template <>
struct TaskResult<void> : TaskState {
  void return_void() {}
  void Take() {}
};

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : TaskResult<T> {
    struct ReturnToCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
        return self.promise().caller;
      }
    };

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() const { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void unhandled_exception() { this->error = std::current_exception(); }
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Task& operator=(Task other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool await_ready() const { return false; }

  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
    handle_.promise().fiber = caller.promise().fiber;
    handle_.promise().caller = caller;
    return handle_;
  }

  T await_resume() {
    if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    return handle_.promise().Take();
  }

 private:
  friend struct Fiber;

  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

using Routine = Task<void>;

// The points of a frame at which waiting routines go on.
enum class ResumePoint { FixedUpdate, Update, EndOfFrame };

// A pause in a routine: until a frame's `point` at which `ready` holds (any, without one).
class [[nodiscard]] Pause {
 public:
  explicit Pause(ResumePoint point, std::function<bool()> ready = nullptr, bool over = false)
      : point_(point), ready_(std::move(ready)), over_(over) {}

  bool await_ready() const { return over_; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiter) {
    Park(*waiter.promise().fiber, waiter);
  }
  void await_resume() const {}

 private:
  void Park(Fiber& fiber, std::coroutine_handle<> waiter);

  ResumePoint point_;
  std::function<bool()> ready_;
  bool over_;
};

Pause NextFrame();
// After this frame is drawn.
Pause EndOfFrame();
Pause NextFixedUpdate();

// In game time or real time; both last at least until the next frame.
Pause Wait(Seconds time);
Pause WaitRealtime(Seconds time);

// Tested now and then once a frame. What the test throws ends the routine.
Pause WaitUntil(std::function<bool()> condition);
Pause WaitWhile(std::function<bool()> condition);

}  // namespace tidemates
