/*
 * Builds the item lists of a section, as plain functions over id strings. For episode locks,
 * EpisodeLockedOptions looks up the section's entries in the avatar's config and hands them to
 * OptionsOfEpisode with the playing episode and an ownership test from the game state. Sorting and
 * moving to the front know nothing of episodes or ownership.
 */
#include "characters/wardrobe/closet_options.h"

#include <algorithm>
#include <set>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "engine/base/strings.h"

namespace tidemates {

std::optional<ClosetSection> ParseClosetSection(std::string_view text, Case letter_case) {
  if (const auto value = ParseInt(text)) return static_cast<ClosetSection>(*value);
  return ParseEnum<ClosetSection>(text, letter_case);
}

ClosetOptions SkinOptions(const AvatarConfig& config) {
  ClosetOptions names;
  for (const SkinConfig& tone : config.skins) names.push_back(tone.skin);
  return names;
}

ClosetOptions SortedOptions(const ClosetOptions& ids) {
  // The set both sorts and drops duplicates, while words keep theirs: {"10", "skirt", "2", "10"}
  // gives {"2", "10", "skirt"}.
  std::set<int> numbers;
  ClosetOptions words;
  for (const std::string& id : ids) {
    if (const auto number = ParseInt(id)) {
      numbers.insert(*number);
    } else {
      words.push_back(id);
    }
  }
  ClosetOptions sorted;
  for (const int number : numbers) sorted.push_back(std::to_string(number));
  sorted.insert(sorted.end(), words.begin(), words.end());
  return sorted;
}

ClosetOptions OptionsOfEpisode(const ClosetOptions& options, const std::vector<std::string>& entries, int episode,
                               const std::function<bool(const std::string&)>& is_owned) {
  ClosetOptions offered;
  for (const std::string& option : options) {
    for (const std::string& entry : entries) {
      const std::vector<std::string> parts = Split(entry, '/');
      const std::optional<int> first_episode = parts.size() > 1 ? ParseInt(parts[1]) : std::nullopt;
      if (!first_episode) continue;
      const std::string& id = parts[0];
      // Only the episode test needs a matching option. With options {"1", "2"}, entries {"2/1",
      // "1/3", "5/9"}, episode 2 and only 5 owned, the result is {"5", "2"}.
      const bool is_offered = (episode >= *first_episode && id == option) || is_owned(id);
      if (is_offered && std::ranges::count(offered, id) == 0) offered.push_back(id);
    }
  }
  return offered;
}

std::optional<ClosetOptions> EpisodeLockedOptions(const AvatarConfig& config, ClosetSection section,
                                                  const ClosetOptions& options) {
  const auto entries = config.propsEpisodeUnlock.find(EnumName(section));
  // None means that no lock applies, whereas an empty list would mean that nothing is available
  // yet.
  if (entries == config.propsEpisodeUnlock.end() || entries->second.empty()) return std::nullopt;
  if (section == ClosetSection::finale || !Config::EpisodeBasedlocking()) return std::nullopt;
  return OptionsOfEpisode(options, entries->second, App::Game()->PlayingEpisode(),
                          [section](const std::string& id) { return App::Game()->ClosetItem_Owned(section, id); });
}

void MoveToFront(std::vector<ClosetOffer>& offers, const ClosetOptions& leading) {
  // Walking backwards moves the first leading id last, so it ends up foremost: a b c d with
  // leading {d, b} becomes b a c d, then d b a c. Ids without an offer are skipped.
  for (auto id = leading.rbegin(); id != leading.rend(); ++id) {
    const auto offer = std::ranges::find(offers, *id, &ClosetOffer::id);
    if (offer != offers.end()) std::rotate(offers.begin(), offer, offer + 1);
  }
}

}  // namespace tidemates
