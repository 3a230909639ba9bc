/*
 * Fills one day of the calendar: its title, an icon for each prize, and the marks for today and
 * for a claimed day. The icons are copies of a single template, added and not cleared here.
 */
#include "economy/daily/daily_prize_item.h"

#include "economy/store/item_template.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(DailyPrizeItem);

void DailyPrizeItem::Describe(Schema<DailyPrizeItem>& schema) {
  schema.Field("selected", &DailyPrizeItem::selected_).Required();
  schema.Field("claimed", &DailyPrizeItem::claimed_).Required();
  schema.Field("dayTx", &DailyPrizeItem::dayTx_).Required();
  schema.Field("itemListRoot", &DailyPrizeItem::itemListRoot_).Required();
  schema.Field("items", &DailyPrizeItem::items_).Required();
}

void DailyPrizeItem::Setup(const std::string& title, const std::vector<GameItem>& prizes, bool selected, bool claimed) {
  dayTx_->SetText(title);
  const Ref<SceneObject> icon_template = items_.at(0)->Object();
  // Hidden first, so that the template itself never shows beside its copies, which are then
  // switched on one by one.
  icon_template->SetActive(false);
  for (const GameItem& prize : prizes) {
    const Ref<SceneObject> icon = Instantiate(icon_template, icon_template->Parent());
    icon->SetActive(true);
    icon->GetComponent<ItemTemplate>()->Setup(prize.type(), prize.quantity);
  }
  // Two or more icons are drawn smaller to share the room: one prize gives 0.75, two give 0.65.
  itemListRoot_->SetScale(prizes.size() < 2 ? 0.75f : 0.65f);
  selected_->SetActive(selected);
  claimed_->SetActive(claimed);
}

}  // namespace tidemates
