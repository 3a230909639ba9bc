/*
 * Holds two pieces of state for the whole program: a table of looks by character, and the outfit
 * being tried on. The setters bring names to upper case before they write, and the getters hand
 * out copies, so a caller cannot change the table through a result. `ApplyOverlaysToSkin` merges
 * the stored overlays into a skin that is being put together. `GetCopy` and `LoadFrom` carry the
 * table out and in as a whole; the try-on is not part of it.
 */
#include "characters/cast/scene_skin_manager.h"

#include "characters/skeletal/skin_names.h"
#include "core/app/constants.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/skeleton/skeleton_data.h"

namespace tidemates {
namespace {

// Empty until a call needs the table. `FindLook` takes that as no look at all, while `Looks`
// creates the table.
std::optional<SceneLooks> overrideSkins;
std::optional<TryPremiumOutfit> tryingPremiumOutfit;

SceneLooks& Looks() {
  if (!overrideSkins) SceneSkinManager::Reset();
  return *overrideSkins;
}

// The pointer leads into the table, so it must be used before the table is next replaced or reset.
const CustomActorStatus* FindLook(std::string_view name) {
  if (!overrideSkins) return nullptr;
  const auto found = overrideSkins->find(ToUpper(name));
  return found != overrideSkins->end() ? &found->second : nullptr;
}

}  // namespace

void CustomActorStatus::Describe(Schema<CustomActorStatus>& schema) {
  schema.Field("skin", &CustomActorStatus::skin);
  schema.Field("variant", &CustomActorStatus::variant);
  schema.Field("overlays", &CustomActorStatus::overlays);
}

TryPremiumOutfit::TryPremiumOutfit(ClosetSection item_section, std::string_view item_id)
    : section(item_section),
      value(item_id),
      skinPath(DressSkinName(EnumName(item_section), item_id)),
      dataPath(Game::ClosetItem_GetDotKey(item_section, item_id)) {}

void SceneSkinManager::Reset() {
  ResetTryPremiumOutfit();
  overrideSkins.emplace();
  if (Constants::VERBOSE()) Log::Info("Reset SceneSkinManager");
}

std::optional<std::string> SceneSkinManager::GetSkin(std::string_view name) {
  Looks();
  const CustomActorStatus* look = FindLook(name);
  return look != nullptr ? look->skin : std::nullopt;
}

void SceneSkinManager::SetSkin(std::string_view name, std::optional<std::string_view> new_skin) {
  SceneLooks& looks = Looks();
  if (name.empty()) return;
  // Clearing the skin keeps the entry, with its variant and overlays. `SetSkin("Coral",
  // "DAYWEAR")` stores "daywear" under "CORAL".
  looks[ToUpper(name)].skin = new_skin ? std::optional(ToLower(*new_skin)) : std::nullopt;
  if (Constants::VERBOSE()) Log::Info("SET SKIN {} = {}", ToUpper(name), new_skin.value_or(""));
}

AvatarDress SceneSkinManager::GetSkinAsAvatarDress(std::string_view name, AvatarDress default_dress) {
  const std::optional<std::string> skin = GetSkin(name);
  // The default stands in only for a missing skin; a stored one goes through the conversion,
  // whatever it says.
  return skin ? Core::Util::StringToAvatarDress(*skin) : default_dress;
}

std::optional<std::string> SceneSkinManager::GetVariant(std::string_view name) {
  const CustomActorStatus* look = FindLook(name);
  if (look == nullptr || !look->variant) return std::nullopt;
  // Variants are stored in upper case and handed out in lower case: "Wet" is kept as "WET" and
  // read back as "wet".
  return ToLower(*look->variant);
}

void SceneSkinManager::SetVariant(std::string_view name, std::string_view new_variant) {
  SceneLooks& looks = Looks();
  if (name.empty()) return;
  const std::string variant = ToUpper(new_variant);
  // Compared after the change to upper case, so "none" and "None" clear the variant too.
  looks[ToUpper(name)].variant = variant == "NONE" ? std::nullopt : std::optional(variant);
  Log::Info("OVERRIDE VARIANT {} = {}", ToUpper(name), variant);
}

void SceneSkinManager::SetOverlay(std::string_view name, std::string_view overlay_key, std::string_view overlay_value) {
  if (name.empty() || overlay_key.empty() || overlay_value.empty()) return;
  if (!overrideSkins) overrideSkins.emplace();
  std::optional<SceneOverlays>& overlays = (*overrideSkins)[ToUpper(name)].overlays;
  if (!overlays) overlays.emplace();

  const std::string value = ToUpper(overlay_value);
  if (value == "NONE" || value == "OVERLAY/NONE") {
    // Leaves an empty collection rather than none, and `GetOverlays` returns it as such.
    overlays->clear();
  } else {
    // With the value as its own key, adding "overlay/wet" and then "OVERLAY/WET" leaves one entry,
    // while "OVERLAY/MUD" makes a second.
    overlays->insert_or_assign(value, value);
  }
}

std::optional<SceneOverlays> SceneSkinManager::GetOverlays(std::string_view name) {
  const CustomActorStatus* look = FindLook(name);
  return look != nullptr ? look->overlays : std::nullopt;
}

void SceneSkinManager::ApplyOverlaysToSkin(std::string_view name, SkeletonSkin& full_skin,
                                           const SkeletonData& skeleton_data) {
  const auto add = [&](std::string_view skin_name) {
    // Case has to be ignored because `SetOverlay` stores the names in upper case, whatever case
    // the skeleton uses.
    const SkeletonSkin* skin = skeleton_data.FindSkin(skin_name, Case::Ignore);
    if (skin == nullptr) return false;
    full_skin.AddSkin(*skin);
    Log::Info("+ <b>{} Overlay</b> {}", name, skin_name);
    return true;
  };
  try {
    for (const auto& [key, value] : GetOverlays(name).value_or(SceneOverlays())) {
      // `SetOverlay` stores neither empty nor lower-case values, so these can only come from looks
      // put in by `LoadFrom`.
      if (value.empty() || value == "none" || value == "null") continue;
      // The full name is tried first, then its last part: "OVERLAY/WET" falls back to "WET". The
      // warning comes only when both are missing.
      if (!add(value) && !add(Split(value, '/').back())) Log::Warning("?Not found: <b>{} Overlay</b> {}", name, value);
    }
  } catch (const std::exception&) {
    // The exception ends the loop, so later overlays are left out, but the redraw that asked for
    // them is not broken off.
    Log::Warning("Error Adding Overlays To Skin...");
  }
}

SceneLooks SceneSkinManager::GetCopy() { return overrideSkins.value_or(SceneLooks()); }

bool SceneSkinManager::LoadFrom(std::optional<SceneLooks> looks) {
  if (!looks) return false;
  // Replaces the whole table: characters missing from `looks` lose the look they had.
  overrideSkins = std::move(looks);
  return true;
}

void SceneSkinManager::SetTryPremiumOutfit(AvatarDress dress, std::string_view item_id) {
  // Assigning replaces an outfit already being tried on, so there is no need to reset first.
  tryingPremiumOutfit = TryPremiumOutfit(Core::Util::AvatarDressToClosetSection(dress), item_id);
  Log::Info("SceneSkinManager: Set TryPremiumOutfit Preview -> <color=yellow>{}</color>",
            tryingPremiumOutfit->skinPath);
}

void SceneSkinManager::ResetTryPremiumOutfit() {
  // Returning early keeps the log free of an end to a preview that never began.
  if (!tryingPremiumOutfit) return;
  tryingPremiumOutfit.reset();
  Log::Info("SceneSkinManager: Finish TryPremiumOutfit Preview");
}

std::optional<TryPremiumOutfit> SceneSkinManager::GetTryPremiumOutfit() { return tryingPremiumOutfit; }

std::optional<std::string> SceneSkinManager::GetTryPremiumOutfitSkinPath() {
  return tryingPremiumOutfit ? std::optional(tryingPremiumOutfit->skinPath) : std::nullopt;
}

std::optional<std::string> SceneSkinManager::GetTryPremiumOutfitDataPath() {
  return tryingPremiumOutfit ? std::optional(tryingPremiumOutfit->dataPath) : std::nullopt;
}

}  // namespace tidemates
