/*
 * Turns the sync events of `FirebaseManager` into popups and the loading overlay. `popup_` holds
 * the latest prompt of whichever kind, so that `Withdraw` can take it off the screen when its
 * question no longer applies.
 */
#include "online/backend/cloud_prompts.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "online/backend/popup_cloud.h"

namespace tidemates {

REGISTER_COMPONENT(CloudPrompts);

void CloudPrompts::OnCreated() {
  FirebaseManager::OnSaveConflict.Subscribe(this, &CloudPrompts::Ask);
  FirebaseManager::OnSyncError.Subscribe(this, &CloudPrompts::ShowError);
  FirebaseManager::OnSyncQuestionWithdrawn.Subscribe(this, &CloudPrompts::Withdraw);
  FirebaseManager::OnCloudSaveRefused.Subscribe(this, [this] {
    popup_ = PopupInfo::ShowLiteral(App::T("cloud_save_refused_title"), App::T("cloud_save_refused"));
  });
  // The overlay is not kept in `popup_`, so a withdrawal leaves it alone.
  FirebaseManager::OnSyncBusy.Subscribe(this, [](bool busy) { App::ShowLoading(busy); });
}

void CloudPrompts::Ask(const FirebaseManager::SaveConflict& conflict) {
  popup_ = PopupCloud::Show(conflict.local_timestamp, conflict.cloud_timestamp, conflict.get_cloud, conflict.keep_local,
                            conflict.node);
}

void CloudPrompts::ShowError(const Action& retry) {
  popup_ = PopupInfo::ShowLiteral(App::T("cloud_sync_error_title"), App::T("cloud_sync_error"), retry);
}

void CloudPrompts::Withdraw() {
  // Emptied before anything closes, so a repeated withdrawal finds no prompt. A conflict popup
  // withdraws itself, while a plain message is closed only if it is still open.
  const Ref<Popup> popup = std::exchange(popup_, {});
  if (const Ref<PopupCloud> conflict = popup.As<PopupCloud>()) return conflict->Withdraw();
  if (popup && popup->IsOpen()) PopupManager::Instance()->Done(popup);
}

}  // namespace tidemates
