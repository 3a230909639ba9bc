/*
 * Fills one reward's view from a GameItem: the sprite follows the item's type, and the object is
 * shown last.
 */
#include "economy/quests/quest_reward_item.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(QuestRewardItem);

void QuestRewardItem::Describe(Schema<QuestRewardItem>& schema) {
  schema.Field("icon", &QuestRewardItem::icon_).Required();
  schema.Field("quantity", &QuestRewardItem::quantity_).Required();
  schema.Field("closetIcon", &QuestRewardItem::closetIcon_);
  schema.Field("refData", &QuestRewardItem::refData_);
}

void QuestRewardItem::Setup(const GameItem& item) {
  SetActive(closetIcon_, false);
  SetActive(icon_, true);
  // A closet item shows no count; 5 gems show "x5".
  quantity_->SetText(item.IsCloset() ? "" : "x" + std::to_string(item.quantity));
  icon_->SetSprite(App::GetRunner()->getSprite(item.type()));
  // QuestItemPanel copies a template it has hidden, so the copy has to be switched on here.
  Object()->SetActive(true);
}

}  // namespace tidemates
