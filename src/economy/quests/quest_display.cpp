/*
 * Builds the icon and the progress text of a quest from its status, with a default icon when the
 * quest's own cannot be loaded.
 */
#include "economy/quests/quest_display.h"

#include "core/app/constants.h"
#include "core/util/util.h"
#include "engine/ui/image.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

void ShowQuestIcon(Image& image, const Quest::QuestStatusInfo& status) {
  const std::string folder = Constants::PATH_QUEST_ICONS;
  std::string path = folder + (status.icon.empty() ? status.strCategory : status.icon);
  // Episode quests have an icon for each label: "episodes" with label 3 loads "episodes3". The
  // number is added to an explicit `icon` name too.
  if (status.category == QuestCategory::episodes) path += std::to_string(status.label);

  Sprite sprite = ResourcesEx::LoadSprite(path);
  if (!sprite) {
    Log::Warning("Not found icon {}, trying to load the default quest icon", path);
    path = folder + "default";
    sprite = ResourcesEx::LoadSprite(path);
  }
  // Reached with no sprite only when the default is missing as well.
  if (!sprite) return Log::Warning("Not found icon {}", path);
  image.SetSprite(std::move(sprite));
}

std::string QuestProgressText(int value, int require) {
  return Core::Util::NumberToString(value) + " / " + Core::Util::NumberToString(require);
}

}  // namespace tidemates
