// What a quest's row and its toast show alike.
#pragma once

#include <string>

#include "economy/quests/quest.h"

namespace tidemates {

class Image;

// Falls back on the default icon, and without that leaves the image as it is.
void ShowQuestIcon(Image& image, const Quest::QuestStatusInfo& status);
// "1,200 / 5,000".
std::string QuestProgressText(int value, int require);

}  // namespace tidemates
