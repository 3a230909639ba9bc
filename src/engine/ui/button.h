// A control that is tapped. It needs a graphic that takes taps, on its own object or below it.
#pragma once

#include "engine/ui/control.h"

namespace tidemates {

class Button : public Control, public PointerClickHandler {
 public:
  static void Describe(Schema<Button>& schema);

  Button() : Control(0.95f) {}

  BoundEvent<> onClick;

 protected:
  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace tidemates
