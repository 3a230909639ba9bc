// Which items a section lists, and in what order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/wardrobe/avatar_config.h"
#include "characters/wardrobe/wardrobe_keys.h"

namespace tidemates {

// An item as a list offers it.
struct ClosetOffer {
  std::string id;
  int price = 0;  // gems still to pay
};

// By its name or its decimal value.
std::optional<ClosetSection> ParseClosetSection(std::string_view text, Case letter_case = Case::Exact);

// The names of the book's skin tones.
ClosetOptions SkinOptions(const AvatarConfig& config);

// The numeric ids first, ascending and each once; then the others as they came.
ClosetOptions SortedOptions(const ClosetOptions& ids);

// Of `entries` ("id/first episode"): those among `options` whose episode has come, and those that are owned.
ClosetOptions OptionsOfEpisode(const ClosetOptions& options, const std::vector<std::string>& entries, int episode,
                               const std::function<bool(const std::string&)>& is_owned);
// The same for the current book and episode. None for a section that episodes do not lock.
std::optional<ClosetOptions> EpisodeLockedOptions(const AvatarConfig& config, ClosetSection section,
                                                  const ClosetOptions& options);

// Brings the `leading` ids to the front, in their order.
void MoveToFront(std::vector<ClosetOffer>& offers, const ClosetOptions& leading);

}  // namespace tidemates
