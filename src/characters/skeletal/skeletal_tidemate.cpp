// How `AvatarTidemate` draws a cast member with a skeleton.
#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/skeletal/spine_texture_optimizer.h"
#include "engine/base/strings.h"
#include "engine/skeleton/skeleton_view.h"

namespace tidemates {
namespace {

constexpr int kSteamTrack = 1;
constexpr int kExpressionTrack = 2;

// Builds names such as "Expresiones/happy_EX" for HAPPY.
std::string ExpressionAnimation(AvatarExpresion state) {
  return fmt::format("Expresiones/{}_EX", ToLower(EnumName(state)));
}

// From the best fit to the last resort.
std::vector<std::string> DressSkins(AvatarDress dress) {
  // ComposeCastSkin stops at the first skin that exists. DAYWEAR tries daywear, partywear, then
  // swimwear; SLEEP tries sleep, swimwear, then partywear. The second partywear in the first case
  // is simply never decisive.
  std::vector<std::string> names{ToLower(EnumName(dress))};
  if (dress == AvatarDress::DAYWEAR || dress == AvatarDress::FINALE) names.emplace_back("partywear");
  names.insert(names.end(), {"swimwear", "partywear"});
  return names;
}

}  // namespace

std::string AvatarTidemate::GetTexturesPath(std::string_view book_key, std::string_view key_code) {
  return fmt::format("{}Spine/{}/SP", AvatarsFolder(book_key), key_code);
}

void AvatarTidemate::OnCreated() {
  SetActive(steamRoot, false);
  FindSkeleton();
}

void AvatarTidemate::OnStarted() {
  StartSkeleton();
  if (IsInCutscene) RefreshSkin(true);
}

// An avatar may be dressed under an inactive parent, before it or its skeleton has been created.
void AvatarTidemate::FindSkeleton() {
  if (!spine) spine = GetComponentInChildren<SkeletonAnimation>();
  if (spine) spine->InitializeView();
}

bool AvatarTidemate::HasSkeleton() const { return spine && spine->GetSkeleton() != nullptr; }

// Can run more than once, from OnStarted and from RefreshSkin. AttachTextureLoader adds no second
// loader, and an expression already chosen is kept.
void AvatarTidemate::StartSkeleton() {
  if (spine) {
    spine->InitializeView();
    if (multipleTextureSet) AttachTextureLoader();
  }
  if (playingAnim == AvatarExpresion::NONE) SetExpression(AvatarExpresion::IDLE);
}

void AvatarTidemate::AttachTextureLoader() {
  if (GetComponent<SpineTextureOptimizer>()) return;
  std::string path = GetTexturesPath(bookKey, key);
  if (!textureExtraPath.empty()) path += "/" + textureExtraPath;
  Object()->AddComponent<SpineTextureOptimizer>()->Init(spine, std::move(path));
}

// Does nothing without a spine component. If there is one but its skeleton cannot be created even
// after StartSkeleton, the whole object is destroyed, so callers must check HasSkeleton before
// they go on.
void AvatarTidemate::RefreshSkin(bool reset_animation) {
  FindSkeleton();
  if (!spine) return;
  if (!HasSkeleton()) {
    Log::Warning("Tidemate Skeleton not yet loaded. Try instace...");
    StartSkeleton();
  }
  if (!HasSkeleton()) {
    Log::Warning("Unable to find Skeleton. Destroy Tidemate Instance...");
    Destroy(Object());
    return;
  }
  Wear(ComposeCastSkin());
  if (reset_animation) spine->State()->SetAnimation(kBodyTrack, "idle", true);
  if (IsSteamy(playingDress)) spine->State()->SetAnimation(kSteamTrack, "steam", true);
  // SetExpression sees the state as already playing, so the expression track runs on and only the
  // return to idle is armed again.
  SetExpression(playingAnim);
}

SkeletonSkin AvatarTidemate::ComposeCastSkin() const {
  SkeletonSkin skin("fullSkin");
  // PAINT gets no base skin. For other dresses "body" is tried when "normal" is missing, and if
  // neither exists the dress is still added.
  if (playingDress != AvatarDress::PAINT && !AddSkin(skin, "normal") && !AddSkin(skin, "body")) {
    Log::Warning("NOT FOUND 'NORMAL or BODY' AVATAR [ {} ] SKIN: {}", key, Object()->Name());
  }
  for (const std::string& name : DressSkins(playingDress)) {
    if (AddSkin(skin, name)) break;
  }
  return skin;
}

// Needs an existing skeleton. An unknown name leaves full_skin unchanged and returns false, which
// callers use to try the next name.
bool AvatarTidemate::AddSkin(SkeletonSkin& full_skin, std::string_view name) const {
  const SkeletonSkin* skin = spine->GetSkeleton()->Data().FindSkin(name);
  if (skin != nullptr) full_skin.AddSkin(*skin);
  return skin != nullptr;
}

void AvatarTidemate::Wear(SkeletonSkin full_skin) {
  Skeleton& skeleton = *spine->GetSkeleton();
  // The overlays must be merged before the skin is moved into the skeleton. Resetting the slots
  // then brings in the new skin's attachments, and advancing by 0 applies the current animations
  // without moving time.
  SceneSkinManager::ApplyOverlaysToSkin(key, full_skin, skeleton.Data());
  skeleton.SetSkin(std::move(full_skin));
  skeleton.SetSlotsToSetupPose();
  spine->Advance(0);
}

bool AvatarTidemate::SetExpression(AvatarExpresion state) {
  ArmReturnToIdle(state);
  if (!HasSkeleton()) return false;
  if (state == playingAnim || PlayExpression(kExpressionTrack, state) != nullptr) return true;
  Log::Warning("! Not found animation:{} Character: {}", ExpressionAnimation(state), key);
  return false;
}

TrackEntry* AvatarTidemate::PlayExpression(int track, AvatarExpresion state) {
  // The one expression whose animation does not follow the usual naming pattern.
  const std::string name = state == AvatarExpresion::CTS_FLIRTY ? "Expresiones/CTS_flirty" : ExpressionAnimation(state);
  TrackEntry* entry = spine->State()->SetAnimation(track, name, true);
  if (entry == nullptr) return nullptr;
  entry->timeScale = expressionsSpeed;
  playingAnim = state;
  return entry;
}

bool AvatarTidemate::PlayAnim(std::string_view name, float speed, bool loop) {
  if (!spine) return true;
  if (AnimationState* state = spine->State()) {
    // Expression and steam are emptied even if the body animation then turns out to be missing.
    state->SetEmptyAnimation(kExpressionTrack, 0);
    state->SetEmptyAnimation(kSteamTrack, 0);
    if (TrackEntry* entry = state->SetAnimation(kBodyTrack, name, loop)) {
      entry->timeScale = speed;
      return true;
    }
  }
  Log::Warning("CAN'T PLAY ANIM:{}", name);
  return false;
}

bool AvatarTidemate::PlayAnimNoMix(std::string_view name, float speed, bool loop) {
  // With the tracks cleared there is no earlier animation left to blend from.
  if (HasSkeleton()) spine->State()->ClearTracks();
  return PlayAnim(name, speed, loop);
}

void AvatarTidemate::PrepareSnapshot(AvatarDress dress, std::string_view expression, std::string_view overlay) {
  SceneSkinManager::Reset();
  // Set after Reset, which would otherwise clear it, and before the dressing, where Wear merges
  // the overlays into the skin.
  SceneSkinManager::SetOverlay(key, "overlay", overlay);
  PrepareSnapshot(dress, expression);
}

void AvatarTidemate::PrepareSnapshot(AvatarDress dress, std::string_view expression) {
  const auto named = ParseEnum<AvatarExpresion>(expression);
  if (!named) Log::Warning("Unknown Avatar Expression: <b>{}</b>", expression);
  const AvatarExpresion state = named.value_or(AvatarExpresion::IDLE);

  playingDress = dress;
  RefreshSkin(true);
  // Checked again because RefreshSkin may have found no skeleton. The expression is then set in
  // the ordinary way.
  if (!HasSkeleton()) {
    SetExpression(state);
    return;
  }
  spine->GetSkeleton()->SetTime(3);
  spine->ClearTrack(kBodyTrack);
  PlayAnim("snapshot", 1, false);
  // Has to follow PlayAnim, which empties this track. A time scale of 0 holds the expression at
  // its first moment while the final Advance moves the body's snapshot animation on by 1.
  if (TrackEntry* entry = spine->State()->SetAnimation(kExpressionTrack, ExpressionAnimation(state), false)) {
    entry->timeScale = 0;
  }
  spine->GetSkeleton()->SetSlotsToSetupPose();
  spine->Advance(1);
}

}  // namespace tidemates
