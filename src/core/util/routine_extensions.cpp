/*
 * Runs an action after a time, at the end of the frame or once a clip has stopped. The overloads
 * that take a component start the matching routine on it, and each routine waits before it calls
 * the action.
 */
#include "core/util/routine_extensions.h"

#include "core/util/extensions.h"

namespace tidemates::RoutineExtensions {

using ActionExtensions::SafeInvoke;

void DoAfterSeconds(const Ref<Component>& component, Seconds seconds, Action action) {
  if (seconds > 0s) {
    component->StartRoutine(DoAfterSeconds(seconds, std::move(action)));
  } else {
    SafeInvoke(action);
  }
}

Routine DoAfterSeconds(Seconds seconds, Action action) {
  co_await Wait(seconds);
  SafeInvoke(action);
}

void DoOnEndOfFrame(const Ref<Component>& component, Action action) {
  component->StartRoutine(DoOnEndOfFrame(std::move(action)));
}

Routine DoOnEndOfFrame(Action action) {
  co_await EndOfFrame();
  SafeInvoke(action);
}

Routine WaitAnimDone(Ref<ClipPlayer> animation, Action on_done) {
  // The handle is tested at each check, so a player destroyed meanwhile ends the wait and on_done
  // still runs.
  co_await WaitWhile([animation] { return animation && animation->IsPlaying(); });
  SafeInvoke(on_done);
}

void DoAfterAnimation(const Ref<Component>& component, const Ref<ClipPlayer>& animation, std::string_view anim_name,
                      float speed, Action on_done, Seconds delay) {
  if (!animation || !animation->HasClip(anim_name)) {
    Log::Error("Animation {} not found in {}", anim_name, component->Object()->Name());
    SafeInvoke(on_done);
    return;
  }
  ClipPlayer::State& state = animation->GetState(anim_name);
  state.speed = speed;
  if (!animation->IsPlaying(anim_name)) {
    // With a delay of 2 s, forward play at speed 1 starts at -2 s; at speed -1 a 3 s clip starts
    // at 5 s and needs 2 s to get back to its last pose.
    state.time = speed > 0 ? -delay : state.Length() + delay;
    animation->Play(anim_name);
    animation->Sample();
  }
  // Must come before the new wait starts, or that would be stopped as well.
  component->StopAllRoutines();
  component->StartRoutine(WaitAnimDone(animation, std::move(on_done)));
}

void DoAfterAnimation(const Ref<Component>& component, std::string_view anim_name, float speed, Action on_done,
                      Seconds delay) {
  DoAfterAnimation(component, component->GetComponentInChildren<ClipPlayer>(), anim_name, speed, std::move(on_done),
                   delay);
}

}  // namespace tidemates::RoutineExtensions
