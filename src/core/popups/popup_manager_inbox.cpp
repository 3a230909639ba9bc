// Coming back to the game shows the rewards that arrived meanwhile, such as a purchase in the web shop.
#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox.h"
#include "online/inbox/popup_inbox.h"

namespace tidemates {
namespace {

constexpr int kLooks = 5;
constexpr char kConflictPopup[] = "PopupCloud";

std::vector<Inbox::InboxItem> WaitingRewards() {
  std::vector<Inbox::InboxItem> items = App::GetInbox()->GetData();
  std::erase_if(items, [](const Inbox::InboxItem& item) {
    return item.claimedTS != 0 || !(item.category.empty() || item.category == "xsolla");
  });
  return items;
}

}  // namespace

void PopupManager::OnApplicationFocus(bool focused) {
  if (!focused || Instance() != this || !App::GetInbox()) return;
  inbox_check_.Stop();
  inbox_check_ = StartRoutine(TryShowInboxPopup());
}

Routine PopupManager::TryShowInboxPopup() {
  FirebaseManager::FetchInbox();
  // The rewards wait for the choice between two saves, to be shown over the one that is kept.
  co_await WaitUntil([this] { return !IsOnStack(kConflictPopup); });
  for (int look = 0; look < kLooks; ++look) {
    if (const std::vector<Inbox::InboxItem> items = WaitingRewards(); !items.empty()) {
      // A second popup would offer the same rewards again.
      if (!IsOnStack("PopupInbox")) PopupInbox::Show(items);
      co_return;
    }
    co_await Wait(1s);
  }
}

}  // namespace tidemates
