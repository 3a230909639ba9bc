/*
 * Offers the gems for a finished episode and pays them on "claim". Show passes the points to
 * Initialize, which sets the texts and starts the eye animation shortly after. Claim leaves the
 * popup in place while RewardClaim shows the gems, and the callback grants them and closes it.
 * "close" ends the popup without paying.
 */
#include "economy/rewards/popup_episode_rewards.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "economy/meter/eye_stages.h"
#include "economy/rewards/reward_claim.h"
#include "engine/anim/animator.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupEpisodeRewards);

void PopupEpisodeRewards::Describe(Schema<PopupEpisodeRewards>& schema) {
  schema.Base<Popup>();
  schema.Field("gemsCountText", &PopupEpisodeRewards::gemsCountText_).Required();
  schema.Field("completedEpisodeTxt", &PopupEpisodeRewards::completedEpisodeTxt_).Required();
  schema.Field("eyeAnimation", &PopupEpisodeRewards::eyeAnimation_).Required();
}

void PopupEpisodeRewards::Show(int et_points, Action on_close) {
  const auto popup = PopupManager::Create<PopupEpisodeRewards>("PopupEpisodeRewards");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  popup->Initialize(et_points);
  PopupManager::Instance()->Show(popup);
}

std::string PopupEpisodeRewards::GetOrdinal(int number) {
  constexpr std::array<const char*, 4> kSuffixes{"th", "st", "nd", "rd"};
  if (number < 1) return std::to_string(number);
  const bool teen = number % 100 / 10 == 1;
  const int last = number % 10;
  // The index is the last digit for 1 to 3 and 0 otherwise: 22 gives "22nd", 20 gives "20th".
  // Numbers ending in 10 to 19 take "th" whatever their last digit, so 112 gives "112th".
  return std::to_string(number) + kSuffixes[teen || last > 3 ? 0 : last];
}

void PopupEpisodeRewards::Initialize(int count) {
  rewardGems_ = count;
  gemsCountText_->SetText(std::to_string(count) + (count < 2 ? " Gem" : " Gems"));
  // The game already points at the next episode: when it stands at 5, the text says "4th". The
  // lower limit keeps it from naming episode 0.
  const int finished = std::max(App::Game()->PlayingEpisode() - 1, 1);
  completedEpisodeTxt_->SetText("Completed " + GetOrdinal(finished) + " episode.");
  CallAfter(this, 0.1s, [this] { UpdateFill(); });
}

void PopupEpisodeRewards::UpdateLayerFillsBasedOnPoints(int points, bool /*with_animation*/) {
  eyeAnimation_->SetEnabled(true);
  // Without points the animator is switched on but not sent to a stage.
  if (points > 0) eyeAnimation_->PlayFrom(EyeStage(points), 0.01f);
}

void PopupEpisodeRewards::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  // The order of the tests matters: an unknown button returns before the exchange and does not use
  // up the one answer. After the first "claim" or "close" both are ignored, so the gems cannot be
  // paid twice.
  if ((key != "claim" && key != "close") || std::exchange(answered_, true)) return;
  key == "claim" ? Claim() : Done(onClose_);
}

void PopupEpisodeRewards::Claim() {
  const GameItem gems(GameItemType::gems, rewardGems_);
  const auto pay = [this, gems] {
    App::Game()->ItemAdd(gems, "EPISODE_END_REWARDS");
    Done(onClose_);
  };
  // With the 0.75 s timeout the gems leave without a tap. The amount was copied into the callback,
  // so what is paid is what was shown.
  RewardClaim::Show({gems}, Owned(this, pay), 0.75s, true, 0);
}

}  // namespace tidemates
