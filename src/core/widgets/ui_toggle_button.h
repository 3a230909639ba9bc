// An on/off switch with a sliding handle. A press changes nothing by itself: whoever listens decides.
#pragma once

#include "engine/anim/ease.h"
#include "engine/ui/bound_event.h"
#include "engine/ui/graphic.h"

namespace tidemates {

class Button;

class UIToggleButton : public Component {
 public:
  static void Describe(Schema<UIToggleButton>& schema);

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  void On() { SetIsOn(true); }
  void Off() { SetIsOn(false); }
  void Toggle() { SetIsOn(!isOn_); }
  void Enable() { SetInteractable(true); }
  void Disable() { SetInteractable(false); }

  void OnPressed();
  void RefreshUI();
  // Lets the handle set off and fall back, for a press that is refused.
  void Nudge();

  BoundEvent<> Pressed;
  // Raised in place of `Pressed` while not interactable.
  BoundEvent<> ToggledBlocked;

 private:
  struct Tints {
    Color disabled;
    Color off;
    Color on;
  };

  void OnEnabled() override;
  void OnDisabled() override;
  Color Pick(const Tints& tints) const { return !interactable_ ? tints.disabled : isOn_ ? tints.on : tints.off; }

  Ref<Button> button_;
  Ref<Graphic> barImage_;
  Ref<Graphic> handleImage_;
  Ref<Graphic> handleLabel_;
  Ref<SceneObject> handleRect_;
  bool interactable_ = true;
  bool isOn_ = false;
  Tints bar_tints_;
  Tints handle_tints_;
  Seconds toggleDuration_ = 0.2s;
  float offDisplacement_ = 0;
  float onDisplacement_ = 0;
  Curve toggleEase_ = Ease::OutCubic;
};

}  // namespace tidemates
