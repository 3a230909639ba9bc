// The popup that lists reward messages waiting to be claimed.
#pragma once

#include "core/popups/popup.h"
#include "online/inbox/inbox.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupInbox : public Popup {
 public:
  static void Show(const std::vector<Inbox::InboxItem>& /*items*/) {}
};

}  // namespace tidemates
