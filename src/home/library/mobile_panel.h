// The phone on the home's inbox page, with its tabs of daily quests, quests and messages. It reopens on the tab that
// was last chosen in this run.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

struct CoreEvent;
class LayoutElement;
class MobileTab;
enum class QuestCategory;
enum class QuestGroup;

class MobilePanel : public Component {
 public:
  static void Describe(Schema<MobilePanel>& schema);

  // In any case; false when no tab has that key.
  bool DoSelection(const std::string& key);
  void OnTabClick(const std::string& key) { SelectOnly(key); }
  // For a tab whose rewards have all been taken.
  void CleanTab(const std::string& key);
  // Takes the screen event "questProgress_daily".
  bool UpdateItem(const CoreEvent& event);
  void UpdateTabItem(QuestGroup group, QuestCategory category);

 private:
  void OnEnabled() override;
  bool SelectOnly(const std::string& key);

  static inline std::string static_lastTab;

  std::vector<Ref<MobileTab>> tabs_;
  Ease easeMode_ = Ease::OutQuad;
  std::vector<Ref<LayoutElement>> headers_;
};

}  // namespace tidemates
