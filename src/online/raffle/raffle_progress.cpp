/*
 * Draws one meter for episodes and one for gems, and steps each from the claimed balance to the
 * earned one, with a pause and a flying token at the thresholds it reaches. Both balances come
 * from the shared model; the claim routine runs the meters one after the other, then copies the
 * earned wallet over the claimed one, saves and raises a signal. The selector activates one of
 * four cards when its tab is selected, and starts the intro of the controller inside it. An intro
 * that is stopped early leaves the claimed wallet as it was, so the same run plays again next
 * time.
 */
#include "online/raffle/raffle_progress.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/audio/audio_manager.h"
#include "core/util/remap.h"
#include "core/widgets/pages.h"
#include "core/widgets/readouts.h"
#include "core/widgets/spiral_motion.h"
#include "economy/counters/gems_label.h"
#include "economy/items/game_item.h"
#include "engine/ui/image.h"
#include "online/raffle/progress_meter.h"

namespace tidemates::UI {
namespace {

constexpr Seconds kIntroDelay = 0.5s;
constexpr Seconds kTierPause = 0.5s;

// Of whatever currency.
std::int64_t TotalRewards(const RaffleModel::Goals& goals) {
  Currency::VirtualWallet all = RaffleModel::CalcAllRewards(goals);
  std::int64_t total = 0;
  for (const std::string& currency : all.CurrencyNames()) total += all.GetBalance(currency);
  return total;
}

}  // namespace

REGISTER_COMPONENT(RaffleProgressUIController);
REGISTER_COMPONENT(RaffleProgressCardSelector);

void RaffleProgressUIController::Describe(Schema<RaffleProgressUIController>& schema) {
  schema.Field("tokenCounter", &RaffleProgressUIController::tokenCounter_).Required();
  schema.Field("episodeProgressBox", &RaffleProgressUIController::episodeProgressBox_).Required();
  schema.Field("gemProgressBox", &RaffleProgressUIController::gemProgressBox_).Required();
  schema.Field("ticketAnimator", &RaffleProgressUIController::ticketAnimator_).Required();
  schema.Field("meterFillTime", &RaffleProgressUIController::meterFillTime_);
  schema.Field("counterBgColorComplete", &RaffleProgressUIController::counterBgColorComplete_);
  schema.Field("counterBgColorDefault", &RaffleProgressUIController::counterBgColorDefault_);
}

float RaffleProgressUIController::Remap(float value, float from1, float to1, float from2, float to2) {
  return RemapRange(value, from1, to1, from2, to2);
}

// Adds a full share for each tier reached and a part of one for the tier under way, measured from
// the threshold before it. With tiers at 10 and 50 and 30 collected, the first gives 0.5 and the
// second 20/40 of 0.5, so the bar stands at 0.75. The tiers must be in ascending order. Without
// tiers the result is 0.
float RaffleProgressUIController::MeterProgress(const Goal& goal, std::int64_t collected) {
  const auto amount = static_cast<float>(collected);
  float progress = 0;
  float previous = 0;
  for (const auto& tier : goal.rewardTiers) {
    const float share = 1 / static_cast<float>(goal.rewardTiers.size());
    const auto threshold = static_cast<float>(tier.threshold);
    if (amount >= threshold) {
      progress += share;
    } else if (amount > previous) {
      // Only the tier under way gets here. With tiers at 10, 50 and 100 and an amount of 30, the
      // third is passed over because 30 is not above 50; remapping it would take away from the
      // sum.
      progress += Remap(amount, previous, threshold, 0, share);
    }
    previous = threshold;
  }
  return progress;
}

void RaffleProgressUIController::SetBoxProgress(ProgressBoxUI& box, const Goal& goal, std::int64_t collected) {
  box.SetProgress(MeterProgress(goal, collected));
  box.SetCollected(collected);
}

void RaffleProgressUIController::PopulateBox(ProgressBoxUI& box, const Goal& goal, std::int64_t collected) {
  // Without this, populating a box again would add a second set of marks to the first.
  box.DestroyMeterItems();
  float place = 0;
  for (const auto& tier : goal.rewardTiers) {
    // Counting up before the division puts the last mark at the end of the bar. Four tiers give
    // 0.25, 0.5, 0.75 and 1, which are the places where `MeterProgress` completes a share.
    const auto mark = box.CreateMeterItem(++place / static_cast<float>(goal.rewardTiers.size()), tier.threshold);
    mark->GetComponent<RaffleProgressMeterItem>()->SetCollected(collected >= tier.threshold);
  }
  SetBoxProgress(box, goal, collected);
}

std::array<RaffleProgressUIController::Track, 2> RaffleProgressUIController::Tracks() const {
  RaffleModel& model = RaffleModel::Shared();
  const auto track = [&](const Ref<ProgressBoxUI>& box, const char* currency) {
    // A goal that the campaign lacks becomes an empty one, and `Populate` hides a box without
    // tiers.
    const Goal goal = model.FindGoal(currency).value_or(Goal());
    // Both amounts are cut to the goal's limit, so a surplus is not animated. With a limit of 50,
    // going from 40 to 70 runs from 40 to 50, and going from 50 to 70 does not run at all.
    return Track{box, goal, std::min(model.claimedWallet.GetBalance(currency), goal.MaxThreshold()),
                 std::min(model.earnedWallet.GetBalance(currency), goal.MaxThreshold())};
  };
  return {track(episodeProgressBox_, RaffleModel::Constants::Episodes),
          track(gemProgressBox_, RaffleModel::Constants::Gems)};
}

void RaffleProgressUIController::Populate() {
  for (const Track& track : Tracks()) {
    SetActive(track.box, !track.goal.rewardTiers.empty());
    PopulateBox(*track.box, track.goal, track.claimed);
  }
  // The counter shows what has been earned in full from the start, while the meters still stand at
  // the claimed amounts.
  const int earned = RaffleModel::Shared().CalcTokensEarned();
  const std::int64_t total = TotalRewards(RaffleModel::Shared().goals);
  // Short above 9,999, as the gem counter, so that a long campaign's count stays inside its pill.
  const auto shown = [](std::int64_t tokens) {
    // Clamped before the cast, because a 64-bit sum may not fit an int.
    return GemsLabel::BalanceText(static_cast<int>(std::clamp<std::int64_t>(tokens, 0, kMaxBalance)));
  };
  tokenCounter_->SetText(fmt::format("{}/{}", shown(earned), shown(total)));
  // Compares the full counts, since two different ones can shorten to the same text.
  tokenCounter_->Background()->SetColor(earned < total ? counterBgColorDefault_ : counterBgColorComplete_);
}

void RaffleProgressUIController::PlayIntro() {
  StopIntro();
  // On an inactive object only the stop above takes effect.
  if (Object()->ActiveInHierarchy()) introRoutine_ = StartRoutine(CR_Intro());
}

Routine RaffleProgressUIController::CR_Intro() {
  Populate();
  co_await Wait(kIntroDelay);
  co_await CR_Claim();
}

Routine RaffleProgressUIController::CR_Claim() {
  bool shown_more = false;
  for (const Track& track : Tracks()) {
    if (track.claimed == track.collected) continue;
    shown_more = true;
    co_await CR_RunUp(track);
  }
  // When both meters already show what was collected, there is no save and no signal.
  if (!shown_more) co_return;
  RaffleModel& model = RaffleModel::Shared();
  // The whole wallet is copied, not the amounts cut to the goals, so a surplus is recorded as
  // shown too.
  model.claimedWallet = model.earnedWallet.Copy();
  model.Save();
  App::signals.Raise(ClaimedRaffleProgress{});
}

// The track is taken by value, so that the routine keeps its own copy across its waits.
Routine RaffleProgressUIController::CR_RunUp(Track track) {
  const auto& tiers = track.goal.rewardTiers;
  const int step = track.collected > track.claimed ? 1 : -1;
  // The end lies one step past the collected amount so that this amount is drawn too: 3 to 5
  // visits 3, 4 and 5. When the claimed amount is the larger, the meter runs down in the same way.
  for (std::int64_t current = track.claimed; current != track.collected + step; current += step) {
    SetBoxProgress(*track.box, track.goal, current);
    const auto* tier = track.goal.FindTier(current);
    if (!tier) continue;
    // A run that begins on a threshold does not celebrate it, as that amount had been shown
    // before.
    if (current == tier->threshold && current != track.claimed) {
      // The index is the distance between two pointers, so `tier` has to point into this track's
      // own list of tiers.
      Celebrate(*track.box, tier - tiers.data());
      co_await Wait(kTierPause);
    } else {
      // Each tier has an equal part of the fill time, divided by its threshold. With 3 s, two
      // tiers and a threshold of 50, a step takes 3 / 2 / 50 = 0.03 s. The lower bound of 1
      // prevents a division by zero.
      co_await Wait(meterFillTime_ / static_cast<float>(tiers.size()) / std::max(tier->threshold, 1));
    }
    AudioManager::Play("UI_ProgressMeterUp");
  }
}

void RaffleProgressUIController::Celebrate(const ProgressBoxUI& box, std::size_t tier_index) {
  // Relies on the marks being in the order of the tiers, as `PopulateBox` creates them. `at`
  // throws if the box has too few.
  const auto mark = box.MeterItems().at(tier_index)->GetComponent<RaffleProgressMeterItem>();
  const Ref<SpiralMotion> token = Instantiate(ticketAnimator_, ticketAnimator_->Object()->Parent());
  token->SetStartPoint(mark->IconImage()->Object());
  token->SetEndPoint(tokenCounter_->Icon()->Object());
  token->PlayAnimation();
  // By a timer, because leaving the tab stops the flight and would leave the token hanging.
  CallAfter(token, token->duration, [token] { Destroy(token->Object()); });
  mark->Collect();
  AudioManager::Play("UI_ProgressMeterClaim");
}

void RaffleProgressCardSelector::Describe(Schema<RaffleProgressCardSelector>& schema) {
  schema.Field("registeredCard", &RaffleProgressCardSelector::registeredCard_).Required();
  schema.Field("unregisteredCard", &RaffleProgressCardSelector::unregisteredCard_).Required();
  schema.Field("wonRegisteredCard", &RaffleProgressCardSelector::wonRegisteredCard_).Required();
  schema.Field("wonUnregisteredCard", &RaffleProgressCardSelector::wonUnregisteredCard_).Required();
  schema.Field("tab", &RaffleProgressCardSelector::tab_).Required();
}

void RaffleProgressCardSelector::OnEnabled() { tab_->Selected.Subscribe(this, &RaffleProgressCardSelector::Select); }

void RaffleProgressCardSelector::OnDisabled() {
  if (tab_) tab_->Selected.Unsubscribe(this);
}

Ref<UIContentCard> RaffleProgressCardSelector::SelectedBestCard() const {
  RaffleModel& model = RaffleModel::Shared();
  if (model.HasCompletedGoals()) return model.userInfo.signedUp ? wonRegisteredCard_ : wonUnregisteredCard_;
  return model.userInfo.signedUp ? registeredCard_ : unregisteredCard_;
}

void RaffleProgressCardSelector::Select() {
  const Ref<UIContentCard> best = SelectedBestCard();
  // The cards are switched before the intro starts, because `PlayIntro` starts nothing on an
  // inactive object.
  for (const auto& card : {registeredCard_, unregisteredCard_, wonRegisteredCard_, wonUnregisteredCard_}) {
    SetActive(card, card == best);
  }
  const auto controller = best->GetComponentInChildren<RaffleProgressUIController>();
  // Draws the card even when the intro cannot start.
  controller->Populate();
  controller->PlayIntro();
}

}  // namespace tidemates::UI
