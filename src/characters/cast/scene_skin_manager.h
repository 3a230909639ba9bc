// What a story has changed about how the cast and the player look.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "characters/wardrobe/wardrobe_keys.h"

namespace tidemates {

struct TryPremiumOutfit {
  ClosetSection section = ClosetSection::swimwear;
  std::string value;
};

// Incomplete: keeps no looks and no outfit preview.
namespace SceneSkinManager {

using Looks = std::map<std::string, std::string>;

inline void Reset() {}
inline Looks GetCopy() { return {}; }
inline void LoadFrom(const Looks&) {}
inline AvatarDress GetSkinAsAvatarDress(const std::string& /*name*/, AvatarDress default_dress) {
  return default_dress;
}
inline std::optional<Looks> GetOverlays(const std::string& /*name*/) { return std::nullopt; }
inline std::optional<TryPremiumOutfit> GetTryPremiumOutfit() { return std::nullopt; }

}  // namespace SceneSkinManager

}  // namespace tidemates
