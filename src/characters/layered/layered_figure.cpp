/*
 * Puts a scene's overlays on a layered avatar and takes them off again. The names come from the
 * scene's table by the avatar's key; each is shown on the model and offered to the hair mask, and
 * some hide the hair altogether. `Model` or `Prepare` has to find the model before overlays are
 * applied or reset, since those steps use it unchecked. The hair mask is optional, and without it
 * the overlays show unmasked.
 */
#include "characters/layered/layered_figure.h"

#include <algorithm>

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "characters/layered/character.h"
#include "characters/layered/hair_mask_controller.h"
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {

REGISTER_COMPONENT(AvatarHierarchySorter);

void AvatarHierarchySorter::RemoveFrom(const Component& avatar) {
  const auto sorter = avatar.GetComponent<AvatarHierarchySorter>();
  if (!sorter) return;
  DestroyComponent(sorter);
  Log::Info("Removing AvatarHierarchySorter component for runtime.");
}

std::vector<std::string> LayeredFigure::OverlayNames(std::string_view key) {
  std::vector<std::string> names;
  for (const auto& [unused, value] : SceneSkinManager::GetOverlays(key).value_or(SceneOverlays())) {
    // "Hats/Crown" gives "crown"; a value without a folder is passed over.
    if (Contains(value, "/")) names.push_back(ToLower(Split(value, '/').back()));
  }
  return names;
}

Ref<Character> LayeredFigure::Model(const AvatarTidemate& avatar) {
  if (!characterSkin) characterSkin = avatar.GetComponentInChildren<Character>();
  return characterSkin;
}

bool LayeredFigure::Prepare(const AvatarTidemate& avatar) {
  if (!Model(avatar)) {
    Log::Warning("Not found 'Character' in Avatar: {}", avatar.key);
    return false;
  }
  characterSkin->DisableOverlays();
  return true;
}

void LayeredFigure::LoadHairMask(const AvatarTidemate& avatar) {
  // A controller already set is kept, so repeated calls do not add a second one.
  if (characterMaskOverlay) return;
  const std::string path = fmt::format("{}HairMask/{}_hairmask", AvatarsFolder(App::Book()), avatar.key);
  if (const Ref<SceneObject> original = ResourcesEx::LoadTemplate(path)) {
    characterMaskOverlay = Instantiate(original, avatar.Object()->Child(0))->GetComponent<HairMaskController>();
  }
}

void LayeredFigure::SetOverlay(const AvatarTidemate& avatar) {
  if (!Model(avatar)) return;
  if (const std::vector<std::string> names = OverlayNames(avatar.key); names.empty()) {
    ResetOverlays();
  } else {
    ApplyOverlays(names);
  }
}

void LayeredFigure::ApplyOverlays(const std::vector<std::string>& names) const {
  bool blocks_hair = false;
  for (const std::string& name : names) {
    characterSkin->SetOverlay(name);
    // Only the list's entries are put in lower case here, so `names` must already be, as
    // `OverlayNames` gives them. The flag gathers over all names, and one blocking overlay is
    // enough.
    blocks_hair |= std::ranges::find(hairBlockingOverlays, name, ToLower) != hairBlockingOverlays.end();
    ApplyHairMask(name);
  }
  if (blocks_hair) characterSkin->DisableHair(true);
}

void LayeredFigure::ResetOverlays() const {
  characterSkin->DisableOverlays();
  if (characterMaskOverlay) characterSkin->DisableOverlayMask(characterMaskOverlay->Object());
  // Takes back the `DisableHair(true)` of an overlay that blocked the hair.
  characterSkin->DisableHair(false);
}

void LayeredFigure::ApplyHairMask(std::string_view name) const {
  if (characterMaskOverlay && characterSkin) characterMaskOverlay->ApplyHairMask(name, *characterSkin);
}

}  // namespace tidemates
