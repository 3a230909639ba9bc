/*
 * Runs chains of coroutines as fibers on the frame loop. StartRoutine puts a routine in a Fiber,
 * lists it and runs it to its first wait, where a Pause parks the innermost coroutine in the fiber
 * with a resume point and a test. ResumeRoutines advances the fibers whose point has come.
 * Stopping only marks a fiber and frees its frames; the list shrinks only at the end of
 * ResumeRoutines, so loops over it can go by index.
 */
#include "engine/async/routines.h"

#include <vector>

#include "engine/async/time.h"
#include "engine/base/error.h"

namespace tidemates {

struct Fiber {
  Ref<const Tracked> owner;
  std::string name;
  FiberKind kind;
  std::optional<Routine> root;

  // The innermost task, and what it waits for.
  std::coroutine_handle<> waiter;
  ResumePoint point = ResumePoint::Update;
  std::function<bool()> ready;
  std::int64_t parked_in_frame = 0;

  // True while Advance is running, when Stop must leave the frames alone.
  bool executing = false;
  bool stopped = false;

  Fiber(Ref<const Tracked> its_owner, std::string its_name, FiberKind its_kind, Routine routine)
      : owner(std::move(its_owner)), name(std::move(its_name)), kind(its_kind), root(std::move(routine)) {
    // Each awaited task copies this pointer from its caller, so a Pause at any depth finds the
    // fiber to park in.
    root->handle_.promise().fiber = this;
    waiter = root->handle_;
  }

  // Goes on if its wait is over. Its frames are freed only once none of them is on the stack.
  void Advance() {
    executing = true;
    const bool sound = Guarded(name.empty() ? "a routine" : name, [this] {
      // The test runs under the guard, so an exception from it ends the routine. It may also stop
      // this fiber, hence the check before resuming.
      if (ready && !ready()) return;
      if (!stopped) waiter.resume();
      // An uncaught exception waits in the promise and does not come out of resume(); await_resume
      // rethrows it for the guard.
      if (root->handle_.done()) root->await_resume();
    });
    executing = false;
    if (!sound || stopped || root->handle_.done()) Stop();
  }

