// One of the four tips for a new player. Ask `FTUE::CheckFTUE` first.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupFTUE : public Popup {
 public:
  static void Describe(Schema<PopupFTUE>& schema);

  // Closing runs `on_close` and then counts the tip as seen. Step 0 shows nothing and clears the count in memory.
  static void Show(int step, Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"*"}; }

 private:
  Ref<Label> body_;
  Ref<SceneObject> panel_;
  // Where each tip stands.
  std::vector<Ref<SceneObject>> positions_;
  Action onClose_;
};

}  // namespace tidemates
