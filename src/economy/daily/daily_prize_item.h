// One day of the daily prize calendar.
#pragma once

#include <vector>

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class ItemTemplate;
class Label;

class DailyPrizeItem : public Component {
 public:
  static void Describe(Schema<DailyPrizeItem>& schema);

  // Once for each copy. `selected` marks today.
  void Setup(const std::string& title, const std::vector<GameItem>& prizes, bool selected, bool claimed);

 private:
  Ref<SceneObject> selected_;
  Ref<SceneObject> claimed_;
  Ref<Label> dayTx_;
  Ref<SceneObject> itemListRoot_;
  // The first is copied for each prize.
  std::vector<Ref<ItemTemplate>> items_;
};

}  // namespace tidemates
