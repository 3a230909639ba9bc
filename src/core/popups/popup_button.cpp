/*
 * Turns a press and release on a button into one message to the popup around it. A press shrinks
 * the scale target, a release springs it back, and the id goes out only when that movement has
 * completed. Whether the popup listens is tested at both ends, since it must be open and in front
 * each time.
 */
#include "core/popups/popup_button.h"

#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "engine/anim/tween.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"

namespace tidemates {

REGISTER_COMPONENT(PopupButton);

void PopupButton::Describe(Schema<PopupButton>& schema) {
  schema.Field("ButtonId", &PopupButton::ButtonId);
  schema.Field("clickSound", &PopupButton::clickSound);
  schema.Field("scaleTarget", &PopupButton::scaleTarget);
  schema.Field("popup", &PopupButton::popup_);
  schema.Field("button", &PopupButton::button_);
}

void PopupButton::OnCreated() {
  if (!popup_) popup_ = GetComponentInParent<Popup>();
  if (!button_) button_ = GetComponent<Button>();
}

void PopupButton::Init() { originalScale = scaleTarget ? scaleTarget->Scale() : Vec2(1); }

Ref<Popup> PopupButton::TargetPopup() const { return popup_ ? popup_ : GetComponentInParent<Popup>(); }

bool PopupButton::Interactable() const { return button_ && button_->IsInteractable(); }

bool PopupButton::PopupListens() const {
  return popup_ && popup_->IsOpen() && PopupManager::Instance()->FrontPopup() == popup_;
}

void PopupButton::OnPointerDown(const PointerEvent&) {
  // Taken from the remembered scale, not the current one, so quick presses do not add up: 1 goes
  // to 0.95 every time.
  if (Interactable() && scaleTarget) ScaleTo(scaleTarget, originalScale * 0.95f, 0.02s).InRealTime();
}

void PopupButton::OnPointerUp(const PointerEvent& event) {
  if (!Interactable()) return;
  // A button without a popup passes this test: it springs back and clicks, but the test after the
  // movement then drops its id.
  if (event.cancelled || (popup_ && !PopupListens())) return SpringBack();
  // Tested again at the end: an earlier release may have closed the popup meanwhile.
  SpringBack([this] {
    if (!PopupListens()) return;
    // A button added where the content check cannot see it, or with an id set from code.
    if (!popup_->Answers(ButtonId)) {
      Log::Error("<Unhandled> OnPopupPanelButtonClick: {} (the popup {} answers none such)", ButtonId,
                 popup_->Object()->Name());
    }
    popup_->OnPopupPanelButtonClick(std::string(ButtonId), this);
  });
  // Sounds at the release, without waiting for the spring back; a cancelled or refused release
  // stays silent.
  if (clickSound) AudioManager::Play("Ui_Tap_Basic");
}

void PopupButton::SpringBack(Action then) {
  if (scaleTarget) {
    ScaleTo(scaleTarget, originalScale, 0.05s).InRealTime().OnComplete(this, std::move(then));
  } else if (then) {
    then();
  }
}

}  // namespace tidemates
