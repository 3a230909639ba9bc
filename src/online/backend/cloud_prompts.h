// The screens' answers to what the cloud save raises: the question of two saves, the error of a check that cannot read
// the cloud, and the loading overlay while the game waits for the sync. It lives beside the backend client, for the
// whole run.
#pragma once

#include "engine/scene/component.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {

class Popup;

class CloudPrompts : public Component {
 private:
  void OnCreated() override;

  void Ask(const FirebaseManager::SaveConflict& conflict);
  void ShowError(const Action& retry);
  // Without running its choices.
  void Withdraw();

  // The question or the error on the screen, if any.
  Ref<Popup> popup_;
};

}  // namespace tidemates
