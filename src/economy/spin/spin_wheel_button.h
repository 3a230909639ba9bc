// The home's floating button that opens the prize wheel. It goes away with the last turn.
#pragma once

#include "core/popups/popup_button.h"

namespace tidemates {

class SpinWheelButton : public PopupButton {
 public:
  static void Describe(Schema<SpinWheelButton>& schema) { schema.Base<PopupButton>(); }

  void Init() override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void OnSpinWheelClose(bool remain_spins);
};

}  // namespace tidemates
