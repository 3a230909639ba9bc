// One quest's row on a tab of the phone panel: its progress, its rewards and the button that collects them.
#pragma once

#include <string>

#include "economy/quests/quest.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;
class MobilePanel;
class QuestRewardItem;
class Slider;

class QuestItemPanel : public Component {
 public:
  static void Describe(Schema<QuestItemPanel>& schema);

  // Once, on a fresh copy of the template.
  void Setup(const Quest::QuestStatusInfo& status, Seconds spawn_delay, Seconds spawn_time, const std::string& tab_key);
  void UpdateProgress(const Quest::QuestStatusInfo& status);
  void ShowClaimedMark(bool anim);

  // Opens the reward reveal, which calls `OnFinish` when it closes.
  void OnClickClaim();
  // Grants the rewards, if the quest is still claimable, and claims it.
  void OnFinish();
  void ShowInfo();

 private:
  void ShowFace();

  Ref<Image> icon_;
  Ref<Label> infoTx_;
  Ref<Label> hiddenTx_;
  Ref<QuestRewardItem> rewardTemplate_;
  Ref<Slider> progress_;
  Ref<Label> progressTx_;
  // Holds the bar; hidden for a quest that asks for nothing.
  Ref<SceneObject> progressRoot_;
  Ref<SceneObject> bttCollect_;
  Ref<SceneObject> bttInProgress_;
  Ref<SceneObject> claimed_;
  Ref<SceneObject> showPanel_;
  Ref<SceneObject> hiddenPanel_;
  // The panel above the row when left out.
  Ref<MobilePanel> mobilePanel_;

  std::string tabKey_;
  Quest::QuestStatusInfo itemData_;
};

}  // namespace tidemates
