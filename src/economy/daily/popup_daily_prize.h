// The calendar in which the day's prize is claimed. Every way out of it claims the prize.
#pragma once

#include <vector>

#include "core/popups/popup.h"

namespace tidemates {

class DailyPrizeItem;

class PopupDailyPrize : public Popup {
 public:
  static void Describe(Schema<PopupDailyPrize>& schema);

  static void Show(Action on_hidden);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"*"}; }

 private:
  void OnStarted() override;
  void Init();

  Ref<DailyPrizeItem> dayTemplate_;
  std::vector<Ref<SceneObject>> daySlots_;
  Action onHidden_;
};

}  // namespace tidemates
