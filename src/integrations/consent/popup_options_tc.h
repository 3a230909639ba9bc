// The legal terms with the privacy options. A changed option takes effect at the next start of the game.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Hyperlink;
class PopupTC;
class Toggle;

class PopupOptionsTC : public Popup {
 public:
  static void Describe(Schema<PopupOptionsTC>& schema);
  static void Show(Action on_close, const Ref<PopupTC>& opener);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"continue", "quitapp"}; }
  // Does nothing until both the terms and the privacy policy are ticked.
  void OnContinue();
  void OnUpdateToggles();

 private:
  // Each flag of the preferences with the toggle that sets it.
  std::vector<std::pair<const char*, Ref<Toggle>>> Options() const;

  Action onClose_;
  Ref<Toggle> toggleTS_;
  Ref<Toggle> togglePRIVACY_;
  Ref<Toggle> toggleEMAIL_;
  Ref<Toggle> toggleADS_;
  Ref<Toggle> toggleDATA_;
  Ref<Toggle> toggleSELLINFO_;
  Ref<Hyperlink> TS_;
  Ref<Hyperlink> PRIVACY_;
  // Covers the continue button.
  Ref<SceneObject> blockedContinue_;
  Ref<PopupTC> popupTC_;
};

}  // namespace tidemates
