/*
 * Runs the prize wheel: a free spin or one paid for by watching an ad, the draw, the animation and
 * the payout. Spin draws the prize and RecordTurn saves it as owed before the wheel moves; the
 * reveal's callback then reaches GrantPrize, which pays and clears the debt. PayOwedPrize settles
 * a debt left by a turn that never got that far. callingAd_ blocks the buttons during a turn, and
 * freeSpin_ decides between a free turn and an ad.
 */
#include "economy/spin/popup_spin_wheel.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/rewarded_ad_request.h"
#include "economy/rewards/reward_claim.h"
#include "economy/spin/spin_wheel.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

// Clockwise from the top, as the template draws them.
constexpr std::array<std::string_view, 8> kSegments{"1ticket", "1gem", "5tickets",      "2gems",
                                                    "1ticket", "1gem", "5gems5tickets", "5gems"};
// The part of a spin's clip that plays before the reveal.
constexpr double kRevealAt = 0.75;
constexpr Seconds kPopTime = 0.2s;

// "5 gems and 5 tickets".
std::string Named(const std::vector<GameItem>& items) {
  std::string named;
  for (const GameItem& item : items) {
    // An item that is not gems is worded as tickets. The plural text has the same key plus "s",
    // such as "spin_owed_gems", and takes the number.
    const std::string word = item.type() == GameItemType::gems ? "spin_owed_gem" : "spin_owed_ticket";
    const std::string one = item.quantity == 1 ? App::T(word) : Format(App::T(word + "s"), item.quantity);
    named = named.empty() ? one : Format(App::T("spin_owed_and"), named, one);
  }
  return named;
}

}  // namespace

REGISTER_COMPONENT(PopupSpinWheel);

void PopupSpinWheel::Describe(Schema<PopupSpinWheel>& schema) {
  using Self = PopupSpinWheel;
  schema.Base<Popup>();
  schema.Field("spinner", &Self::spinner_).Required();
  schema.Field("spins", &Self::spins_).Required();
  schema.Field("presenter", &Self::presenter_).Required();
  schema.Field("bubble", &Self::bubble_).Required();
  schema.Field("spin", &Self::spin_).Required();
  schema.Field("spinBt", &Self::spinBt_).Required();
  schema.Field("spinTx", &Self::spinTx_).Required();
  schema.Field("spinBtBg", &Self::spinBtBg_).Required();
  schema.Field("spinBtShadow", &Self::spinBtShadow_).Required();
  schema.Field("spinAdIcon", &Self::spinAdIcon_).Required();
  schema.Field("bgEnabledColor", &Self::bgEnabledColor_);
  schema.Field("bgDisabledColor", &Self::bgDisabledColor_);
  schema.Field("shadowEnabledColor", &Self::shadowEnabledColor_);
  schema.Field("shadowDisabledColor", &Self::shadowDisabledColor_);
}

void PopupSpinWheel::Show() {
  // Read once and kept in the popup, so its spins all use the same odds. With malformed odds the
  // wheel does not open.
  auto probabilities = SpinWheel::GetProbabilities();
  if (!probabilities) return Log::Warning("Spinner not openning due to bad formed probabilities");
  const auto popup = PopupManager::Create<PopupSpinWheel>("PopupSpinWheel");
  if (!popup) return;
  popup->probabilities_ = std::move(*probabilities);
  popup->freeSpin_ = SpinWheel::IsThereFreeSpin();
  // Needs freeSpin_ set first, because it decides whether the ad icon shows. The bubble is not
  // animated here, as ShowPopup's entrance scales it.
  popup->SetSpinButtonEnabled(false);
  PopupManager::Instance()->Show(popup);
}

