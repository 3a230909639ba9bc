/*
 * Shows the competition's icon while an event runs and the player is where it belongs, and counts
 * down to the end. Two half-second timers do the work: one refreshes the icon's visibility, the
 * other the countdown label while that is enabled. A tap only raises RequestPopupSignal;
 * RaffleCampaignService answers it by opening the popup.
 */
#include "online/raffle/raffle_campaign_icon.h"

#include "core/app/app.h"
#include "core/time/countdown_label.h"
#include "engine/anim/animator.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "home/library/library_footer_ui.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"
#include "online/raffle/popup_raffle.h"
#include "online/raffle/raffle_campaign_service.h"

namespace tidemates::UI {
namespace {

constexpr Seconds kTickInterval = 0.5s;

}  // namespace

REGISTER_COMPONENT(RaffleCountdownController);
REGISTER_COMPONENT(RaffleCampaignIcon);

void RaffleCountdownController::Describe(Schema<RaffleCountdownController>& schema) {
  schema.Field("countdownLabel", &RaffleCountdownController::countdownLabel_).Required();
}

void RaffleCountdownController::OnEnabled() {
  countdownLabel_->SetEnabled(true);
  // Fills the label at once, as the repeating call first runs half a second later.
  Tick();
  tick_ = CallRepeating(this, kTickInterval, kTickInterval, [this] { Tick(); });
}

void RaffleCountdownController::OnDisabled() {
  if (countdownLabel_) countdownLabel_->SetEnabled(false);
  tick_.Stop();
}

void RaffleCountdownController::Tick() {
  const std::optional<EpochTimestamp> end = RaffleModel::Shared().EndTime();
  if (!end) return;
  // An event that is over shows zeros, not negative numbers. With 93784 seconds left the label
  // reads 1 day, 2 hours, 3 minutes and 4 seconds.
  const std::int64_t left = std::max<std::int64_t>(0, *end - EpochTimestamp::Now());
  countdownLabel_->SetDays(static_cast<int>(left / 86400));
  countdownLabel_->SetHours(static_cast<int>(left / 3600 % 24));
  countdownLabel_->SetMinutes(static_cast<int>(left / 60 % 60));
  countdownLabel_->SetSeconds(static_cast<int>(left % 60));
}

void RaffleCampaignIcon::Describe(Schema<RaffleCampaignIcon>& schema) {
  schema.Field("debug", &RaffleCampaignIcon::debug_);
  schema.Field("canvasGroup", &RaffleCampaignIcon::canvasGroup_).Required();
  schema.Field("button", &RaffleCampaignIcon::button_).Required();
  schema.Field("animator", &RaffleCampaignIcon::animator_);
  schema.Field("countdown", &RaffleCampaignIcon::countdown_).Required();
}

void RaffleCampaignIcon::OnEnabled() {
  Decorate();
  RefreshUI();
  App::signals.On<RequestPopupSignal>().Subscribe(this, [this](const RequestPopupSignal& signal) {
    if (signal.popupId == PopupRaffle::PopupId) Decorate();
  });
  App::signals.On<HomeTabChanged>().Subscribe(this, &RaffleCampaignIcon::OnHomeTabChanged);
  button_->onClick.Subscribe(this, &RaffleCampaignIcon::OnPressed);
  tick_ = CallRepeating(this, kTickInterval, kTickInterval, [this] { RefreshUI(); });
}

// The signals outlive the icon, so a subscription added in OnEnabled needs its counterpart here.
void RaffleCampaignIcon::OnDisabled() {
  App::signals.On<RequestPopupSignal>().Unsubscribe(this);
  App::signals.On<HomeTabChanged>().Unsubscribe(this);
  if (button_) button_->onClick.Unsubscribe(this);
  tick_.Stop();
}

bool RaffleCampaignIcon::IsEventRunning() {
  const auto service = RaffleCampaignService::Service();
  return service && service->IsEventRunning();
}

// Without a RunnerLibrary the answer rests on RunnerNarrative alone, and no tab is looked at.
bool RaffleCampaignIcon::ShouldShow() {
  const auto home = App::TryGetRunner<RunnerLibrary>();
  if (!home) return bool(App::TryGetRunner<RunnerNarrative>());
  const std::string& tab = home->FooterUI()->CurrentSelected();
  return EqualsIgnoreCase(tab, "home") || EqualsIgnoreCase(tab, "season");
}

// PopupRaffle raises popupVisits as it shows, so the countdown stays off until the first visit.
void RaffleCampaignIcon::Decorate() { countdown_->SetEnabled(RaffleModel::Shared().userInfo.popupVisits > 0); }

void RaffleCampaignIcon::OnPressed() {
  App::signals.Raise(RequestPopupSignal{.byUser = true, .popupId = PopupRaffle::PopupId});
  Analytics::Send_CompIconTap(RaffleCampaignService::CampaignType);
}

// Hides by alpha rather than by disabling the icon, since OnDisabled would stop the very timer
// that shows it again. Raycasts are switched too, so that the unseen icon takes no taps.
void RaffleCampaignIcon::ToggleVisible(bool visible) {
  canvasGroup_->SetAlpha(visible ? 1 : 0);
  canvasGroup_->SetBlocksRaycasts(visible);
}

void RaffleCampaignIcon::AnimateDeposit() {
  if (animator_) animator_->SetTrigger("deposit");
}

}  // namespace tidemates::UI
