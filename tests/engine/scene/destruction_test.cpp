// An object that is destroyed by its own work, while more of its work is under way. These matter most in the sanitizer
// build, where a touch of freed memory ends the test.
#include "engine/anim/tween.h"
#include "engine/net/http.h"
#include "engine/scene/scenes.h"
#include "support/memory_resources.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

enum class Work { Routine, Tween, Event, Request };
enum class Ending { Destroy, DestroyImmediate, SceneLoad };

// Does every kind of work again and again, and ends itself from inside one of them.
class Busy : public Component {
 public:
  void Begin(Work fatal_work, Action end, int& steps) {
    fatal_work_ = fatal_work;
    end_ = std::move(end);
    // The counter belongs to the test, so it can still be read once the component is gone.
    steps_ = &steps;
    StartRoutine(CR_Tick());
    Spawn(this, Fetch());
    const Tween count = TweenValue(this, 0.0f, 1.0f, 0.1s, [this](float) { Step(Work::Tween); });
    // The move changes the object itself while the joined tween calls back into the component, so
    // both are under way when either is ended.
    Sequence(this).Append(count).Join(MoveXTo(Object(), 100, 0.1s)).WithLoops(kLoopForever);
    // Subscribed twice so that a second handler is still due when the first one ends the object in
    // the middle of a raise.
    for (int i = 0; i < 2; ++i) ticked_.Subscribe(this, [this] { Step(Work::Event); });
  }

 private:
  Routine CR_Tick() {
    for (;;) {
      co_await NextFrame();
      Step(Work::Routine);
      // The event is a member, so the component may end while its own event is being raised.
      ticked_.Raise();
    }
  }

  Task<> Fetch() {
    for (;;) {
      // This call is held but not awaited, so a request without a waiting coroutine is also
      // pending when the object ends.
      const HttpCall other = Http::Send({.url = "local://echo/other"});
      const HttpResponse response = co_await Http::Send({.url = "local://echo/awaited"});
      Step(Work::Request);
      EXPECT_EQ(response.body, "local://echo/awaited");
    }
  }

  void Step(Work work) {
    // The third step of the chosen kind ends the object, and the test for equality keeps it from
    // happening twice. For events that is the first handler of the second raise. steps_ is read
    // after end_ returns, so the component must still be in memory then, even after
    // DestroyImmediate.
    if (work == fatal_work_ && ++fatal_steps_ == 3) end_();
    ++*steps_;
  }

  Work fatal_work_{};
  int fatal_steps_ = 0;
  Action end_;
  int* steps_ = nullptr;
  Event<> ticked_;
};

class DestructionTest : public ScreenTest, public testing::WithParamInterface<std::tuple<Work, Ending>> {};

TEST_P(DestructionTest, EndsAllOfTheObjectsWorkAndNoOneElses) {
  const auto [work, ending] = GetParam();
  test::MountFiles({{"Scenes/Empty.xml", "<Scene/>"}});
  int requests = 0;
  Http::Mount("local://echo", [&](const HttpRequest& request) {
    ++requests;
    return HttpResponse{.status = 200, .body = request.url};
  });
  const Ref<SceneObject> object = SceneObject::Create("Busy");
  const auto end = [object, ending] {
    if (ending == Ending::Destroy) Destroy(object);
    if (ending == Ending::DestroyImmediate) DestroyImmediate(object);
    if (ending == Ending::SceneLoad) Scenes::LoadNow("Empty");
  };
  int steps = 0;
  object->AddComponent<Busy>()->Begin(work, end, steps);
  float bystander = 0;
  // Owned by the process rather than the object, so this tween must reach 1 even when a scene load
  // ends the object.
  TweenValue(ProcessOwner(), 0.0f, 1.0f, 0.5s, [&](float value) { bystander = value; });

  ASSERT_TRUE(game.WaitUntil([&] { return !object; }, 1s));
  // Both counts are noted once the object is gone. A second later they must be the same: no late
  // step and no new request.
  const std::pair at_the_end(steps, requests);
  game.Wait(1s);
  EXPECT_EQ(std::pair(steps, requests), at_the_end);
  EXPECT_EQ(bystander, 1);
}

// Four kinds of work with three endings make twelve tests.
INSTANTIATE_TEST_SUITE_P(InItsOwnWork, DestructionTest,
                         testing::Combine(testing::Values(Work::Routine, Work::Tween, Work::Event, Work::Request),
                                          testing::Values(Ending::Destroy, Ending::DestroyImmediate,
                                                          Ending::SceneLoad)));

}  // namespace
}  // namespace tidemates
