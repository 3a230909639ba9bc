/*
 * Shows the player's messages in a tab and keeps them in step with the inbox. Selecting the tab
 * puts up a spinner and starts a fetch, and the InboxRefreshed broadcast later closes the spinner
 * and rebuilds the rows. The tab listens only while it is enabled, and it takes any such
 * broadcast, whether or not its own fetch caused it.
 */
#include "online/inbox/mobile_tab_inbox.h"

#include "core/app/app.h"
#include "core/popups/popup_spinner.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox_item_panel.h"
#include "online/inbox/messenger.h"

namespace tidemates {

REGISTER_COMPONENT(MobileTabInbox);

void MobileTabInbox::Describe(Schema<MobileTabInbox>& schema) {
  schema.Base<MobileTab>();
  schema.Field("emptyInbox", &MobileTabInbox::emptyInbox_).Required();
}

void MobileTabInbox::OnEnabled() {
  Messenger::On(MessengerMessageType::InboxRefreshed).Subscribe(this, &MobileTabInbox::OnFirebaseInboxReceived);
}

void MobileTabInbox::OnDisabled() { Messenger::On(MessengerMessageType::InboxRefreshed).Unsubscribe(this); }

void MobileTabInbox::Select() {
  MobileTab::Select();
  RefreshFirebaseInbox();
}

void MobileTabInbox::RefreshFirebaseInbox() {
  CloseSpinner();
  // Whether the inbox is empty is known only once it has come.
  emptyInbox_->SetActive(false);
  // The spinner's close callback runs however it is closed.
  spinner_ = PopupSpinner::Show("Getting Inbox...", Owned(this, [this] { spinner_ = nullptr; }));
  FirebaseManager::FetchInbox();
}

void MobileTabInbox::CloseSpinner() {
  // The member is cleared before Hide, whose close callback clears it as well; the local reference
  // keeps the spinner at hand for the call.
  if (const Ref<PopupSpinner> spinner = std::exchange(spinner_, nullptr)) spinner->Hide();
}

void MobileTabInbox::OnFirebaseInboxReceived(bool) {
  CloseSpinner();
  RefreshInboxContent();
}

void MobileTabInbox::RefreshInboxContent() {
  Log::Info("Refresh Inbox");
  std::vector<Inbox::InboxItem> items = App::GetInbox()->GetData();
  Log::Info("Found #{} items in the Inbox", items.size());
  // With `greater`, true comes before false and late before early: unclaimed 100, claimed 300 and
  // unclaimed 200 become 200, 100, 300. The uid settles equal times, so rows keep their order
  // between refreshes.
  std::ranges::sort(items, std::greater(), [](const Inbox::InboxItem& item) {
    return std::tuple(!item.IsClaimed(), item.creationTS, std::string_view(item.uid));
  });
  emptyInbox_->SetActive(items.empty());
  InboxItemPanel::Rebuild(inboxItems_, mainPageTemplate->GetComponent<InboxItemPanel>(), items, key);
}

}  // namespace tidemates
