// An effect: coins burst out around a point, then arc one after another into a target, which jumps as they land.
#pragma once

#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class Label;

class CollectingCoin : public Component {
 public:
  static void Describe(Schema<CollectingCoin>& schema);

  // The coins of an unfinished effect vanish and do not count.
  void CollectCoins();
  void collectCoinsAction() { CollectCoins(); }

  // How many have arrived in the current effect.
  int Coin() const { return coin_; }
  void SetCoin(int value) { coin_ = value; }

 private:
  void Start(Routine work);
  Routine BurstAndCollect();
  Routine MoveCoinsTask();
  Routine MoveCoinTask(Ref<SceneObject> coin);
  static Routine MoveCoinLeftToRightWithFade(Ref<SceneObject> coin, Ref<SceneObject> target, Seconds duration);
  Routine ReactToCollectionCoin();

  Ref<SceneObject> coinTemplate_;
  Ref<SceneObject> coinParent_;
  Ref<SceneObject> spawnLocation_;
  Ref<SceneObject> endPosition_;
  Ref<Label> coinText_;
  // Of one coin's flight.
  Seconds duration_ = 1s;
  int coinAmount_ = 0;
  // Around the spawn point, in the units of the coins' parent.
  float minX_ = 0;
  float maxX_ = 0;
  float minY_ = 0;
  float maxY_ = 0;

  // Oldest first.
  std::vector<Ref<SceneObject>> coins_;
  Tween coinReactionTween_;
  int coin_ = 0;
  // The current effect and its flights.
  std::vector<RoutineHandle> work_;
};

}  // namespace tidemates
