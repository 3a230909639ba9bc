/*
 * Turns inbox messages into rows and carries a claim from the click to the events that settle it.
 * Rebuild clones the template for each message and calls Setup, which keeps a copy of the message
 * in the row. The click, the claim's callback and the reward popup all work from that copy. A
 * claim that is granted or refused ends in OnFinish, while one that must wait leaves the row open
 * for another try.
 */
#include "online/inbox/inbox_item_panel.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/popups/popup_info.h"
#include "economy/quests/quest_reward_item.h"
#include "economy/rewards/reward_claim.h"
#include "engine/anim/tween.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(InboxItemPanel);

void InboxItemPanel::Describe(Schema<InboxItemPanel>& schema) {
  schema.Field("infoTx", &InboxItemPanel::infoTx_).Required();
  schema.Field("rewardTemplate", &InboxItemPanel::rewardTemplate_).Required();
  schema.Field("bttCollect", &InboxItemPanel::bttCollect_).Required();
  schema.Field("claimed", &InboxItemPanel::claimed_).Required();
  schema.Method("OnClickClaim", &InboxItemPanel::OnClickClaim);
}

void InboxItemPanel::Rebuild(std::vector<Ref<SceneObject>>& rows, const Ref<InboxItemPanel>& row_template,
                             const std::vector<Inbox::InboxItem>& items, const std::string& tab_key) {
  // The list is emptied before the first row is destroyed, so `rows` never refers to a row that is
  // on its way out.
  for (const auto& row : std::exchange(rows, {})) Destroy(row);
  for (const Inbox::InboxItem& item : items) {
    const Ref<InboxItemPanel> row = Instantiate(row_template, row_template->Object()->Parent());
    rows.push_back(row->Object());
    // The size already counts this row, so the first waits 0.05 s and the third 0.15 s.
    row->Setup(item, 0.05s * rows.size(), 0.1s, tab_key);
  }
}

void InboxItemPanel::Setup(const Inbox::InboxItem& item_data, Seconds spawn_delay, Seconds spawn_time,
                           const std::string& tab_key) {
  tabKey_ = tab_key;
  itemData_ = item_data;
  SetActive(rewardTemplate_, false);
  Object()->SetName(fmt::format("inbox_{}", item_data.creationTS));
  Object()->SetActive(true);
  ScaleTo(Object(), 1.0f, spawn_time).From(0.0f).WithDelay(spawn_delay);

  infoTx_->SetText(item_data.text.contains("en") ? item_data.text.at("en") : App::T("inboxItem"));
  claimed_->SetActive(item_data.IsClaimed());
  bttCollect_->SetActive(item_data.IsCollectable());
  // Words alone take no foot.
  SetActive(rewardTemplate_->Object()->Parent(), item_data.IsClaimed() || item_data.IsCollectable());
  if (!item_data.rewards) return Log::Info("ERROR: InboxItemPanel: itemData or itemData.rewards is null");
  for (const GameItem& reward : *item_data.rewards) {
    Instantiate(rewardTemplate_, rewardTemplate_->Object()->Parent())->Setup(reward);
  }
}

void InboxItemPanel::ShowClaimedMark() {
  bttCollect_->SetActive(false);
  claimed_->SetActive(true);
  PunchScale(claimed_, 1.5f, 0.25s).WithEase(Ease::InQuad);
}

void InboxItemPanel::OnClickClaim() {
  Log::Info("OnClickClaim:{}", itemData_.uid);
  // Hidden while the claim is undecided, so that a second click cannot start another.
  bttCollect_->SetActive(false);
  const auto decided = Owned(this, [this](Inbox::ClaimOutcome outcome) {
    const std::string& uid = itemData_.uid;
    if (outcome == Inbox::ClaimOutcome::Waiting) {
      bttCollect_->SetActive(true);
      return PopupInfo::Show("networkError", "inbox_claim_waiting");
    }
    ShowClaimedMark();
    // A refused claim gets the mark too, but there are no rewards to show, so it is settled at
    // once.
    if (outcome == Inbox::ClaimOutcome::Refused) return OnFinish(uid);
    // The lambda holds its own copy of the uid and OnFinish is static, so closing the popup does
    // not need this row to exist still.
    RewardClaim::Show(itemData_.rewards.value_or(std::vector<GameItem>()), [uid] { OnFinish(uid); });
  });
  // On false the button comes back, unless the row's message was claimed when it was set up.
  if (!App::GetInbox()->DoClaim(itemData_.uid, decided)) bttCollect_->SetActive(!itemData_.IsClaimed());
}

void InboxItemPanel::OnFinish(const std::string& uid) {
  const Ref<Runner> runner = App::GetRunner();
  if (!runner) return;
  runner->OnEvent({"updateBadges", "none"});
  runner->OnEvent({"inboxClaimed", uid});
}

}  // namespace tidemates
