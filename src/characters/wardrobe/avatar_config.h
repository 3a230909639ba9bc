// The set-up of the player's avatar in one book: the closet's options, and what a new player wears.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/schema.h"

namespace tidemates {

struct AvatarConfig;
enum class ClosetSection;

// Item ids, in the order shown.
using ClosetOptions = std::vector<std::string>;

// The options of one skin tone.
struct SkinConfig {
  static void Describe(Schema<SkinConfig>& schema);

  // Null when the book has no list for the section.
  const ClosetOptions* Get(ClosetSection section) const;
  // With the items that the episode being played, or else the book's next one, adds.
  std::optional<ClosetOptions> GetWithExtras(ClosetSection section, std::string_view book_key) const;
  std::optional<ClosetOptions> GetForEpisode(ClosetSection section, int episode) const;

  std::string skin;
  std::string body;
  std::optional<ClosetOptions> eyes, eyebrow, hair, tint, iris, mouth, lipstick, nose;
  std::optional<ClosetOptions> piercing, glasses, tattooarm, tattootorso, tattoolegs;
  // The owner, once `AvatarConfig::GetSkin` has handed this out.
  mutable const AvatarConfig* fullConfig = nullptr;
};

struct AvatarConfig {
  static void Describe(Schema<AvatarConfig>& schema);

  // The first tone for an unknown one. Throws `DataError` when the book has none.
  const SkinConfig& GetSkin(std::string_view selected_skin) const;

  std::string version;
  std::vector<std::string> disabledSections;
  // Section name to the item worn without a saved closet.
  OrderedMap<std::string, std::string> initialSetup;
  std::vector<SkinConfig> skins;
  // By section name, for the sections that are the same for every tone.
  std::map<std::string, ClosetOptions> props;
  // By section name: "id/first episode" or "id/first episode/last episode".
  std::map<std::string, std::vector<std::string>> propsEpisodeUnlock;
  // By dress code or skin path: the parts that are not drawn with it.
  std::map<std::string, std::vector<std::string>> propsHiddenParts;
};

}  // namespace tidemates
