// Shows how far the player is on the way to a book's next chest.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;
class Slider;

class PopupChestInfo : public Popup {
 public:
  static void Describe(Schema<PopupChestInfo>& schema);

  static void Show(const std::string& book_key, Action on_close);
  // The sentence that names the next chest's episode count.
  static std::string GoalText(std::string_view book_key);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

 private:
  Ref<Label> textTX_;
  Ref<Slider> slider_;
  // The bar's value of its maximum.
  Ref<Label> countTX_;
  Action onClose_;
};

}  // namespace tidemates
