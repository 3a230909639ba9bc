// Reading a story line: who speaks, with what face, and what they say.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

// The words before a line's colon, joined by "_": "Amy_happy", "Me_thinking_sad", "Amy_outscreen_left".
struct TalkHeader {
  std::string key;  // Lower case, as is the expression.
  std::string expression = {};
  bool thinking = false;
  bool noname = false;
  std::optional<int> outscreen = {};  // The off-screen slot that it asks for.

  bool operator==(const TalkHeader&) const = default;
};

TalkHeader ParseTidemateTalkHeader(std::string_view header);

struct Talk {
  std::optional<TalkHeader> header;  // None for a line without a colon, which is the narrator's.
  std::string text;
};

Talk ParseTalk(std::string_view line);

// "He$$She": the first text for a male player, the second for any other.
std::string ChooseByGender(const std::string& text, bool male);

}  // namespace tidemates
