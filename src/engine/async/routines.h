// Starting and stopping coroutines. Each has an owner and ends with it. Components have shorter forms of these.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/future.h"
#include "engine/async/task.h"
#include "engine/base/ref.h"

namespace tidemates {

// One run of a routine. Dropping the handle does not stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<Fiber> fiber) : fiber_(std::move(fiber)) {}

  bool Running() const;
  // A routine that stops itself goes on to its next wait.
  void Stop() const;

  // Waits until the routine has ended or been stopped.
  Pause operator co_await() const;

 private:
  std::weak_ptr<Fiber> fiber_;
};

// A routine also ends on `StopRoutines`, which deactivating an object calls; a task ends only with its owner.
enum class FiberKind { Routine, Task };

// Runs `routine` now, up to its first wait. What it throws is logged.
RoutineHandle StartRoutine(Ref<const Tracked> owner, Routine routine, std::string name = {},
                           FiberKind kind = FiberKind::Routine);

// Without a name, all of the owner's routines; its tasks go on.
void StopRoutines(const Tracked* owner, std::string_view name = {});
// Routines and tasks alike; for an owner that is being destroyed.
void StopAllWork(const Tracked* owner);

// The routine of a coroutine lambda, keeping its captures alive while it runs. Never call such a lambda yourself.
template <std::invocable Lambda>
std::invoke_result_t<Lambda> Run(Lambda lambda) {
  co_return co_await lambda();
}

template <class T>
Routine FulfilPromise(Task<T> task, Promise<T> promise) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      promise.Resolve();
    } else {
      promise.Resolve(co_await task);
    }
  } catch (...) {
    promise.Fail(std::current_exception());
    throw;
  }
}

// Runs `task` now, up to its first wait, and on until it ends or `owner` is gone, even on an inactive object. What it
// throws is logged, and reaches whoever awaits the future.
template <class T>
Future<T> Spawn(Ref<const Tracked> owner, Task<T> task) {
  Promise<T> promise;
  StartRoutine(std::move(owner), FulfilPromise(std::move(task), promise), {}, FiberKind::Task);
  return promise.GetFuture();
}

// Timers, in game time. Like tasks they end only with their owner or by their handle.
RoutineHandle CallNextFrame(Ref<const Tracked> owner, Action action);
RoutineHandle CallAfter(Ref<const Tracked> owner, Seconds delay, Action action);
RoutineHandle CallRepeating(Ref<const Tracked> owner, Seconds delay, Seconds interval, Action action);

// For the frame loop.
void ResumeRoutines(ResumePoint point);

}  // namespace tidemates
