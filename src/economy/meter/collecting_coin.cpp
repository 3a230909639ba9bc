/*
 * Bursts copies of a template coin out around a spawn point and then flies them along curves into
 * a target. `CollectCoins` clears what is left of the last effect and starts one routine, which
 * starts a further one for each coin's flight. All their handles go into `work_` and the coins not
 * yet landed stay in `coins_`, so that the next call can stop and remove everything at any moment.
 */
#include "economy/meter/collecting_coin.h"

#include "engine/base/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr int kFlyingCoinOrder = 24;

}  // namespace

REGISTER_COMPONENT(CollectingCoin);

void CollectingCoin::Describe(Schema<CollectingCoin>& schema) {
  schema.Field("coinTemplate", &CollectingCoin::coinTemplate_).Required();
  schema.Field("coinParent", &CollectingCoin::coinParent_).Required();
  schema.Field("spawnLocation", &CollectingCoin::spawnLocation_).Required();
  schema.Field("endPosition", &CollectingCoin::endPosition_).Required();
  schema.Field("_coinText", &CollectingCoin::coinText_);
  schema.Field("duration", &CollectingCoin::duration_);
  schema.Field("coinAmount", &CollectingCoin::coinAmount_);
  schema.Field("minX", &CollectingCoin::minX_);
  schema.Field("maxX", &CollectingCoin::maxX_);
  schema.Field("minY", &CollectingCoin::minY_);
  schema.Field("maxY", &CollectingCoin::maxY_);
  schema.Method("CollectCoins", &CollectingCoin::CollectCoins);
  schema.Method("collectCoinsAction", &CollectingCoin::collectCoinsAction);
}

// The routines stop before their coins are destroyed, or a flight could go on with a coin that is
// gone.
void CollectingCoin::CollectCoins() {
  for (const RoutineHandle& work : std::exchange(work_, {})) work.Stop();
  for (const Ref<SceneObject>& coin : std::exchange(coins_, {})) Destroy(coin);
  SetCoin(0);
  Start(BurstAndCollect());
}

void CollectingCoin::Start(Routine work) {
  work_.push_back(tidemates::StartRoutine(this, std::move(work), {}, FiberKind::Task));
}

Routine CollectingCoin::BurstAndCollect() {
  std::vector<Tween> hops;
  for (int made = 0; made < coinAmount_; ++made) {
    const Ref<SceneObject> coin = Instantiate(coinTemplate_, coinParent_);
    const Vec2 offset{Random::Float(minX_, maxX_), Random::Float(minY_, maxY_)};
    // The spawn point is brought into the parent's space first, because the random offset is in
    // the parent's units.
    coin->SetLocalPosition(coinParent_->ToLocal(spawnLocation_->WorldPosition()) + offset);
    hops.push_back(PunchPosition(coin, {0, 10}, Seconds(Random::Float())).WithEase(Ease::InOutElastic));
    coins_.push_back(coin);
    co_await Wait(0.01s);
  }
  // The hops run side by side, so waiting for them in turn lasts until the longest has ended.
  // Flights begin after that, and no coin is moved by two tweens at once.
  for (const Tween& hop : hops) co_await hop;
  co_await MoveCoinsTask();
}

Routine CollectingCoin::MoveCoinsTask() {
  // A copy: coins leave the list as they arrive.
  const std::vector<Ref<SceneObject>> newest_first(coins_.rbegin(), coins_.rend());
  // Flights overlap: with 10 coins and a duration of 1 s, the last one leaves about 0.45 s after
  // the first and lands at about 1.45 s.
  for (const Ref<SceneObject>& coin : newest_first) {
    Start(MoveCoinTask(coin));
    co_await Wait(0.05s);
  }
}

Routine CollectingCoin::MoveCoinTask(Ref<SceneObject> coin) {
  co_await MoveCoinLeftToRightWithFade(coin, endPosition_, duration_);
  // Out of the list before it is destroyed, so that `CollectCoins` does not destroy it a second
  // time.
  std::erase(coins_, coin);
  Destroy(coin);
  co_await ReactToCollectionCoin();
  ++coin_;
}

Routine CollectingCoin::MoveCoinLeftToRightWithFade(Ref<SceneObject> coin, Ref<SceneObject> target, Seconds duration) {
  const Vec2 start = coin->WorldPosition();
  const Vec2 end = target->WorldPosition();
  const float across = end.x - start.x;
  // Both control points lie above the start, whichever way the target is. For a target 100 to the
  // left, `rise` is 30 left and 25 up, and `approach` 70 left and 5 up.
  const Vec2 rise = start + Vec2(0.3f * across, std::abs(0.25f * across));
  const Vec2 approach = start + Vec2(0.7f * across, std::abs(0.05f * across));

  const Ref<Image> image = coin->GetComponent<Image>();
  const Color color = image ? image->GetColor() : Color();
  if (image) {
    // Not awaited, so it runs during the flight: with a duration of 1 s the coin fades from 0.55 s
    // to 0.85 s and is invisible for the rest.
    FadeTo(image, 0, 0.3f * duration).WithEase(Ease::InQuad).WithDelay(0.55f * duration);
    if (const auto canvas = coin->GetComponent<Canvas>()) canvas->SetSortingOrder(kFlyingCoinOrder);
  }
  co_await MoveAlongBezier(coin, rise, approach, end, duration).WithEase(Ease::OutQuad);
  if (image) image->SetColor(color);
}

Routine CollectingCoin::ReactToCollectionCoin() {
  // A coin that lands during another's jump starts none of its own, so the punches do not add up;
  // it is counted at once.
  if (coinReactionTween_.Active()) co_return;
  coinReactionTween_ = PunchScale(endPosition_, 0.075f, 0.1s).WithEase(Ease::InOutElastic);
  co_await coinReactionTween_;
}

}  // namespace tidemates
