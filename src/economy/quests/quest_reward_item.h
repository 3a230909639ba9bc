// One reward's icon and quantity, in a quest's row or an inbox message. The template is "quests/RewardItem".
#pragma once

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;

class QuestRewardItem : public Component {
 public:
  static void Describe(Schema<QuestRewardItem>& schema);

  // Also shows the object.
  void Setup(const GameItem& item);

 private:
  Ref<Image> icon_;
  Ref<Label> quantity_;
  Ref<Image> closetIcon_;
  GameItem refData_;
};

}  // namespace tidemates
