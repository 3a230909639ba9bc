// How `AvatarPlayer` draws the player with a skeleton: one skin for each part of the body.
#include <algorithm>

#include "characters/avatars/avatar_player.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/skeletal/skin_names.h"
#include "characters/skeletal/spine_texture_optimizer.h"
#include "characters/wardrobe/avatar_config.h"
#include "core/app/constants.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "engine/skeleton/skeleton_view.h"

namespace tidemates {
namespace {

using Part = SkinPartID;
using Section = ClosetSection;

// The cast member's drawing code numbers these two tracks the other way round, which is why
// PlayExpression takes the track as an argument.
constexpr int kExpressionTrack = 1;
constexpr int kSteamTrack = 2;
constexpr float kExpressionMix = 0.25f;
constexpr char kPlainSwimwear[] = "swimwear/swimwear1";
constexpr char kLastResortSkin[] = "daywear/daywear1";

// Each prop is drawn only with its own dress.
constexpr std::pair<Part, AvatarDress> kProps[] = {
    {Part::promprop, AvatarDress::PROMWEAR},     {Part::partywearprop, AvatarDress::PARTYWEAR},
    {Part::daywearprop, AvatarDress::DAYWEAR},   {Part::eveningwearprop, AvatarDress::EVENINGWEAR},
    {Part::finaleprop, AvatarDress::FINALE},     {Part::sleepprop, AvatarDress::SLEEP},
    {Part::swimwearprop, AvatarDress::SWIMWEAR},
};
// Parts whose skin name follows from one closet section alone. LoadFromConfig syncs them all, and
// SyncCloset searches this table by section.
constexpr Part kAccessories[] = {Part::bracelet, Part::anklet,    Part::earring,    Part::necklace,   Part::shoes,
                                 Part::piercing, Part::tattooarm, Part::tattoolegs, Part::tattootorso};
// What stays visible under a steamy dress: the body, face, hair, piercing and tattoos, without
// jewellery, shoes, glasses or props.
constexpr Part kBareParts[] = {Part::skin,      Part::hair,       Part::eyes,       Part::nose,
                               Part::iris,      Part::mouth,      Part::eyebrow,    Part::piercing,
                               Part::tattooarm, Part::tattoolegs, Part::tattootorso};

// The dresses and sections of which the closet has items.
bool HasItems(AvatarDress dress) {
  // Relies on the order of the enumerators: everything up to EVENINGWEAR, and the run from
  // HEARTRATE2 to EVENT5. A value added inside either range counts as having items.
  return dress <= AvatarDress::EVENINGWEAR || (dress >= AvatarDress::HEARTRATE2 && dress <= AvatarDress::EVENT5);
}

// The same idea for sections, and just as dependent on their order in the enum.
bool IsDress(Section section) {
  return (section >= Section::swimwear && section <= Section::eveningwear) ||
         (section >= Section::heartrate2 && section <= Section::event5);
}

}  // namespace

// Only the dress and the eyes have a substitute. For any other part ComposeDressed leaves out a
// skin it cannot find.
std::optional<std::string> AvatarPlayer::GetSafePartName(SkinPartID part) {
  if (part == Part::dress) return kPlainSwimwear;
  if (part == Part::eyes) return "eyes/eye 1 latin";
  return std::nullopt;
}

// Builds the key under which HiddenParts looks up the worn dress: section "daywear" and id "3"
// give "daywear.3".
std::string AvatarPlayer::GetDressCodeJSON(AvatarDress dress_type) {
  const DressItem item =
      DressItem::Parse(ToLower(EnumName(dress_type)), Worn(Core::Util::AvatarDressToClosetSection(dress_type)));
  return item.section + "." + item.id;
}

void AvatarPlayer::OnCreated() {
  FindSkeleton();
  if (!spine) Log::Warning("Not found a skeleton in Avatar: {}", key);
}

void AvatarPlayer::OnStarted() {
  if (spine) {
    UseSkeletonShader(Object());
    AttachTextureLoader();
  }
  // Skipped when an expression was already set before the start, so that one is not replaced.
  if (playingAnim == AvatarExpresion::NONE) SetExpression(AvatarExpresion::IDLE);
}

// Collects the skin names of all parts first, and only the RefreshSkin at the end builds one skin
// from them. Without a skin config nothing is touched.
PlayerSetup AvatarPlayer::LoadFromConfig(AvatarDress dress_type) {
  PlayerSetup setup = LoadBookSetup();
  if (setup.skinConfig == nullptr) return setup;
  const SkinConfig& config = *setup.skinConfig;

  SyncSkin(config);
  SyncHair();
  SyncMouth(config);
  SyncNose(config);
  SyncEyes(config);
  // A dress without closet items has no worn id to ask for, so it gets an empty one.
  SetDress(dress_type, HasItems(dress_type) ? Worn(Core::Util::AvatarDressToClosetSection(dress_type)) : "");
  for (const Part part : kAccessories) SyncWorn(part);
  for (const auto& [prop, dress] : kProps) SyncWorn(prop);
  // A worn value of "_" means no glasses; the entry is emptied so that an earlier pair does not
  // stay on.
  if (Worn(Section::glasses) != "_") {
    SyncGlasses(config);
  } else {
    skinPartsNames.Set(Part::glasses, {});
  }
  RefreshSkin(true);
  return setup;
}

// Only records the name. Nothing changes on screen until RefreshSkin composes the skin again.
void AvatarPlayer::SyncSingle(SkinPartID part, std::string_view value) {
  skinPartsNames.Set(part, PartSkinName(part, value));
}

void AvatarPlayer::SyncWorn(SkinPartID part) { SyncSingle(part, Worn(SectionOf(part))); }

void AvatarPlayer::SyncSkin(const SkinConfig& config) { SyncSingle(Part::skin, config.skin); }

// Hair and eyebrows share the tint, so both names are rebuilt: hair 3, eyebrow 1 and tint 2 give
// "hair 3 2" and "eyebrow 1 2".
void AvatarPlayer::SyncHair() {
  const std::string tint = Worn(Section::tint);
  SyncSingle(Part::hair, fmt::format("hair {} {}", Worn(Section::hair), tint));
  SyncSingle(Part::eyebrow, fmt::format("eyebrow {} {}", Worn(Section::eyebrow), tint));
}

void AvatarPlayer::SyncMouth(const SkinConfig& config) {
  // The skin comes before the number here, while the nose and eyes put it last: skin "latin",
  // mouth 2 and lipstick 5 give "mouth latin 2_5".
  SyncSingle(Part::mouth, fmt::format("mouth {} {}_{}", config.skin, Worn(Section::mouth), Worn(Section::lipstick)));
}

void AvatarPlayer::SyncNose(const SkinConfig& config) {
  SyncSingle(Part::nose, fmt::format("nose {} {}", Worn(Section::nose), config.skin));
}

void AvatarPlayer::SyncEyes(const SkinConfig& config) {
  SyncSingle(Part::eyes, fmt::format("eye {} {}", Worn(Section::eyes), config.skin));
  SyncSingle(Part::iris, "iris " + Worn(Section::iris));
}

void AvatarPlayer::SyncPiercing(const SkinConfig&) { SyncWorn(Part::piercing); }
void AvatarPlayer::SyncGlasses(const SkinConfig&) { SyncWorn(Part::glasses); }
void AvatarPlayer::SyncTattooArm(const SkinConfig&) { SyncWorn(Part::tattooarm); }
void AvatarPlayer::SyncTattooLegs(const SkinConfig&) { SyncWorn(Part::tattoolegs); }
void AvatarPlayer::SyncTattooTorso(const SkinConfig&) { SyncWorn(Part::tattootorso); }

void AvatarPlayer::SetDress(AvatarDress dress_type, std::string_view id) {
  playingDress = dress_type;
  skinPartsNames.Set(Part::dress, DressSkinName(ToLower(EnumName(dress_type)), id));
}

void AvatarPlayer::SetDress(ClosetSection section, std::string_view id) {
  playingDress = Core::Util::DressTypeBySection(section);
  const DressItem item = DressItem::Parse(EnumName(section), id);
  // True when Parse returned another id than it was given. The name is then built from the parsed
  // section and id: "daywear" and "3" give "daywear/daywear3".
  const bool dotted = item.id != id;
  skinPartsNames.Set(Part::dress,
                     dotted ? fmt::format("{0}/{0}{1}", item.section, item.id) : DressSkinName(item.section, id));
}

// Updates just the names that depend on the changed section; the caller still needs RefreshSkin to
// show them. A section that no branch handles is logged and changes nothing.
void AvatarPlayer::SyncCloset(const SkinConfig& config, ClosetSection section) {
  const auto accessory = std::ranges::find(kAccessories, section, SectionOf);
  if (section == Section::hair || section == Section::eyebrow || section == Section::tint) {
    SyncHair();
  } else if (section == Section::eyes || section == Section::iris) {
    SyncEyes(config);
  } else if (section == Section::mouth || section == Section::lipstick) {
    SyncMouth(config);
  } else if (accessory != std::end(kAccessories)) {
    SyncWorn(*accessory);
  } else if (IsDress(section)) {
    SyncDressWithProps(section);
  } else if (section == Section::swimwearprop) {
    // PartsWornWith drops a prop whose dress is not the one being drawn, so the matching dress is
    // put on along with the prop. The sleep branch does the same.
    SetDress(AvatarDress::SWIMWEAR, Worn(Section::swimwear));
    SyncWorn(Part::swimwearprop);
  } else if (section == Section::sleepprop) {
    SetDress(AvatarDress::SLEEP, Worn(Section::sleep));
    SyncWorn(Part::sleepprop);
  } else {
    Log::Error("AvatarPlayer. Missing section sync: {}", EnumName(section));
  }
}

void AvatarPlayer::SyncDressWithProps(ClosetSection section) {
  // Must come first: it sets playingDress, which the next loop compares to decide which prop keeps
  // its worn item. The other props are synced with an empty value.
  SetDress(section, Worn(section));
  for (const auto& [prop, dress] : kProps) SyncSingle(prop, dress == playingDress ? Worn(SectionOf(prop)) : "");
  for (const Part part : {Part::bracelet, Part::anklet, Part::earring, Part::necklace}) SyncWorn(part);
}

void AvatarPlayer::RefreshSkin(bool reset_animation) {
  FindSkeleton();
  if (!HasSkeleton()) return;
  // The scene may ask for another dress than playingDress. It is used for this drawing only and is
  // not stored.
  const AvatarDress dress = SceneSkinManager::GetSkinAsAvatarDress(key, playingDress);
  Wear(IsSteamy(dress) ? ComposeUndressed(dress) : ComposeDressed(dress));

  AnimationState& state = *spine->State();
  if (reset_animation) {
    state.SetAnimation(kBodyTrack, "idle", true);
    state.SetEmptyAnimation(kExpressionTrack, 0);
    // The expression track has just been emptied. If playingAnim still said IDLE, SetExpression
    // below would take the idle face as already playing and leave the track empty.
    playingAnim = AvatarExpresion::NONE;
  }
  if (IsSteamy(dress)) state.SetAnimation(kSteamTrack, "steam", true);
  SetExpression(AvatarExpresion::IDLE);
}

SkeletonSkin AvatarPlayer::ComposeUndressed(AvatarDress dress) const {
  SkeletonSkin skin("fullSkin");
  for (const Part part : kBareParts) AddSkin(skin, skinPartsNames.Get(part).value_or(""));
  // Looks for a skin named after the dress in lower case and falls back to the plain swimwear.
  if (!AddSkin(skin, ToLower(EnumName(dress)))) {
    Log::Warning("NOT FOUND SKIN: {}", EnumName(dress));
    AddSkin(skin, kPlainSwimwear);
  }
  return skin;
}

// Works on a copy, so a previewed outfit replaces the dress for this drawing and the recorded
// names stay as they are. Props of other dresses and empty names are dropped, and a leading slash
// is removed: "/hair 3 2" becomes "hair 3 2".
std::map<SkinPartID, std::string> AvatarPlayer::PartsWornWith(AvatarDress dress) const {
  std::map<Part, std::string> parts = skinPartsNames.item;
  if (auto preview = SceneSkinManager::GetTryPremiumOutfitSkinPath()) parts[Part::dress] = std::move(*preview);
  for (const auto& [prop, its_dress] : kProps) {
    if (its_dress != dress) parts.erase(prop);
  }
  std::erase_if(parts, [](const auto& part) { return part.second.empty(); });
  for (auto& [part, name] : parts) name = std::string(WithoutPrefix(name, "/"));
  return parts;
}

// Gathers the parts to leave out, first by the code of the worn dress and then by the lower-case
// skin name of each part. Empty without configs. A part may be listed twice, which does no harm
// because the list is only searched.
std::vector<std::string> AvatarPlayer::HiddenParts(AvatarDress dress,
                                                   const std::map<SkinPartID, std::string>& parts) const {
  std::vector<std::string> hidden;
  if (!refAvatarConfigs) return hidden;
  const auto add = [&](const std::string& code) {
    const auto found = refAvatarConfigs->propsHiddenParts.find(code);
    if (found == refAvatarConfigs->propsHiddenParts.end()) return false;
    hidden.insert(hidden.end(), found->second.begin(), found->second.end());
    return true;
  };
  if (const std::string code = GetDressCodeJSON(dress); add(code) && Constants::VERBOSE()) {
    Log::Info("- Found Hidden Parts for Dress <color=yellow>{}</color>", code);
  }
  for (const auto& [part, name] : parts) {
    // The call to add has to stand on the left of the &&: the other way round, parts would be
    // hidden only in verbose mode.
    if (add(ToLower(name)) && Constants::VERBOSE()) {
      Log::Info("- Found Hidden Parts for <color=yellow>{}</color>>", name);
    }
  }
  return hidden;
}

SkeletonSkin AvatarPlayer::ComposeDressed(AvatarDress dress) const {
  Log::Info("--- PLAYER SKIN SETUP DRESS: <color=orange>{}</color> ---", EnumName(playingDress));
  const std::map<Part, std::string> parts = PartsWornWith(dress);
  const std::vector<std::string> hidden = HiddenParts(dress, parts);

  SkeletonSkin skin("fullSkin");
  // The map is sorted by SkinPartID, so skins are added in that order and not in the order they
  // were synced.
  for (const auto& [part, name] : parts) {
    if (std::ranges::find(hidden, EnumName(part)) != hidden.end()) {
      Log::Debug("  - {}", name);
      continue;
    }
    if (AddSkin(skin, name)) continue;
    Log::Warning("! Not found Skin for #{}: <b>{}</b>", EnumName(part), name);
    const std::optional<std::string> safe = GetSafePartName(part);
    // A missing dress tries "swimwear/swimwear1" and then "daywear/daywear1"; the second warning
    // appears only when both are missing as well.
    if (safe && !AddSkin(skin, *safe) && !AddSkin(skin, kLastResortSkin)) {
      Log::Warning("!! NOT FOUND SKIN FOR PART-ID#{}", *safe);
    }
  }
  return skin;
}

bool AvatarPlayer::SetExpression(AvatarExpresion state) {
  // Runs before the checks, so the return to idle is armed even when the expression is already
  // playing or cannot be shown.
  ArmReturnToIdle(state);
  if (!HasSkeleton()) return false;
  if (state == playingAnim) return true;
  TrackEntry* entry = PlayExpression(kExpressionTrack, state);
  // PlayExpression changes playingAnim only on success, so a missing animation leaves the old
  // value and can be asked for again.
  if (entry == nullptr) {
    Log::Warning("! Not found animation:{}\nCharacter: {}", EnumName(state), key);
    return false;
  }
  entry->mixBlend = MixBlend::First;
  entry->mixDuration = kExpressionMix;
  return true;
}

}  // namespace tidemates
