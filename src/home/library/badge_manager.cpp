/*
 * Counts what waits for the player behind a badge and shows the number, hiding the badge's root at
 * zero. `Get` works out the count for a badge type, and `Refresh` displays a value and celebrates
 * a rise when asked to. Badges of type `myMobile` and `inbox` also listen for inbox refreshes
 * while enabled.
 */
#include "home/library/badge_manager.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "economy/quests/quest.h"
#include "engine/ui/label.h"
#include "online/inbox/inbox.h"
#include "online/inbox/messenger.h"

namespace tidemates {

REGISTER_COMPONENT(badgeManager);

void badgeManager::Describe(Schema<badgeManager>& schema) {
  schema.Field("badge", &badgeManager::badge_);
  schema.Field("root", &badgeManager::root_).Required();
  schema.Field("counterTx", &badgeManager::counterTx_).Required();
  schema.Field("particleTemplate", &badgeManager::particleTemplate_);
}

int badgeManager::Get(BadgeType type) try {
  using enum BadgeType;
  switch (type) {
    case myMobile:
      // Each inner call catches its own exceptions, so one failing source counts as 0 without
      // losing the rest: 2 daily, a failure and 3 inbox items give 5.
      return Get(quest_daily) + Get(quest_general) + Get(news) + Get(inbox);
    case quest_daily:
      return App::GetQuests()->GetGroupStatusList(QuestGroup::daily).numClaimable;
    case quest_general:
      return App::GetQuests()->GetGroupStatusList(QuestGroup::global).numClaimable;
    case inbox:
      return static_cast<int>(std::ranges::count_if(App::GetInbox()->GetData(), &Inbox::InboxItem::IsCollectable));
    case news:
    case unknown:
      break;
  }
  return 0;
} catch (const std::exception&) {
  return 0;
}

void badgeManager::OnEnabled() {
  SetActive(particleTemplate_, false);
  if (badge_ != BadgeType::myMobile && badge_ != BadgeType::inbox) return Refresh(false);
  // These two start at 0, and so hidden, and then follow the inbox message.
  Refresh(false, 0, 0);
  Messenger::On(MessengerMessageType::InboxRefreshed).Subscribe(this, &badgeManager::OnFirebaseInboxReceived);
}

void badgeManager::OnDisabled() { Messenger::On(MessengerMessageType::InboxRefreshed).Unsubscribe(this); }

void badgeManager::Refresh(bool do_animation, int new_value, int old_value) {
  currentValue_ = std::max(new_value, 0);
  root_->SetActive(currentValue_ > 0);
  // Going from 2 to 5 celebrates; going from 5 to 2 only changes the text.
  if (do_animation && currentValue_ > 0 && old_value < new_value) Celebrate();
  counterTx_->SetText(std::to_string(currentValue_));
}

void badgeManager::Celebrate() {
  // An earlier punch is finished first, so that two never scale the object at once.
  punch_.Complete();
  punch_ = PunchScale(Object(), 0.5f, 1s, 4, 0).WithDelay(0.1s);
  AudioManager::Play("quest_done");
  // The template is kept inactive, so the copy has to be switched on.
  if (particleTemplate_) Instantiate(particleTemplate_, Object())->SetActive(true);
}

}  // namespace tidemates
