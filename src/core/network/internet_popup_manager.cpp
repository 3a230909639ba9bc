/*
 * Rechecks whenever the connection or the requirement changes, and keeps at most one
 * bad-connection popup, remembered in `cachedPopup_`, while the game is offline and a connection
 * is required.
 */
#include "core/network/internet_popup_manager.h"

#include "core/app/app.h"
#include "core/network/internet_connection.h"
#include "core/popups/popup_bad_connection.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {

REGISTER_COMPONENT(InternetPopupManager);

void InternetPopupManager::OnStarted() {
  // Subscribing also calls the handler at once, so the first check happens here.
  if (App::Internet()) App::Internet()->AddInternetToggled(this, [this](bool) { CheckInternet(); });
}

void InternetPopupManager::SetEnforceRequirement(bool enforce) {
  if (std::exchange(enforceRequirement_, enforce) != enforce) CheckInternet();
}

void InternetPopupManager::CheckInternet() {
  if (enforceRequirement_ && !App::Internet()->IsOnline()) {
    ShowInternetPopup();
  } else {
    HideInternetPopup();
  }
}

void InternetPopupManager::ShowInternetPopup() {
  if (cachedPopup_) return;
  cachedPopup_ = PopupBadConnection::ShowLiteral(kTitle, kBody);
  Analytics::Send_NoInternetAlertShow();
  lastShowTime_ = Time::Realtime();
}

void InternetPopupManager::HideInternetPopup() {
  // Cleared before anything else, so a second call finds nothing to hide and sends no second
  // event.
  const Ref<PopupBadConnection> popup = std::exchange(cachedPopup_, nullptr);
  if (!popup) return;
  popup->Hide();
  Analytics::Send_NoInternetAlertHide((Time::Realtime() - lastShowTime_).count());
}

}  // namespace tidemates
