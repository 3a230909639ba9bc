// Asks the player to rate the game after some episodes. An answer ends the asking; a dismissal only puts it off.
#pragma once

#include <optional>

#include "core/popups/popup.h"
#include "services/review/review.h"

namespace tidemates {

class CanvasGroup;

class PopupRateUs : public Popup {
 public:
  static void Describe(Schema<PopupRateUs>& schema);

  static bool ShouldBeShown();
  // `on_hide` also runs when the popup cannot be shown.
  static void Show(Action on_hide);

  void Initialize();
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"yes", "no", "feedback", "close"}; }

 private:
  void Rate();
  void OfferFeedback();
  // Both are spawned, so that they go on while another popup covers this one.
  Task<> LoadReview();
  Task<> InAppRateCo();

  Ref<CanvasGroup> subpanel1_;  // The question.
  Ref<CanvasGroup> subpanel2_;  // After the first "no".
  Action onHide_;
  bool rating_ = false;
  bool firstNo_ = true;
  std::optional<services::ReviewTicket> playReviewInfo_;
};

}  // namespace tidemates
