// How the running story has dressed its characters, and the one premium outfit that the player is trying on. Avatars
// read it whenever they redraw, so a look outlives the avatar that showed it. Names match in any case.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/ordered_map.h"
#include "engine/base/schema.h"

namespace tidemates {

class SkeletonData;
class SkeletonSkin;

// Each upper-case overlay ("OVERLAY/WET") is both key and value.
using SceneOverlays = OrderedMap<std::string, std::string>;

// Part of the story's snapshots, so the field names are stored.
struct CustomActorStatus {
  static void Describe(Schema<CustomActorStatus>& schema);

  std::optional<std::string> skin;  // the name of an `AvatarDress`, in lower case
  std::optional<std::string> variant;
  std::optional<SceneOverlays> overlays;
};

// By upper-case name.
using SceneLooks = std::map<std::string, CustomActorStatus>;

struct TryPremiumOutfit {
  TryPremiumOutfit(ClosetSection item_section, std::string_view item_id);

  ClosetSection section;
  std::string value;     // the item's id
  std::string skinPath;  // its skin in a skeletal avatar: "daywear/daywear12"
  std::string dataPath;  // its item key: "daywear.12"
};

namespace SceneSkinManager {

// Forgets every look, and the try-on.
void Reset();

std::optional<std::string> GetSkin(std::string_view name);
// None clears it.
void SetSkin(std::string_view name, std::optional<std::string_view> new_skin);
// A skin that names no dress gives SWIMWEAR.
AvatarDress GetSkinAsAvatarDress(std::string_view name, AvatarDress default_dress);

std::optional<std::string> GetVariant(std::string_view name);
// "none" clears it.
void SetVariant(std::string_view name, std::string_view new_variant);

// Overlays add up until "none" or "overlay/none" clears them. The key only has to be there.
void SetOverlay(std::string_view name, std::string_view overlay_key, std::string_view overlay_value);
std::optional<SceneOverlays> GetOverlays(std::string_view name);
void ApplyOverlaysToSkin(std::string_view name, SkeletonSkin& full_skin, const SkeletonData& skeleton_data);

SceneLooks GetCopy();
// False, and nothing changes, for none.
bool LoadFrom(std::optional<SceneLooks> looks);

void SetTryPremiumOutfit(AvatarDress dress, std::string_view item_id);
void ResetTryPremiumOutfit();
std::optional<TryPremiumOutfit> GetTryPremiumOutfit();
std::optional<std::string> GetTryPremiumOutfitSkinPath();
std::optional<std::string> GetTryPremiumOutfitDataPath();

}  // namespace SceneSkinManager
}  // namespace tidemates
