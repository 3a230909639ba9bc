// The messages tab of the home's phone. Selecting it fetches the inbox.
#pragma once

#include <vector>

#include "economy/quests/mobile_tab.h"

namespace tidemates {

class PopupSpinner;

class MobileTabInbox : public MobileTab {
 public:
  static void Describe(Schema<MobileTabInbox>& schema);

  void Select() override;
  void RefreshFirebaseInbox();
  void OnFirebaseInboxReceived(bool);
  // Unclaimed messages first, and the newest first among equals.
  void RefreshInboxContent();

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void CloseSpinner();

  Ref<SceneObject> emptyInbox_;
  std::vector<Ref<SceneObject>> inboxItems_;
  Ref<PopupSpinner> spinner_;
};

}  // namespace tidemates
