/*
 * Checks the order in which a component's callbacks come as its object is shown, updated and
 * destroyed, and that an object can change parents without moving on the screen. The diary
 * component writes its callbacks into one shared string, which the test reads and empties between
 * steps.
 */
#include <gmock/gmock.h>

#include "engine/scene/component.h"
#include "engine/scene/frame.h"

namespace tidemates {
namespace {

struct Diary : Component {
  static inline std::string log;

  void OnCreated() override { log += "created "; }
  void OnEnabled() override { log += "enabled "; }
  void OnStarted() override { log += "started "; }
  void Update() override { log += "update "; }
  void OnDisabled() override { log += "disabled "; }
  void OnDestroyed() override { log += "destroyed "; }
};

struct Careless : Component {
  // An empty reference is used on purpose: the error must be counted, and the diary must still get
  // its update in the same frame.
  void Update() override { Ref<SceneObject>()->SetActive(false); }
};

TEST(Lifecycle, CallbacksFollowTheHierarchyAndSurviveAnotherComponentsError) {
  const auto taken = [] { return std::exchange(Diary::log, ""); };
  SceneObject::Create("Careless")->AddComponent<Careless>();
  const auto parent = SceneObject::Create("Parent");
  parent->SetActive(false);
  // Under an inactive parent not even the creation callback comes; it waits until the parent is
  // activated.
  const auto diary = SceneObject::Create("Child", parent)->AddComponent<Diary>();
  EXPECT_EQ(taken(), "");

  parent->SetActive(true);
  EXPECT_EQ(taken(), "created enabled ");
  RunFrame(0.1s);
  EXPECT_EQ(taken(), "started update ");
  EXPECT_EQ(UncaughtErrorCount(), 1);

  diary->SetEnabled(false);
  RunFrame(0.1s);
  diary->SetEnabled(true);
  // Destroy takes effect during the next frame, so the component is still there now and gets one
  // more update before it is disabled and destroyed.
  Destroy(parent);
  EXPECT_TRUE(diary);
  RunFrame(0.1s);
  EXPECT_EQ(taken(), "disabled enabled update disabled destroyed ");
  EXPECT_FALSE(diary);
}

TEST(SceneObjects, MovingToAnotherParentCanKeepTheScreenPlace) {
  const auto from = SceneObject::Create("From");
  from->SetAnchoredPosition({40, 10});
  const auto to = SceneObject::Create("To");
  to->SetScale(2);
  to->SetSizeDelta({300, 50});
  const auto object = SceneObject::Create("Object", from);
  // The object takes its size from its parent, and the new parent differs in size, scale and
  // place. Keeping the corners therefore takes more than a new position, and the mirrored x scale
  // must survive as well.
  object->Stretch();
  object->SetScale({-1, 1});

  const auto corners = object->WorldCorners();
  object->SetParent(to, Keep::ScreenPlace);
  EXPECT_EQ(object->WorldCorners(), corners);
  // The object is now a child of the new parent, so this would close a loop.
  EXPECT_THROW(to->SetParent(object), DataError);
}

}  // namespace
}  // namespace tidemates
