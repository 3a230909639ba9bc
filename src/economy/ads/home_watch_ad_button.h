// The home's button for rewarded ads. It hides while none can be offered, and counts the cool-down.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace tidemates {

class ClipPlayer;
class Label;

class HomeWatchAdButton : public Component {
 public:
  static inline Event<> OnReadyToClaim;
  // The countdown's text; empty when an ad may be claimed.
  static inline std::string Timer;
  // The first one that was enabled.
  static inline Ref<SceneObject> Button;

  static void Describe(Schema<HomeWatchAdButton>& schema);

 private:
  void OnEnabled() override;
  void OnStarted() override;

  void Init();
  void OnClick();
  void OnRewardedLoaded();
  void OnHidePopupWatchAd();
  void StartSetTimerCo();
  Routine SetTimerCo();
  void UpdateSecondsTimer();
  void SetReadyToClaim();

  Ref<Label> timer_;
  // Plays the clip "Clacker" while an ad waits.
  Ref<ClipPlayer> clacker_;

  std::int64_t secondsToUnlock_ = 0;
  int onEnableCount_ = 0;
  RoutineHandle setTimerCo_;
  bool inHomeScene_ = false;
};

}  // namespace tidemates
