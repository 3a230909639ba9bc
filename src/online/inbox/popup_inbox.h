// The popup that lists reward messages waiting to be claimed.
#pragma once

#include "core/popups/popup.h"
#include "online/inbox/inbox.h"

namespace tidemates {

class InboxItemPanel;

class PopupInbox : public Popup {
 public:
  static void Describe(Schema<PopupInbox>& schema);
  // Does nothing while one is in front.
  static void Show(const std::vector<Inbox::InboxItem>& items);

  void RefreshInboxContent(const std::vector<Inbox::InboxItem>& items);
  void HandleCloseButton();
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

 private:
  Ref<SceneObject> emptyInbox_;
  Ref<InboxItemPanel> inboxTemplate_;
  std::vector<Ref<SceneObject>> inboxItems_;
};

}  // namespace tidemates