  void Stop() {
    stopped = true;
    // A routine that stops itself is only marked here; Advance calls Stop again once the coroutine
    // has suspended.
    if (executing) return;
    // Destructors of the routine's locals may come back here.
    const auto frames = std::exchange(root, std::nullopt);
    ready = nullptr;
  }
};

namespace {

// Sums of frame times fall just short of the round figure that they should reach.
constexpr Seconds kRoundingSlack = 1us;

// In the order they were started. Never destroyed: their locals may need statics that are gone by then.
std::vector<std::shared_ptr<Fiber>>& Fibers() {
  static auto& fibers = *new std::vector<std::shared_ptr<Fiber>>;
  return fibers;
}

template <class Predicate>
void StopWhere(Predicate matches) {
  // Destructors run by Stop may start new fibers. The fixed count leaves those out, and an index
  // survives the vector's growth.
  for (std::size_t i = 0, count = Fibers().size(); i < count; ++i) {
    Fiber& fiber = *Fibers()[i];
    if (!fiber.stopped && matches(fiber)) fiber.Stop();
  }
}

Routine CallAfterPause(Pause pause, Action action) {
  co_await pause;
  if (action) action();
}

Routine Repeat(Seconds delay, Seconds interval, Action action) {
  co_await Wait(delay);
  while (true) {
    // Guarded on its own, so that an action that throws does not end the timer.
    Guarded("a timer", action);
    // Counted from the frame in which the action ran, not from the moment it was due.
    co_await Wait(interval);
  }
}

}  // namespace

void Pause::Park(Fiber& fiber, std::coroutine_handle<> waiter) {
  fiber.waiter = waiter;
  fiber.point = point_;
  fiber.ready = std::move(ready_);
  fiber.parked_in_frame = Time::FrameCount();
}

Pause NextFrame() { return Pause(ResumePoint::Update); }
Pause EndOfFrame() { return Pause(ResumePoint::EndOfFrame); }
Pause NextFixedUpdate() { return Pause(ResumePoint::FixedUpdate); }

Pause Wait(Seconds time) {
  // The end is fixed when Wait is called, not when it is awaited. Called at 10 s, Wait(2s) is over
  // from 11.999999 s.
  return Pause(ResumePoint::Update, [end = Time::Now() + time - kRoundingSlack] { return Time::Now() >= end; });
}

Pause WaitRealtime(Seconds time) {
  return Pause(ResumePoint::Update,
               [end = Time::Realtime() + time - kRoundingSlack] { return Time::Realtime() >= end; });
}

Pause WaitUntil(std::function<bool()> condition) {
  // If the condition already holds, await_ready is true and the routine goes on without parking.
  const bool over = condition();
  return Pause(ResumePoint::Update, std::move(condition), over);
}

Pause WaitWhile(std::function<bool()> condition) {
  return WaitUntil([condition = std::move(condition)] { return !condition(); });
}

bool RoutineHandle::Running() const {
  const auto fiber = fiber_.lock();
  // The owner may be gone before the frame loop has stopped the fiber, so it is tested as well.
  return fiber && !fiber->stopped && fiber->owner;
}

void RoutineHandle::Stop() const {
  if (const auto fiber = fiber_.lock()) fiber->Stop();
}

Pause RoutineHandle::operator co_await() const {
  return WaitWhile([handle = *this] { return handle.Running(); });
}

RoutineHandle StartRoutine(Ref<const Tracked> owner, Routine routine, std::string name, FiberKind kind) {
  if (!owner) return {};
  const auto fiber = std::make_shared<Fiber>(std::move(owner), std::move(name), kind, std::move(routine));
  // Listed before it first runs, so that a StopRoutines call made by the routine itself can find
  // it.
  Fibers().push_back(fiber);
  fiber->Advance();
  return RoutineHandle(fiber);
}

void StopRoutines(const Tracked* owner, std::string_view name) {
  StopWhere([&](const Fiber& fiber) {
    // A given name matches tasks as well as routines.
    return fiber.owner == owner && (name.empty() ? fiber.kind == FiberKind::Routine : fiber.name == name);
  });
}

void StopAllWork(const Tracked* owner) {
  StopWhere([&](const Fiber& fiber) { return fiber.owner == owner; });
}

RoutineHandle CallNextFrame(Ref<const Tracked> owner, Action action) {
  return StartRoutine(std::move(owner), CallAfterPause(NextFrame(), std::move(action)), {}, FiberKind::Task);
}

RoutineHandle CallAfter(Ref<const Tracked> owner, Seconds delay, Action action) {
  return StartRoutine(std::move(owner), CallAfterPause(Wait(delay), std::move(action)), {}, FiberKind::Task);
}

RoutineHandle CallRepeating(Ref<const Tracked> owner, Seconds delay, Seconds interval, Action action) {
  return StartRoutine(std::move(owner), Repeat(delay, interval, std::move(action)), {}, FiberKind::Task);
}

void ResumeRoutines(ResumePoint point) {
  for (std::size_t i = 0, count = Fibers().size(); i < count; ++i) {
    Fiber& fiber = *Fibers()[i];
    if (!fiber.owner) fiber.Stop();
    // A fiber parked in this frame waits for the next frame's Update. The other points have no
    // such rule: a routine that awaits EndOfFrame during Update goes on in the same frame.
    const bool too_soon = point == ResumePoint::Update && fiber.parked_in_frame == Time::FrameCount();
    if (!fiber.stopped && fiber.point == point && !too_soon) fiber.Advance();
  }
  std::erase_if(Fibers(), [](const auto& fiber) { return fiber->stopped; });
}

}  // namespace tidemates
