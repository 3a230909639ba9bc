// What buttons, toggles and the other controls share: they can be switched off, and they give a little when pressed.
#pragma once

#include "engine/ui/bound_event.h"
#include "engine/ui/pointer.h"

namespace tidemates {

class Graphic;

class Control : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  static void Describe(Schema<Control>& schema);

  // The control's own switch. One that is off still takes the tap, and does nothing with it.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Whether it answers now: enabled, interactable, and in no group that is not.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  // The graphic that shows the control's state; by default the one on its own object.
  Ref<Graphic> TargetGraphic() const;

  void OnFieldsChanged() override { RefreshTint(); }

 protected:
  // `press_scale` is the default of the field `pressScale`; 1 means that the control does not move.
  explicit Control(float press_scale) : pressScale_(press_scale) {}

  void OnEnabled() override { RefreshTint(); }
  void OnDisabled() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void SetPressed(bool pressed);
  void RefreshTint();
  Routine CR_Squeeze();
  float PressedScale() const;
  void SetSqueeze(float squeeze);

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Color pressedTint_{0.92f, 0.92f, 0.92f, 1};
  Color disabledTint_{0.8f, 0.8f, 0.8f, 0.6f};
  float pressScale_;

  bool pressed_ = false;
  RoutineHandle squeezing_;
  // The squeeze is a factor on the scale that others last gave the object, so that it never fights their tweens.
  float squeeze_ = 1;
  Vec2 resting_scale_{1, 1};
};

}  // namespace tidemates
