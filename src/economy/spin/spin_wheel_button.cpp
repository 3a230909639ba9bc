/*
 * Subscribes to the wheel's closing both at its start and at each completed tap, opens the wheel
 * through the button's spring, and shrinks away when no turns remain.
 */
#include "economy/spin/spin_wheel_button.h"

#include "core/audio/audio_manager.h"
#include "economy/spin/popup_spin_wheel.h"

namespace tidemates {
namespace {

constexpr Seconds kScaleTime = 0.05s;

}  // namespace

REGISTER_COMPONENT(SpinWheelButton);

void SpinWheelButton::Init() {
  PopupSpinWheel::OnClose.Subscribe(this, &SpinWheelButton::OnSpinWheelClose);
  PopupButton::Init();
  ScaleTo(scaleTarget, originalScale, kScaleTime).From(Vec2(0));
}

void SpinWheelButton::OnPointerUp(const PointerEvent& event) {
  if (event.cancelled) return SpringBack();
  // The last wheel emptied the event as it went.
  PopupSpinWheel::OnClose.Subscribe(this, &SpinWheelButton::OnSpinWheelClose);
  SpringBack(PopupSpinWheel::Show);
  AudioManager::Play("Ui_Tap_Basic");
}

void SpinWheelButton::OnSpinWheelClose(bool remain_spins) {
  // Deactivated only once the shrinking ends, as doing it at once would hide the animation.
  if (!remain_spins) ScaleTo(scaleTarget, 0.0f, kScaleTime).OnComplete(this, [this] { Object()->SetActive(false); });
}

}  // namespace tidemates
