/*
 * Runs one frame as a fixed sequence of world updates, resumed routines and registered hooks. The
 * hooks sit in a table by phase, filled by FrameHook objects and read by RunFrame. Starts and
 * destruction recur between the steps, so that later steps see their results.
 */
#include "engine/scene/frame.h"

#include <map>

#include "engine/scene/world.h"

namespace tidemates {
namespace {

// Hooks of equal order run in the order in which they were added.
std::multimap<int, void (*)()>& Hooks(FramePhase phase) {
  static std::map<FramePhase, std::multimap<int, void (*)()>> hooks;
  return hooks[phase];
}

void RunHooks(FramePhase phase) {
  for (const auto& [order, function] : Hooks(phase)) Guarded("the frame loop", function);
}

void RunFixedSteps(World& world) {
  static Seconds owed{};
  // The remainder carries over to the next frame: were the step 20 ms, a delta of 50 would run two
  // steps and leave 10.
  for (owed += Time::Delta(); owed >= Time::kFixedStep; owed -= Time::kFixedStep) {
    world.FixedUpdate();
    ResumeRoutines(ResumePoint::FixedUpdate);
  }
}

}  // namespace

FrameHook::FrameHook(FramePhase phase, void (*function)(), int order) { Hooks(phase).emplace(order, function); }

void RunFrame(Seconds real_delta) {
  World& world = World::Get();
  Time::BeginFrame(real_delta);
  world.StartPending();
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Network);
  world.StartPending();

  RunFixedSteps(world);
  world.Update();
  ResumeRoutines(ResumePoint::Update);
  world.StartPending();
  RunHooks(FramePhase::Animation);
  world.LateUpdate();
  world.StartPending();
  world.DestroyDoomed();

  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Draw);

  ResumeRoutines(ResumePoint::EndOfFrame);
  world.DestroyDoomed();
  RunHooks(FramePhase::SceneChange);
  // Last, after the final DestroyDoomed and the SceneChange hooks.
  world.FreeDestroyed();
}

void NotifyPause(bool paused) { World::Get().NotifyPause(paused); }

void NotifyFocus(bool focused) { World::Get().NotifyFocus(focused); }

void NotifyQuit() { World::Get().NotifyQuit(); }

}  // namespace tidemates