void PopupSpinWheel::ShowPopup() {
  if (IsOpen()) return;
  spinBt_->SetInteractable(true);
  // Both start at zero because the sequence reaches them late: the presenter slides in first, then
  // the bubble pops up, then the spin button.
  bubble_->SetScale(0);
  spin_->SetScale(0);
  entrance_.Kill();
  entrance_ = Sequence(this)
                  .Append(MoveXTo(presenter_, 0, 0.65s).From(-2000.0f))
                  .AppendInterval(0.15s)
                  .Append(ScaleTo(bubble_, 1.0f, kPopTime))
                  .AppendInterval(0.3s)
                  .Append(ScaleTo(spin_, 1.1f, kPopTime));
  Popup::ShowPopup();
}

void PopupSpinWheel::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  // Applies to "close" as well as "spin", so the popup is not closed while an ad is being
  // requested or a prize is on its way.
  if (callingAd_) return;
  const std::string key = ButtonKey(button_tag);
  if (key == "spin") SpinBtClick();
  if (key == "close") Close(true);
}

void PopupSpinWheel::SpinBtClick() {
  // Set for a free spin too. Each way out has to clear it: Grant after a paid turn, or the branch
  // and callbacks for an ad that is not ready, fails or is dismissed. Otherwise the popup would
  // ignore its buttons for good.
  callingAd_ = true;
  if (freeSpin_) return Spin();

  if (!App::Ads()->IsRewardedReady()) {
    PopupInfo::Show("networkError", "unableToConnect");
    callingAd_ = false;
    return;
  }
  RequestRewardedAd(this, "spinning_wheel",
                    {.on_fail_to_display = [this] { OnRewardedFailToDisplay(); },
                     .on_dismiss = [this] { OnRewardedDismiss(); },
                     .on_viewed = [this] { OnRewardedViewed(); }});
}

void PopupSpinWheel::OnRewardedFailToDisplay() {
  Log::Info("PopupSpinWheel - Rewarded ad failed to display");
  callingAd_ = false;
}

void PopupSpinWheel::OnRewardedDismiss() {
  Log::Info("PopupSpinWheel - Rewarded ad dismmissed");
  callingAd_ = false;
}

void PopupSpinWheel::OnRewardedViewed() {
  Log::Info("PopupSpinWheel - Rewarded ad viewed");
  // callingAd_ is left set here; Grant clears it once the prize is paid.
  Spin();
}

void PopupSpinWheel::Spin() {
  SetSpinButtonDisabled();
  // The upper bound is exclusive, so the roll is 1 to 100.
  const int roll = Random::Int(1, 101);
  const std::string_view prize = SpinWheel::PrizeForRoll(probabilities_, roll);
  Log::Info("<color=yellow>--- Prize: {} (randomNumber: {})</color>", prize, roll);
  // Drawn first and saved with the turn: a stop during the seconds of the reveal must not take the turn and leave the
  // prize unpaid.
  RecordTurn(prize);

  // PrizeToAnim also sets animIndex_, which picks the clip whose length times the reveal below, so
  // this has to run first. A clip of 4 s brings the reveal after 3 s.
  spinner_->Play(PrizeToAnim(prize));
  // Not a routine: another popup coming to the front would stop that, and the prize would be lost.
  CallAfter(this, spins_.clips.at(animIndex_)->length * kRevealAt, [this, items = SpinWheel::GetGameItems(prize)] {
    // The items are those of the recorded prize, captured by value, so what is shown and what is
    // granted are the same list.
    RewardClaim::Show(items, Owned(this, [this, items] { Grant(items); }));
  });
}

void PopupSpinWheel::RecordTurn(std::string_view prize) const {
  Game& game = *App::Game();
  // Tested before the count goes up. The first ad spin finds 0 and sets the next spin's time; the
  // second finds 1 and leaves that time alone. A free spin sets it whatever the count.
  if (freeSpin_ || game.AdSpinCurrent() == 0) SpinWheel::SetNextSpin(freeSpin_);
  if (!freeSpin_) game.SetAdSpinCurrent(game.AdSpinCurrent() + 1);
  game.SetSpinPrizeOwed(prize);
  // One save holds both the used turn and the prize owed for it.
  game.Save();
}

