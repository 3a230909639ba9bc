/*
 * Fills one quest's row and carries its claim through to the payout. Setup stores the status
 * through UpdateProgress, adds one reward item per reward and grows the row into view. A tap on
 * the collect button marks the row claimed at once and opens RewardClaim, which pays nothing
 * itself; its callback, OnFinish, grants the rewards and records the claim. Progress text, hidden
 * face, claim and info popup work from itemData_, the copy that UpdateProgress last stored.
 */
#include "economy/quests/quest_item_panel.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/state/game.h"
#include "economy/quests/popup_quest_info.h"
#include "economy/quests/quest_display.h"
#include "economy/quests/quest_reward_item.h"
#include "economy/rewards/reward_claim.h"
#include "engine/anim/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "home/library/mobile_panel.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

std::string RewardTag(const Quest::QuestStatusInfo& status) {
  // Daily tags leave the tier out, the others append it with no separator: category "shoes" at
  // tier 2 ends in "_shoes2".
  if (status.group == QuestGroup::daily)
    return fmt::format("{}_{}", Analytics::ISOURCE_REWARDDAILY, status.strCategory);
  return fmt::format("{}_{}{}", Analytics::ISOURCE_REWARDQUEST, status.strCategory, status.tier);
}

}  // namespace

REGISTER_COMPONENT(QuestItemPanel);

void QuestItemPanel::Describe(Schema<QuestItemPanel>& schema) {
  schema.Field("icon", &QuestItemPanel::icon_).Required();
  schema.Field("infoTx", &QuestItemPanel::infoTx_).Required();
  schema.Field("hiddenTx", &QuestItemPanel::hiddenTx_).Required();
  schema.Field("rewardTemplate", &QuestItemPanel::rewardTemplate_).Required();
  schema.Field("progress", &QuestItemPanel::progress_).Required();
  schema.Field("progressTx", &QuestItemPanel::progressTx_).Required();
  schema.Field("progressRoot", &QuestItemPanel::progressRoot_);
  schema.Field("bttCollect", &QuestItemPanel::bttCollect_).Required();
  schema.Field("bttInProgress", &QuestItemPanel::bttInProgress_).Required();
  schema.Field("claimed", &QuestItemPanel::claimed_).Required();
  schema.Field("showPanel", &QuestItemPanel::showPanel_).Required();
  schema.Field("hiddenPanel", &QuestItemPanel::hiddenPanel_).Required();
  schema.Field("mobilePanel", &QuestItemPanel::mobilePanel_);
  schema.Method("OnClickClaim", &QuestItemPanel::OnClickClaim);
  schema.Method("ShowInfo", &QuestItemPanel::ShowInfo);
}

void QuestItemPanel::Setup(const Quest::QuestStatusInfo& status, Seconds spawn_delay, Seconds spawn_time,
                           const std::string& tab_key) {
  tabKey_ = tab_key;
  // A panel set in the template wins; otherwise the search goes up through the parents. It may
  // still find none, so OnFinish checks before using it.
  if (!mobilePanel_) mobilePanel_ = GetComponentInParent<MobilePanel>();
  SetActive(rewardTemplate_, false);
  Object()->SetName("daily_" + status.strCategory);
  Object()->SetActive(true);
  claimed_->SetActive(false);
  SetActive(progress_, true);

  ShowQuestIcon(*icon_, status);
  infoTx_->SetText(status.GetTitle());
  UpdateProgress(status);
  // ShowFace reads itemData_, not the status passed here, so it has to follow UpdateProgress. Rows
  // of other groups keep both panels as the template has them.
  if (status.group == QuestGroup::global) ShowFace();
  for (const GameItem& reward : status.rewards) {
    // The copies go beside the hidden template, under the same parent, and nothing here removes
    // earlier ones: a second Setup on this row would add its rewards to those already there.
    Instantiate(rewardTemplate_, rewardTemplate_->Object()->Parent())->Setup(reward);
  }
  if (status.IsCollected()) ShowClaimedMark(false);
  ScaleTo(Object(), 1, spawn_time).From(0).WithDelay(spawn_delay);
}

void QuestItemPanel::ShowFace() {
  // A hidden quest gives itself away as soon as it can be claimed, and stays revealed once
  // collected.
  const bool secret = itemData_.hidden && !itemData_.IsCollected() && !itemData_.IsClaimable();
  if (secret) hiddenTx_->SetText(App::T("quest_hidden"));
  hiddenPanel_->SetActive(secret);
  showPanel_->SetActive(!secret);
}

void QuestItemPanel::UpdateProgress(const Quest::QuestStatusInfo& status) {
  itemData_ = status;
  // Progress past the goal is capped: 7 of 5 reads as 5 of 5 and the bar stops at its maximum.
  const int done = std::min(status.value, status.require);
  progressTx_->SetText(QuestProgressText(done, status.require));
  progress_->SetMaxValue(static_cast<float>(status.require));
  progress_->SetValue(static_cast<float>(done));
  SetActive(progressRoot_, status.require > 0);
  bttCollect_->SetActive(status.IsClaimable());
  // One of the two buttons is on after this, even for a collected quest. Setup therefore calls
  // ShowClaimedMark afterwards, which turns both off.
  bttInProgress_->SetActive(!status.IsClaimable());
}

void QuestItemPanel::ShowClaimedMark(bool /*anim*/) {
  bttCollect_->SetActive(false);
  bttInProgress_->SetActive(false);
  claimed_->SetActive(true);
  PunchScale(claimed_, 1.5f, 0.25s).WithEase(Ease::InQuad);
  SetActive(progress_, false);
  SetActive(progressRoot_, false);
}

void QuestItemPanel::OnClickClaim() {
  // Comes before the reveal, so the collect button is gone before a second tap could start another
  // claim.
  ShowClaimedMark(true);
  Log::Info("OnClickClaim:{}", itemData_.strCategory);
  RewardClaim::Show(itemData_.rewards, Owned(this, [this] { OnFinish(); }), 0s, true, 0);
}

void QuestItemPanel::OnFinish() {
  const Ref<Quest> quests = App::GetQuests();
  // Read afresh, since the reveal takes time and itemData_ dates from the last UpdateProgress. The
  // rewards and the analytics tag both come from this newer status.
  const auto status = quests->GetCurrentStatus(itemData_.group, itemData_.category);
  if (status && status->IsClaimable()) App::Game()->ItemsAdd(status->rewards, RewardTag(*status));
  quests->DoClaim(itemData_.group, itemData_.category);
  App::GetRunner()->OnEvent({"questClaimed", itemData_.strCategory});
  App::Game()->Save();
  // Asked after DoClaim, so that the quest just claimed counts towards the group being finished.
  if (quests->GetGroupStatusList(itemData_.group).IsAllClaimed() && mobilePanel_) mobilePanel_->CleanTab(tabKey_);
}

void QuestItemPanel::ShowInfo() { PopupQuestInfo::Show(itemData_); }

}  // namespace tidemates
