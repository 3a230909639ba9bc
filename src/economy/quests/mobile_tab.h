// One tab of the home's phone.
#pragma once

#include "economy/quests/quest_item_panel.h"
#include "engine/ui/button.h"

namespace tidemates {

// Incomplete: its page stays empty.
class MobileTab : public Component {
 public:
  static void Describe(Schema<MobileTab>& schema);

  virtual void Unselect();
  virtual void Select();
  Ref<QuestItemPanel> FindItem(QuestCategory) const { return nullptr; }
  Routine CR_CleanAndShowTimer() { co_return; }

  std::string key;
  Ref<SceneObject> selected;
  Ref<SceneObject> mainPage;
  Ref<Button> btt;
};

}  // namespace tidemates
