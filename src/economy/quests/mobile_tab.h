// A tab of the home screen's phone panel. Under the key "daily" or "quest" it fills its page with that group's quests;
// under any other it only shows the page, which a subclass fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/quests/quest.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Label;
class QuestItemPanel;

class MobileTab : public Component {
 public:
  static void Describe(Schema<MobileTab>& schema);

  virtual void Unselect();
  virtual void Select();

  // Rows are named "daily_" and their category on every tab, so only the daily tab finds any.
  Ref<QuestItemPanel> FindItem(QuestCategory category) const;

  // Selects the tab again when the time has passed, if it is still the selected one.
  Routine CR_UpdateDailyTimer(std::int64_t unlock_ts);
  // One row a frame.
  Routine CreateItemsStagered(std::vector<Quest::QuestStatusInfo> list);
  // Shrinks the rows away, then starts the countdown.
  Routine CR_CleanAndShowTimer();

  std::string key;
  // The panel binds it.
  Ref<Button> btt;

 protected:
  void OnCreated() override { SetActive(mainPageTemplate, false); }

  Ref<SceneObject> selected;
  Ref<SceneObject> mainPage;
  // Rows are made as its siblings.
  Ref<SceneObject> mainPageTemplate;
  // The countdown to the next daily set; optional.
  Ref<Label> areaTx;

 private:
  void ShowDailyQuests();
  void ShowGlobalQuests();
  void DeleteRows();
  void CreateRow(const Quest::QuestStatusInfo& status, int index);
  void StartDailyTimer(std::int64_t unlock_ts);
};

}  // namespace tidemates
