// One message's row: its text, its rewards and the button that collects them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "online/inbox/inbox.h"

namespace tidemates {

class Label;
class QuestRewardItem;

class InboxItemPanel : public Component {
 public:
  static void Describe(Schema<InboxItemPanel>& schema);

  // Replaces `rows` by one for each message. They are siblings of `row_template` and grow in one after another.
  static void Rebuild(std::vector<Ref<SceneObject>>& rows, const Ref<InboxItemPanel>& row_template,
                      const std::vector<Inbox::InboxItem>& items, const std::string& tab_key);

  // Once, on a fresh copy of the template.
  void Setup(const Inbox::InboxItem& item_data, Seconds spawn_delay, Seconds spawn_time, const std::string& tab_key);
  void ShowClaimedMark();
  // Asks the backend for the message's rewards and, once they are granted, shows them. A claim that another device
  // made first shows the message as collected.
  void OnClickClaim();
  // Tells the screen that the message is settled.
  static void OnFinish(const std::string& uid);

 private:
  Ref<Label> infoTx_;
  Ref<QuestRewardItem> rewardTemplate_;
  Ref<SceneObject> bttCollect_;
  Ref<SceneObject> claimed_;
  std::string tabKey_;
  Inbox::InboxItem itemData_;
};

}  // namespace tidemates
