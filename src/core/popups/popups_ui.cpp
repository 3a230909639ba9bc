#include "core/popups/popups_ui.h"

#include "core/popups/popup_manager.h"

namespace tidemates {

REGISTER_COMPONENT(PopupsUI);

void PopupsUI::Describe(Schema<PopupsUI>& schema) { schema.Field("goPopupCamera", &PopupsUI::goPopupCamera_); }

void PopupsUI::OnStarted() {
  const Ref<PopupManager> manager = PopupManager::Instance();
  // The stack and the toasts above it each report only of themselves.
  manager->OnShowingPopups.Subscribe(this, [this, manager](bool showing) {
    const auto toasts = manager->OverlayTransform()->Children();
    const bool has_toast = std::ranges::any_of(toasts, [](const auto& toast) { return !toast->Doomed(); });
    CameraOnScene(showing || has_toast || manager->IsShowingPopups());
  });
  // A popup may have been shown in the frame in which the layer was created.
  if (manager->IsShowingPopups()) CameraOnScene(true);
}

}  // namespace tidemates
