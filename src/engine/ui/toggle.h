// A control that is on or off, alone or as one of a group.
#pragma once

#include "engine/ui/control.h"

namespace tidemates {

class Toggle;

// Lets only one of its toggles be on.
class ToggleGroup final : public Component {
 public:
  static void Describe(Schema<ToggleGroup>& schema);

 private:
  friend class Toggle;

  // Whether a tap on the toggle that is on turns it off.
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> members_;
};

class Toggle : public Control, public PointerClickHandler {
 public:
  static void Describe(Schema<Toggle>& schema);

  Toggle() : Control(0.95f) {}

  bool IsOn() const { return isOn_; }
  // A change raises `onValueChanged`, on the others of its group first.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  void SetGroup(const Ref<ToggleGroup>& group);

  void OnFieldsChanged() override;

  BoundEvent<bool> onValueChanged;

 protected:
  void OnCreated() override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  void Set(bool on, bool notify);
  void TurnOthersOff(bool notify);
  void ShowState();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  // Each is active in its state only.
  Ref<SceneObject> whenOn_;
  Ref<SceneObject> whenOff_;
};

}  // namespace tidemates
