/*
 * Checks easing curves by value, then tweens on one scene object over frames of a tenth of a
 * second. The tests start a tween or a sequence, pass a number of tenths and compare position,
 * scale or rotation with the value expected at that time. They also cover how tweens end: by
 * running out, by being killed or completed, or with the object they move.
 */
#include "engine/anim/tween.h"

#include <gmock/gmock.h>

#include "engine/scene/component.h"
#include "engine/scene/frame.h"

namespace tidemates {
namespace {

class TweenTest : public testing::Test {
 protected:
  static void Pass(int tenths) {
    for (int i = 0; i < tenths; ++i) RunFrame(0.1s);
  }
  float X() const { return object_->AnchoredPosition().x; }
  Tween Slide(float x, Seconds duration) const { return MoveXTo(object_, x, duration).WithEase(Ease::Linear); }

  const Ref<SceneObject> object_ = SceneObject::Create("Card");
};

TEST(Eases, AreContinuousAndHaveTheirUsualMiddles) {
  for (const Ease ease : EnumValues<Ease>()) {
    // Step jumps by design, so the continuity check cannot hold for it.
    if (ease == Ease::Step) continue;
    for (float t = 0; t < 1; t += 0.001f)
      ASSERT_NEAR(Evaluate(ease, t), Evaluate(ease, t + 0.001f), 0.05f) << EnumName(ease);
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuart, 0.25f), 0.03125f);
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f), 1.0877f, 1e-4f);
  // An ease shapes the stretch that leads to its own key: time 2 is halfway from 1 to 3, InQuad
  // makes that 0.25, and 10 - 0.25 * 8 = 8.
  EXPECT_FLOAT_EQ(Curve::Parse("0: 0; 1: 10; 3: 2 InQuad").Evaluate(2), 8);
}

TEST_F(TweenTest, StartsFromWhatItFindsAfterTheDelayAndCanBeAwaited) {
  bool arrived = false;
  StartRoutine(object_, tidemates::Run([&]() -> Routine {
                 co_await Slide(200, 0.4s).WithDelay(0.2s);
                 arrived = true;
               }));
  Pass(1);
  object_->SetAnchoredPosition({100, 0});
  Pass(3);
  // After 0.4 s, 0.2 of them delay, the slide is half done. It started from the 100 set during the
  // delay, so it stands at 150; from 0 it would be at 100.
  EXPECT_FLOAT_EQ(X(), 150);
  EXPECT_FALSE(arrived);
  Pass(3);
  EXPECT_EQ(X(), 200);
  EXPECT_TRUE(arrived);
}

TEST_F(TweenTest, YoyoAndPunchEndWhereTheyBegan) {
  Slide(100, 0.4s).From(20).WithLoops(2, LoopType::Yoyo);
  PunchScale(object_, 0.5f, 0.8s, 0, 0);
  // From takes effect at once, before any frame runs.
  EXPECT_EQ(X(), 20);
  Pass(4);
  EXPECT_FLOAT_EQ(X(), 100);
  // The punch peaks halfway through its 0.8 s, at 1 + 0.5, just as the first yoyo loop ends.
  EXPECT_FLOAT_EQ(object_->Scale().y, 1.5f);
  Pass(4);
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(object_->Scale(), Vec2(1));
  EXPECT_FALSE(IsTweening(object_));
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsPartsAndCallbacks) {
  std::vector<float> calls;
  const Tween sequence = Sequence(object_)
                             .Append(Slide(100, 0.2s))
                             .Join(RotateTo(object_, 90, 0.1s))
                             .AppendInterval(0.1s)
                             .Append(Slide(300, 0.2s))
                             .AppendCallback([&] { calls.push_back(X()); })
                             .WithLoops(2);
  Pass(4);
  // The second slide runs from 0.3 to 0.5 s, after the interval, so 0.4 s is its middle, between
  // 100 and 300.
  EXPECT_NEAR(X(), 200, 0.01f);
  EXPECT_EQ(object_->Rotation(), 90);
  Pass(2);
  // 0.1 s into the second pass the first slide starts from 0 again, not from the 300 where the
  // first pass ended.
  EXPECT_NEAR(X(), 50, 0.01f);
  Pass(4);
  EXPECT_THAT(calls, testing::ElementsAre(300, 300));
  EXPECT_FALSE(sequence.Active());
}

TEST_F(TweenTest, OnlyCompletingRunsTheCallback) {
  int completions = 0;
  const auto start = [&] { return Slide(100, 1s).From(0).WithId(1).OnComplete(object_, [&] { ++completions; }); };
  start();
  KillTweens(object_);
  start();
  KillTweensWithId(1);
  // 1.2 s would be enough for either tween to finish, had the kill not stopped it.
  Pass(12);
  EXPECT_EQ(X(), 0);
  start();
  CompleteTweens(object_);
  EXPECT_EQ(X(), 100);

  const Tween orphan = start();
  Destroy(object_);
  // The tween must end with its object, without a completion or an error.
  Pass(12);
  EXPECT_FALSE(orphan.Active());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(UncaughtErrorCount(), 0);
}

}  // namespace
}  // namespace tidemates
