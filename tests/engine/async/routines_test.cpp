/*
 * Runs coroutines frame by frame and checks when they resume, how they pass on results and errors,
 * and what ends them. The fixture holds an owner component on a scene object and a list of notes
 * that the coroutines write to, so the list shows which points were reached. Routines started on
 * the owner and tasks spawned for it differ in what stops them.
 */
#include "engine/async/routines.h"

#include <gmock/gmock.h>

#include "engine/scene/component.h"
#include "engine/scene/frame.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class RoutinesTest : public testing::Test {
 protected:
  static void Play(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(0.1s);
  }

  Routine NoteAfter(Seconds delay, std::string note) {
    co_await Wait(delay);
    notes.push_back(note);
  }

  Ref<SceneObject> object = SceneObject::Create("Owner");
  // Declared after the object because members are initialized in order and this one needs it.
  Ref<Component> owner = object->AddComponent<Component>();
  std::vector<std::string> notes;
};

Task<int> Halve(int number) {
  co_await NextFrame();
  if (number % 2 != 0) throw DataError("odd");
  co_return number / 2;
}

TEST_F(RoutinesTest, NestedTasksGiveResultsAndErrors) {
  owner->StartRoutine(tidemates::Run([this]() -> Routine {
    notes.emplace_back("at once");
    notes.push_back(std::to_string(co_await Halve(8)));
    try {
      co_await Halve(3);
    } catch (const DataError& error) {
      notes.emplace_back(error.what());
    }
    co_await Halve(5);
    notes.emplace_back("never");
  }));
  EXPECT_THAT(notes, ElementsAre("at once"));
  // Each call of Halve takes a frame: the first gives 4, the second throws and is caught, the
  // third throws out of the routine in frame three and counts as uncaught.
  Play(4);
  EXPECT_THAT(notes, ElementsAre("at once", "4", "odd"));
  EXPECT_EQ(UncaughtErrorCount(), 1);
}

TEST_F(RoutinesTest, GameTimeStopsAtScaleZeroAndRealTimeDoesNot) {
  Time::SetScale(0);
  const RoutineHandle scaled = owner->StartRoutine(NoteAfter(0.3s, "scaled"));
  const RoutineHandle real = owner->StartRoutine(tidemates::Run([]() -> Routine { co_await WaitRealtime(0.3s); }));
  Play(3);
  EXPECT_FALSE(real.Running());
  Time::SetScale(1);
  // The three frames at scale 0 added nothing to the scaled wait, which still needs its full 0.3
  // s.
  Play(2);
  EXPECT_TRUE(scaled.Running());
  Play(1);
  EXPECT_FALSE(scaled.Running());
}

TEST_F(RoutinesTest, DeactivationEndsRoutinesAndDestructionEndsTasksToo) {
  owner->StartRoutine(NoteAfter(0.1s, "routine"));
  Spawn(owner, NoteAfter(0.1s, "task"));
  const Future<> late = Spawn(owner, NoteAfter(1s, "late task"));
  object->SetActive(false);
  Play(2);
  Destroy(object);
  // One second is enough for the late task to come due, so its missing note shows that it was
  // cancelled.
  Play(10);
  EXPECT_THAT(notes, ElementsAre("task"));
  EXPECT_THROW(late.Get(), CancelledError);
}

TEST_F(RoutinesTest, ARoutineThatStopsOrDestroysItsOwnerGoesOnToItsNextWait) {
  // Destruction has to come last, as both rounds use the same owner.
  const Action endings[] = {[this] { owner->StopRoutine("self"); }, [this] { DestroyImmediate(object); }};
  for (const Action& end : endings) {
    notes.clear();
    owner->StartRoutine(tidemates::Run([this, end]() -> Routine {
                          // Reading this after the owner has ended the routine shows that the
                          // routine's locals outlive the call, until the next wait.
                          const std::string local(64, 'x');
                          co_await NextFrame();
                          end();
                          notes.push_back(local.substr(63));
                          co_await NoteAfter(0s, "never");
                        }),
                        "self");
    Play(3);
    EXPECT_THAT(notes, ElementsAre("x"));
  }
  EXPECT_THROW(owner->Enabled(), MissingObjectError);
}

}  // namespace
}  // namespace tidemates
