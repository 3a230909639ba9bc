/*
 * Turns one story line into a header and a text, and picks a gendered variant of a text. ParseTalk
 * cuts the line at its colons and hands the part before the first to ParseTidemateTalkHeader.
 */
#include "story/player/talk.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {

TalkHeader ParseTidemateTalkHeader(std::string_view header) {
  const std::vector<std::string> words = Split(ToLower(header), '_');
  if (words.empty()) return {};
  TalkHeader parsed{.key = words.front()};
  if (words.size() == 2 || words.size() == 3) parsed.expression = words.back();

  const auto modifiers = std::span(words).subspan(1);
  const auto flag = std::ranges::find_if(modifiers, [](auto& word) { return word == "thinking" || word == "noname"; });
  // The first flag wins: "me_thinking_noname" sets thinking and leaves noname false.
  if (flag != modifiers.end()) (*flag == "thinking" ? parsed.thinking : parsed.noname) = true;

  const std::string rest = Join(modifiers, "_");
  if (Contains(rest, "outscreen")) parsed.outscreen = Contains(rest, "center") ? 1 : Contains(rest, "left") ? 2 : 0;
  return parsed;
}

Talk ParseTalk(std::string_view line) {
  std::vector<std::string> pieces = Split(Trim(line), ':');
  if (pieces.size() < 2) return {std::nullopt, Trim(line)};

  TalkHeader header = ParseTidemateTalkHeader(pieces[0]);
  // "At noon: go" is prose, not a speaker, so its first piece goes back into the text, which
  // becomes "At noon: go" again.
  if (Contains(header.key, " ")) {
    Log::Warning("NARRATIVE WARNING! Tidemate Key with spaces it's not valid! Default to NARRATOR");
    header.key = "narrator";
    pieces[1] = pieces[0] + ":" + pieces[1];
  }
  for (std::string& piece : pieces) piece = Trim(piece);
  return {header, Join(std::span(pieces).subspan(1), ": ")};
}

std::string ChooseByGender(const std::string& text, bool male) {
  const std::vector<std::string> pieces = Split(Trim(text), "$$", EmptyParts::Drop);
  // Blank text gives no pieces and comes back unchanged.
  if (pieces.empty()) return text;
  return pieces[pieces.size() > 1 && !male ? 1 : 0];
}

}  // namespace tidemates
