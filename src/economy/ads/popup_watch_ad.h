// Offers a row of rewarded ads, one after another, each for the next amount of gems.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupWatchAd : public Popup {
 public:
  // Whenever the popup closes.
  static inline Event<> OnHide;

  static void Describe(Schema<PopupWatchAd>& schema);
  static void Show();

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"watch_ad", "close"}; }

 private:
  void UpdateReward();
  void WatchAd();
  void OnRewardedFailToDisplay();
  void OnRewardedDismiss();
  void OnRewardedViewed();
  Task<> OnRewardsClose();
  void Close();

  Ref<Label> reward_;
  // The place of the next ad in the row.
  int adNumber_ = 1;
  // An ad or its reward is under way, and the buttons are ignored.
  bool callingAd_ = false;
};

}  // namespace tidemates
