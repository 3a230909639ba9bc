/*
 * Offers acceptance, the privacy options and the two legal texts. Accepting and opening the
 * options both end this popup, while the reading buttons open a page and leave it up for the
 * decision.
 */
#include "integrations/consent/popup_tc.h"

#include "core/config/deployment_environment.h"
#include "core/popups/popup_manager.h"
#include "core/util/vq_application.h"
#include "integrations/analytics/analytics.h"
#include "integrations/consent/popup_options_tc.h"
#include "integrations/consent/user_consent.h"

namespace tidemates {

REGISTER_COMPONENT(PopupTC);

void PopupTC::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupTC>("PopupTC");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  Analytics::Send_TermsShown();
}

void PopupTC::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "accept") {
    // Accepted before the popup is done, so on_close already finds the terms accepted.
    UserConsent::TryAcceptLegalTerms();
    Done(onClose_);
  } else if (key == "options") {
    // The callback is handed on instead of run, so the caller hears nothing until the options are
    // confirmed.
    Done(Owned(this, [this] { PopupOptionsTC::Show(onClose_, this); }));
  } else if (key == "readts") {
    VQApplication::OpenURL(Project::Environment.Variables["url/terms"]);
  } else if (key == "readprivacy") {
    VQApplication::OpenURL(Project::Environment.Variables["url/privacy"]);
  }
}

}  // namespace tidemates
