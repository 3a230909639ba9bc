/*
 * Asks for a rating in two steps and remembers how the player responded. Show creates the popup,
 * and Initialize resets it and requests a review ticket in the background while the question is on
 * screen. "Yes" uses that ticket if it has arrived, or else the store page; the first "no" swaps
 * in the feedback panel. Closing the popup raises a stored count, from which ShouldBeShown works
 * out when to ask again.
 */
#include "integrations/sharing/popup_rate_us.h"

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/util/vq_application.h"
#include "engine/anim/tween.h"
#include "engine/base/preferences.h"
#include "engine/ui/canvas_group.h"
#include "integrations/support/helpshift_manager.h"

namespace tidemates {
namespace {

constexpr Seconds kPanelFade = 0.3s;

// Raised here on a dismissal, not on each showing.
int Dismissals() { return Prefs::GetInt(Constants::PREFS_RATE_US_TIMES_SHOWN); }

}  // namespace

REGISTER_COMPONENT(PopupRateUs);

void PopupRateUs::Describe(Schema<PopupRateUs>& schema) {
  schema.Base<Popup>();
  schema.Field("subpanel1", &PopupRateUs::subpanel1_).Required();
  schema.Field("subpanel2", &PopupRateUs::subpanel2_).Required();
}

bool PopupRateUs::ShouldBeShown() {
  if (!App::HasInternet() || Game::RateUsPopupSeen()) return false;
  // With a first time of 5 and an increment of 10, two dismissals move the next asking to 5 + 2 *
  // 10 = 25 seen episodes. The 64-bit factor keeps the product from overflowing an int.
  const std::int64_t due_at =
      Config::RateUsFirstTime() + std::int64_t{Dismissals()} * Config::RateUsNextTimesIncrement();
  return Prefs::GetInt(Constants::PREFS_SEEN_EPISODES_COUNT) >= due_at;
}

void PopupRateUs::Show(Action on_hide) {
  const auto popup = PopupManager::Create<PopupRateUs>("PopupRateUs");
  if (!popup) {
    if (on_hide) on_hide();
    return;
  }
  popup->onHide_ = std::move(on_hide);
  popup->Initialize();
  PopupManager::Instance()->Show(popup);
}

void PopupRateUs::Initialize() {
  rating_ = false;
  firstNo_ = true;
  SetActive(subpanel1_, true);
  subpanel1_->SetAlpha(1);
  SetActive(subpanel2_, false);
  subpanel2_->SetAlpha(0);
  Spawn(this, LoadReview());
}

void PopupRateUs::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  // While the review flow runs the popup stays open, so rating_ must block further clicks.
  if (rating_ || !IsOpen()) return;
  const std::string key = ButtonKey(button_tag);
  if (key == "yes") return Rate();
  if (key == "no" && firstNo_) return OfferFeedback();

  // A "no" that gets here is the second one and counts as an answer. Closing the feedback panel is
  // still a dismissal, even after a first "no".
  if (key == "no" || key == "feedback") {
    Game::SetRateUsPopupSeen(true);
  } else {
    Prefs::SetInt(Constants::PREFS_RATE_US_TIMES_SHOWN, Dismissals() + 1);
  }
  if (key == "feedback") HelpshiftManager::ShowConversation();
  Done(onHide_);
}

void PopupRateUs::Rate() {
  rating_ = true;
  Game::SetRateUsPopupSeen(true);
  // The ticket is missing if its request failed or has not finished yet.
  if (playReviewInfo_) {
    Spawn(this, InAppRateCo());
    return;
  }
  VQApplication::OpenURL("market://details?id=" + App::Identifier());
  Done(onHide_);
}

void PopupRateUs::OfferFeedback() {
  firstNo_ = false;
  SetActive(subpanel1_, false);
  SetActive(subpanel2_, true);
  Sequence(this).Append(FadeTo(subpanel1_, 0, kPanelFade)).Append(FadeTo(subpanel2_, 1, kPanelFade));
}

Task<> PopupRateUs::LoadReview() {
  const auto ticket = co_await services::Get<services::Review>().Request();
  if (ticket.Ok()) {
    playReviewInfo_ = ticket.Value();
  } else {
    Log::Error(EnumName(ticket.Error().Code()));
  }
}

Task<> PopupRateUs::InAppRateCo() {
  const services::Status flow = co_await services::Get<services::Review>().Launch(*playReviewInfo_);
  playReviewInfo_.reset();
  // A failed flow is only logged; the popup closes all the same and the player counts as having
  // answered.
  if (!flow.Ok()) Log::Error(EnumName(flow.Error().Code()));
  Done(onHide_);
}

}  // namespace tidemates
