#include "core/popups/popups_ui.h"

#include "core/popups/popup_manager.h"

namespace tidemates {

REGISTER_COMPONENT(PopupsUI);

void PopupsUI::Describe(Schema<PopupsUI>& schema) { schema.Field("goPopupCamera", &PopupsUI::goPopupCamera_); }

void PopupsUI::OnStarted() {
  const Ref<PopupManager> manager = PopupManager::Instance();
  manager->OnShowingPopups.Subscribe(this, &PopupsUI::CameraOnScene);
  // A popup may have been shown in the frame in which the layer was created.
  if (manager->IsShowingPopups()) CameraOnScene(true);
}

}  // namespace tidemates
