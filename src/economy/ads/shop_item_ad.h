// The home's rewarded ads as a tile of the store. It reads the cool-down itself, as the home's button may be absent.
#pragma once

#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Label;

class ShopItemAd : public Component {
 public:
  static void Describe(Schema<ShopItemAd>& schema);

  // Slides in after `delay`.
  void Initialize(Seconds delay);

 private:
  void OnEnabled() override { StartTimer(); }
  void OnApplicationPause(bool paused) override;

  void OnClick();
  void OnHidePopupWatchAd();
  void StartTimer();
  Routine CR_Timer();
  void SetTextToAdsLeft();

  Ref<SceneObject> root_;
  Ease ease_ = Ease::OutCubic;
  Ref<Label> info_;
  Ref<Button> button_;
  // Hidden during the cool-down.
  Ref<SceneObject> ready_;

  RoutineHandle updateTimer_;
  bool returnBg_ = false;
};

}  // namespace tidemates
