// Announces a new couple. It cannot be closed until its clip has played.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Image;
class Label;

class PopupCouple : public Popup {
 public:
  static void Describe(Schema<PopupCouple>& schema);

  // The order of the two names matters to the photos and the label. on_close may be empty.
  static void Show(const std::string& book_key, const std::string& tidemate_a, const std::string& tidemate_b,
                   Action on_close);

  void ShowPopup() override;
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

 private:
  // Can run twice for one popup: at once, and again when the player's capture is ready.
  void ShowPhotos(const std::string& book_key, const std::string& tidemate_a, const std::string& tidemate_b);
  void Reveal();

  Ref<SceneObject> panel_;
  Ref<SceneObject> touchToContinue_;
  ClipPtr customAnim_;
  Ref<SceneObject> photoRoot_;
  Ref<Image> avatar1_, avatar2_;  // side by side
  Ref<Image> avatar3_;            // alone
  Ref<Label> labelCouple_;
  Action onClose_;
  // Cleared by a timer that Reveal starts. Until then a tap on "close" is ignored.
  bool locked_ = true;
};

}  // namespace tidemates
