/*
 * Shows the configured reward as tiles, shares the link, and pays the reward once the claim
 * display has finished. A click on "share" calls App::ShareApp and opens RewardClaim at once; its
 * callback, OnFinish, grants the items, saves and closes the popup.
 */
#include "integrations/sharing/popup_share.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/config/config.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/rewards/reward_claim.h"
#include "economy/store/item_template.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {

REGISTER_COMPONENT(PopupShare);

void PopupShare::Describe(Schema<PopupShare>& schema) {
  schema.Base<Popup>();
  schema.Field("rewardTemplate", &PopupShare::rewardTemplate_).Required();
}

void PopupShare::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupShare>("PopupShare");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
}

void PopupShare::OnCreated() {
  for (const GameItem& item : Config::GetShareAppReward()) {
    const auto tile = Instantiate(rewardTemplate_, rewardTemplate_->Object()->Parent());
    // The copy is switched on because its template is inactive.
    SetActive(tile, true);
    tile->Setup(item.type(), item.quantity);
  }
}

void PopupShare::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (shared_ || !IsOpen()) return;
  const std::string key = ButtonKey(button_tag);
  if (key == "close") return Done(onClose_);
  if (key != "share") return;

  // Set before anything else, so that a second click can neither share nor claim again; it also
  // blocks "close" until OnFinish ends the popup.
  shared_ = true;
  App::ShareApp();
  const std::vector<GameItem> rewards = Config::GetShareAppReward();
  // The list is captured by value, so the items granted are those the claim showed.
  RewardClaim::Show(rewards, Owned(this, [this, rewards] { OnFinish(rewards); }));
}

void PopupShare::OnFinish(const std::vector<GameItem>& rewards) {
  const auto game = App::Game();
  // Together with the grant, so that no save holds the one without the other.
  game->SetSharedAppReward(game->sharedAppReward() + 1);
  game->ItemsAdd(rewards, Analytics::ISOURCE_SHARE);
  game->Save();
  if (const auto runner = App::GetRunner()) runner->OnEvent({"shareRewarded"});
  Done(onClose_);
}

}  // namespace tidemates