bool PopupSpinWheel::PayOwedPrize() {
  const std::string prize = App::Game()->SpinPrizeOwed();
  // While a wheel popup exists, the debt may belong to its running turn, and its own reveal will
  // pay it. Paying here too would give the prize twice.
  if (prize.empty() || Scenes::FindFirst<PopupSpinWheel>()) return false;
  Log::Info("--- The wheel's prize of an earlier turn is paid now: {}", prize);
  const std::vector<GameItem> items = SpinWheel::GetGameItems(prize);
  // A saved prize that yields no items has nothing to reveal. GrantPrize still clears it, or the
  // same debt would turn up at each later call.
  if (items.empty()) {
    GrantPrize(items);
    return false;
  }
  // The callback needs no popup, since GrantPrize works on the game alone. If the overlay cannot
  // be loaded, Show runs it at once: the prize is paid and there is no reveal to give a heading.
  RewardClaim::Show(items, [items] { GrantPrize(items); });
  // Paid at another launch than the spin's, the prize says which spin it is, and what it holds.
  if (const Ref<RewardClaim> claim = RewardClaim::Find())
    claim->SetHeading(Format(App::T("spin_owed_title"), Named(items)));
  return true;
}

// A prize may stand on several segments, and one is picked at random: "1ticket" is at 0 and 4, so
// the clip is "shot1" or "shot5". "2gems" stands only at 3 and gives "shot4". The chosen index
// stays in animIndex_ for Spin.
std::string PopupSpinWheel::PrizeToAnim(std::string_view prize) {
  std::vector<int> segments;
  for (int i = 0; i < std::ssize(kSegments); ++i) {
    if (kSegments[i] == prize) segments.push_back(i);
  }
  if (segments.empty()) return "shot1";
  animIndex_ = segments[Random::Int(0, static_cast<int>(segments.size()))];
  return fmt::format("shot{}", animIndex_ + 1);
}

void PopupSpinWheel::Grant(const std::vector<GameItem>& items) {
  GrantPrize(items);
  // The free turn is spent, so the button re-enabled below shows the ad icon and the next tap asks
  // for an ad.
  freeSpin_ = false;
  callingAd_ = false;
  // RecordTurn has already counted this turn, so the answer is about the next one. With no ad spin
  // left the popup closes itself.
  SpinWheel::IsThereAdSpin() ? SetSpinButtonEnabled(true) : Close(false);
}

// With the end of the debt, in one save.
void PopupSpinWheel::GrantPrize(const std::vector<GameItem>& items) {
  Game& game = *App::Game();
  game.ItemsAdd(items, "REWARDSPINWHEEL");
  game.SetSpinPrizeOwed("");
  game.Save();
}

void PopupSpinWheel::Close(bool more_spins) {
  // Listeners hear true when the player closes the wheel and false when the spins ran out.
  OnClose.Raise(more_spins);
  Done();
}

void PopupSpinWheel::SetSpinButtonEnabled(bool anim_bubble) {
  spinBt_->SetInteractable(true);
  spinTx_->SetColor({1, 1, 1, 1});
  spinBtBg_->SetColor(bgEnabledColor_);
  spinBtShadow_->SetColor(shadowEnabledColor_);
  // SetSpinButtonDisabled shrank the bubble for the spin, so after a turn it has to grow back.
  if (anim_bubble) ScaleTo(bubble_, 1.0f, kPopTime);
  spinAdIcon_->SetActive(!freeSpin_);
  spinner_->Play("Idle");
}

// Undone by SetSpinButtonEnabled after the payout, if an ad spin is left; what is dimmed here has
// to be restored there.
void PopupSpinWheel::SetSpinButtonDisabled() {
  spinBt_->SetInteractable(false);
  spinTx_->SetColor({0.8f, 0.8f, 0.8f, 1});
  spinBtBg_->SetColor(bgDisabledColor_);
  spinBtShadow_->SetColor(shadowDisabledColor_);
  ScaleTo(bubble_, 0.0f, kPopTime);
}

}  // namespace tidemates
