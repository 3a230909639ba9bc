/*
 * Puts a test's script in the place of an episode and plays it. Open ends in Enter, so both return
 * with the story settled.
 */
#include "support/story_fixture.h"

#include "engine/ui/label.h"
#include "story/player/narrative_dialog_group.h"
#include "support/trial_story.h"

namespace tidemates {

StoryTest::StoryTest() { test::UseBook(kBook); }

void StoryTest::Open(const std::string& script, int episode) {
  test::ReplaceEpisode(episode, "@scene DAYWEAR hall_day\n" + script);
  Enter(episode);
}

void StoryTest::Enter(int episode) {
  test::OpenEpisode(episode);
  reader.Settle();
}

std::string StoryTest::ShownLine() {
  // The group's text is read only when a written line waits.
  return reader.Settle() == StoryReader::Prompt::Line ? Player().currentGroup->text->Text() : "(no line)";
}

}  // namespace tidemates
