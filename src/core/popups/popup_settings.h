// The settings inside a story: the two sound switches and the way back to the library.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class PopupSettings : public Popup {
 public:
  static void Describe(Schema<PopupSettings>& schema);
  static void Show(Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"fx", "music", "close", "exit"}; }

 private:
  void ToggleFx();
  void ToggleMusic();
  void Redraw();

  Ref<SceneObject> crossFx_;
  Ref<SceneObject> crossMusic_;
  Action onClose_;
  bool fx_ = true;
  bool music_ = true;
};

}  // namespace tidemates
