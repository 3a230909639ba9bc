/*
 * Pins down the edge cases of small helpers for lists, callbacks, rectangles and missing values.
 * The tests need no running app: they call the helpers directly and step no frames, so a callback
 * counts only if it runs within the call.
 */
#include "core/util/extensions.h"

#include <gmock/gmock.h>

#include "core/util/routine_extensions.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

TEST(Extensions, MoveCountsInTheShortenedList) {
  std::vector<char> list{'A', 'B', 'C', 'D'};
  // The target index counts after the removal: without A the list is B C D, and index 2 puts A
  // behind C.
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
  // An empty step cannot call back, so the helper does it. The real step below ignores its
  // callback and the helper leaves that alone, so the count stays 1.
  ActionExtensions::SafeCallbackInvoke(step, 7, count);
  step = [](int, const Action&) {};
  ActionExtensions::SafeCallbackInvoke(step, 7, count);
  EXPECT_EQ(calls, 1);

  const Ref<Component> component = SceneObject::Create("Plain")->AddComponent<Component>();
  // Neither a delay of zero nor an animation on an object without an animator may hold the
  // callback back; both run it at once.
  RoutineExtensions::DoAfterSeconds(component, 0s, count);
  RoutineExtensions::DoAfterAnimation(component, "Wave", 1, count);
  EXPECT_EQ(calls, 3);
}

TEST(Extensions, RectanglesThatOnlyTouchDoNotOverlap) {
  const Ref<SceneObject> left = SceneObject::Create("Left");
  const Ref<SceneObject> right = SceneObject::Create("Right");
  // At 100 the edges only meet; at 99 the two share a strip one unit wide.
  right->SetAnchoredPosition({100, 0});
  EXPECT_FALSE(Extensions::RectExtensions::WorldSpaceOverlaps(left, right));
  right->SetAnchoredPosition({99, 0});
  EXPECT_TRUE(Extensions::RectExtensions::WorldSpaceOverlaps(left, right));
}

TEST(Extensions, AMissingValueIsNotAnEmptyOneAndADestroyedObjectIsMissing) {
  using namespace ExtensionMethod;
  EXPECT_TRUE(Is(std::nullopt, std::nullopt));
  // Is and IsNot tell a missing text from an empty one, while NullEmpty below treats both alike.
  EXPECT_TRUE(IsNot(std::nullopt, ""));
  EXPECT_FALSE(IsNot("a", "a"));
  EXPECT_TRUE(NullEmpty(std::optional<std::string>()));
  EXPECT_TRUE(NullEmpty(std::optional<std::string>("")));
  EXPECT_TRUE(NotNullEmpty(std::vector<int>{0}));

  const std::vector<int> numbers{3, 5};
  EXPECT_TRUE(Constains(numbers, 5));
  EXPECT_FALSE(Constains(numbers, 4));
  EXPECT_TRUE(NotContains(numbers, 4));

  const Ref<SceneObject> object = SceneObject::Create("Gone");
  EXPECT_TRUE(NotNull(object));
  // The reference itself lives on, but once its object is destroyed it has to count as null.
  DestroyImmediate(object);
  EXPECT_TRUE(Null(object));
  EXPECT_FALSE(NotNull(object));
}

}  // namespace
}  // namespace tidemates
