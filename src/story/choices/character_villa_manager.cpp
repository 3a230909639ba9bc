/*
 * Fills a map pin with one to four portraits and plays its entry. The number of sprites picks
 * which slot set is used, and the scale tween runs independently of that choice.
 */
#include "story/choices/character_villa_manager.h"

#include "engine/anim/tween.h"
#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(CharacterVillaManager);

void CharacterVillaManager::Describe(Schema<CharacterVillaManager>& schema) {
  using Self = CharacterVillaManager;
  schema.Field("animationTime", &Self::animationTime_);
  schema.Field("animationDelay", &Self::animationDelay_);
  schema.Field("star", &Self::star_).Required();
  schema.Field("onePortrait", &Self::onePortrait_);
  schema.Field("twoPortraits", &Self::twoPortraits_);
  schema.Field("threePortraits", &Self::threePortraits_);
  schema.Field("fourPortraits", &Self::fourPortraits_);
}

void CharacterVillaManager::Initialize(const std::vector<Sprite>& character_image, bool premium) {
  // The sequence is started before the count is checked, so the group grows even when there are no
  // portraits to set.
  const Tween entry = Sequence(this).AppendInterval(animationDelay_).Append(ScaleTo(Object(), 1, animationTime_));
  // Appended, so the star starts growing once the group has reached full scale.
  if (premium) entry.Append(ScaleTo(star_, 1, animationTime_));
  Object()->SetLocalPosition({});

  const std::vector<Ref<Image>>* const slot_sets[] = {&onePortrait_, &twoPortraits_, &threePortraits_, &fourPortraits_};
  const std::size_t count = character_image.size();
  // Must come before count - 1 below, which would wrap round for zero.
  if (count == 0) return;
  if (count > std::size(slot_sets)) return Log::Warning("CHARACTER COUNT: {} > 4", count);

  const std::vector<Ref<Image>>& slots = *slot_sets[count - 1];
  // A set with fewer slots than sprites shows the first ones. Slots are switched on here but never
  // off, so unused sets have to start inactive.
  for (std::size_t i = 0; i < std::min(count, slots.size()); ++i) {
    slots[i]->SetSprite(character_image[i]);
    SetActive(slots[i], true);
  }
}

}  // namespace tidemates
