// How far the open story has come, for code that also runs outside a story.
#pragma once

namespace tidemates {

// 0 when no story is open.
int StoryStepCount();

}  // namespace tidemates
