// A value between two limits, shown by the length of `fill` and the place of `handle` in their parents.
// Without a handle it is a progress bar, which lets taps and drags through.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/layout.h"

namespace tidemates {

class Slider : public Control, public DragHandler {
 public:
  static void Describe(Schema<Slider>& schema);

  Slider() : Control(1) {}

  float Value() const { return value_; }
  // The value is kept within the limits. A change raises `onValueChanged`.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // From 0 to 1.
  float NormalizedValue() const;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);

  void OnFieldsChanged() override;

  BoundEvent<float> onValueChanged;

 protected:
  void OnCreated() override { SetValueWithoutNotify(value_); }

 private:
  bool TakesPresses() const override { return bool(handle_); }
  bool TakesDrag(Vec2) const override { return handle_ && IsInteractable(); }
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void ShowValue();

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  Axis axis_ = Axis::Horizontal;
  Ref<SceneObject> fill_;
  Ref<SceneObject> handle_;
};

}  // namespace tidemates
