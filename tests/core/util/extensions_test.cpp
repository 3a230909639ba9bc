#include "core/util/extensions.h"

#include <gmock/gmock.h>

#include "core/util/routine_extensions.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

TEST(Extensions, MoveCountsInTheShortenedList) {
  std::vector<char> list{'A', 'B', 'C', 'D'};
  ExtensionMethod::Move(list, 0, 2);
  EXPECT_THAT(list, ElementsAre('B', 'C', 'A', 'D'));
  ExtensionMethod::Move(list, 3, 1);
  ExtensionMethod::Move(list, 2, 2);
  EXPECT_THAT(list, ElementsAre('B', 'D', 'C', 'A'));
}

TEST(Extensions, ACallbackIsNeverLostToWhatIsMissing) {
  int calls = 0;
  const Action count = [&] { ++calls; };
  std::function<void(int, Action)> step;
  ActionExtensions::SafeCallbackInvoke(step, 7, count);
  step = [](int, const Action&) {};
  ActionExtensions::SafeCallbackInvoke(step, 7, count);
  EXPECT_EQ(calls, 1);

  const Ref<Component> component = SceneObject::Create("Plain")->AddComponent<Component>();
  RoutineExtensions::DoAfterSeconds(component, 0s, count);
  RoutineExtensions::DoAfterAnimation(component, "Wave", 1, count);
  EXPECT_EQ(calls, 3);
}

TEST(Extensions, RectanglesThatOnlyTouchDoNotOverlap) {
  const Ref<SceneObject> left = SceneObject::Create("Left");
  const Ref<SceneObject> right = SceneObject::Create("Right");
  right->SetAnchoredPosition({100, 0});
  EXPECT_FALSE(Extensions::RectExtensions::WorldSpaceOverlaps(left, right));
  right->SetAnchoredPosition({99, 0});
  EXPECT_TRUE(Extensions::RectExtensions::WorldSpaceOverlaps(left, right));
}

}  // namespace
}  // namespace tidemates
