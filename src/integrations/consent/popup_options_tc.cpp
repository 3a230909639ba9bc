/*
 * Shows the two mandatory ticks and the four privacy options, and stores them when the player
 * continues. Show fills the toggles from the stored state before the popup appears, and
 * OnUpdateToggles then keeps the cover over the continue button in step with the mandatory ticks.
 * OnContinue writes the options before the acceptance is announced, so a service that starts on
 * that announcement reads the new choices.
 */
#include "integrations/consent/popup_options_tc.h"

#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "core/popups/popup_manager.h"
#include "engine/platform/platform.h"
#include "engine/ui/toggle.h"
#include "integrations/consent/user_consent.h"
#include "integrations/sharing/hyperlink.h"

namespace tidemates {

REGISTER_COMPONENT(PopupOptionsTC);

void PopupOptionsTC::Describe(Schema<PopupOptionsTC>& schema) {
  schema.Base<Popup>();
  schema.Field("toggleTS", &PopupOptionsTC::toggleTS_).Required();
  schema.Field("togglePRIVACY", &PopupOptionsTC::togglePRIVACY_).Required();
  schema.Field("toggleEMAIL", &PopupOptionsTC::toggleEMAIL_).Required();
  schema.Field("toggleADS", &PopupOptionsTC::toggleADS_).Required();
  schema.Field("toggleDATA", &PopupOptionsTC::toggleDATA_).Required();
  schema.Field("toggleSELLINFO", &PopupOptionsTC::toggleSELLINFO_).Required();
  schema.Field("TS", &PopupOptionsTC::TS_);
  schema.Field("PRIVACY", &PopupOptionsTC::PRIVACY_);
  schema.Field("blockedContinue", &PopupOptionsTC::blockedContinue_).Required();
  schema.Method("OnUpdateToggles", &PopupOptionsTC::OnUpdateToggles);
}

void PopupOptionsTC::Show(Action on_close, const Ref<PopupTC>& opener) {
  const auto popup = PopupManager::Create<PopupOptionsTC>("PopupOptionsTC");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->popupTC_ = opener;
  popup->toggleTS_->SetIsOn(UserConsent::LegalTermsAccepted());
  popup->togglePRIVACY_->SetIsOn(UserConsent::LegalTermsAccepted());
  for (const auto& [flag, toggle] : popup->Options()) toggle->SetIsOn(Prefs::GetInt(flag) > 0);
  PopupManager::Instance()->Show(popup);
}

void PopupOptionsTC::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "continue") OnContinue();
  if (key == "quitapp") Platform::Current().RequestQuit();
}

void PopupOptionsTC::OnContinue() {
  // The cover's visibility doubles as the condition, so the same state that hides the button also
  // stops the action.
  if (blockedContinue_->ActiveSelf()) return;
  for (const auto& [flag, toggle] : Options()) PlayerPrefsEx::Set(flag, toggle->IsOn());
  // The data toggle goes to two keys: Options has already written PREFS_TC_OPT_OUT_DATA, and this
  // is the copy that the attribution start-up reads separately.
  PlayerPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_DATA_POPUP, toggleDATA_->IsOn());
  // The callback is copied into the closure, so it does not depend on the popup's own member once
  // the popup closes.
  Done([on_close = onClose_] {
    if (on_close) on_close();
    UserConsent::TryAcceptLegalTerms();
  });
  // This changes the stored value but not the copy cached by UserConsent, so on a first acceptance
  // TryAcceptLegalTerms still sees the terms as open and raises its event.
  Prefs::SetInt(Constants::PREFS_TC_ACCEPTED, 1);
  Prefs::Save();
}

void PopupOptionsTC::OnUpdateToggles() { blockedContinue_->SetActive(!toggleTS_->IsOn() || !togglePRIVACY_->IsOn()); }

// Show and OnContinue both go through this list, so a flag is loaded into the same toggle that
// later saves it.
std::vector<std::pair<const char*, Ref<Toggle>>> PopupOptionsTC::Options() const {
  return {{Constants::PREFS_TC_OPT_OUT_EMAIL, toggleEMAIL_},
          {Constants::PREFS_TC_OPT_OUT_ADS, toggleADS_},
          {Constants::PREFS_TC_OPT_OUT_DATA, toggleDATA_},
          {Constants::PREFS_TC_OPT_OUT_SELLINFO, toggleSELLINFO_}};
}

}  // namespace tidemates
