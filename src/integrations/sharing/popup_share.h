// Offers a one-time reward for sharing the game. It is paid whatever the player does in the share sheet.
#pragma once

#include <vector>

#include "core/popups/popup.h"

namespace tidemates {

class GameItem;
class ItemTemplate;

class PopupShare : public Popup {
 public:
  static void Describe(Schema<PopupShare>& schema);

  static void Show(Action on_close);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"share", "close"}; }
  void OnFinish(const std::vector<GameItem>& rewards);

 private:
  void OnCreated() override;

  Ref<ItemTemplate> rewardTemplate_;  // Inactive; copied for each item on offer.
  Action onClose_;
  bool shared_ = false;
};

}  // namespace tidemates
