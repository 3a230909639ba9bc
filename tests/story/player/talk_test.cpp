/*
 * Checks the plain text parsing behind a spoken line: its header, its split from the text and its
 * variants by gender. Tables pair each input with the expected result, and no story is opened.
 */
#include "story/player/talk.h"

#include <gtest/gtest.h>

namespace tidemates {
namespace {

TEST(Talk, HeadersGiveSpeakerExpressionAndFlags) {
  // After the key and the expression come the thinking and noname flags, then the side off screen:
  // 0, 1 for center, 2 for left. "thinking" sets its flag directly after the name; after "noname"
  // it is just the expression.
  const struct {
    const char* header;
    TalkHeader parsed;
  } cases[] = {
      {"Amy", {"amy"}},
      {"Amy_Happy", {"amy", "happy"}},
      {"Amy_thinking", {"amy", "thinking", true}},
      {"Amy_thinking_sad", {"amy", "sad", true}},
      {"Amy_noname_thinking", {"amy", "thinking", false, true}},
      {"Amy_a_b_noname", {"amy", "", false, true}},
      {"Amy_outscreen", {"amy", "outscreen", false, false, 0}},
      {"Amy_outscreencenter", {"amy", "outscreencenter", false, false, 1}},
      {"Amy_outscreen_left", {"amy", "left", false, false, 2}},
      {"Outscreen_left", {"outscreen", "left"}},
  };
  for (const auto& [header, parsed] : cases) EXPECT_EQ(ParseTidemateTalkHeader(header), parsed) << header;
}

TEST(Talk, OnlyAWordBeforeAColonIsAHeader) {
  const char* const cases[][3] = {
      {" Hello there ", "", "Hello there"}, {"Amy:  a :b", "amy", "a: b"}, {"Tom tv: Hi", "narrator", "Tom tv: Hi"}};
  for (const auto& [line, key, text] : cases) {
    const Talk talk = ParseTalk(line);
    // A line without a colon has no header, read here as an empty key, while a colon after several
    // words gives the narrator the whole line.
    EXPECT_EQ(talk.header.value_or(TalkHeader()).key, key);
    EXPECT_EQ(talk.text, text);
  }
}

TEST(Talk, ALoneGenderVariantServesEveryone) {
  EXPECT_EQ(ChooseByGender("He$$She", true), "He");
  EXPECT_EQ(ChooseByGender("He$$She", false), "She");
  EXPECT_EQ(ChooseByGender("$$She", true), "She");
  // With both variants empty there is nothing to choose, so the text stays as it was.
  EXPECT_EQ(ChooseByGender("$$", true), "$$");
}

}  // namespace
}  // namespace tidemates
