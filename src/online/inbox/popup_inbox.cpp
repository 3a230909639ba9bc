/*
 * Lists the messages it is handed in a popup, in the order given, with the same rows as the inbox
 * tab. Show creates the popup, puts it up and then fills it. Closing it tells the rest of the game
 * that the inbox may have changed, and then lets the push integration go on.
 */
#include "online/inbox/popup_inbox.h"

#include "core/popups/popup_manager.h"
#include "integrations/push/one_signal_manager.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox_item_panel.h"

namespace tidemates {

REGISTER_COMPONENT(PopupInbox);

void PopupInbox::Describe(Schema<PopupInbox>& schema) {
  schema.Base<Popup>();
  schema.Field("emptyInbox", &PopupInbox::emptyInbox_).Required();
  schema.Field("inboxTemplate", &PopupInbox::inboxTemplate_).Required();
}

void PopupInbox::Show(const std::vector<Inbox::InboxItem>& items) {
  // Only the front popup is looked at. When it is an inbox already, it keeps its rows and `items`
  // is dropped.
  if (PopupManager::ShowingPopup() && PopupManager::Instance()->FrontPopup().As<PopupInbox>()) return;
  const auto popup = PopupManager::Create<PopupInbox>("PopupInbox");
  if (!popup) return;
  PopupManager::Instance()->Show(popup);
  popup->RefreshInboxContent(items);
}

void PopupInbox::RefreshInboxContent(const std::vector<Inbox::InboxItem>& items) {
  emptyInbox_->SetActive(items.empty());
  InboxItemPanel::Rebuild(inboxItems_, inboxTemplate_, items, "inbox");
}

void PopupInbox::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "close") HandleCloseButton();
}

void PopupInbox::HandleCloseButton() {
  Done();
  FirebaseManager::InvokeInboxRefreshed();
  OneSignalManager::HandlePopupInboxClosed();
}

}  // namespace tidemates
