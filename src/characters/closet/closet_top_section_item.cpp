/*
 * Handles the look of one top tab: its lock, its tint and its notification dot. The lock state and
 * the dot are set from outside and do not affect each other.
 */
#include "characters/closet/closet_top_section_item.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetTopSectionItem);

void ClosetTopSectionItem::Describe(Schema<ClosetTopSectionItem>& schema) {
  schema.Field("section", &ClosetTopSectionItem::section).Required();
  schema.Field("visibleSections", &ClosetTopSectionItem::visibleSections);
  schema.Field("isHiddenByDefault", &ClosetTopSectionItem::isHiddenByDefault);
  schema.Field("emptyActives", &ClosetTopSectionItem::emptyActives);
  schema.Field("background", &ClosetTopSectionItem::background);
  schema.Field("LockIcon", &ClosetTopSectionItem::LockIcon_);
  schema.Field("notification", &ClosetTopSectionItem::notification_);
}

Ref<Button> ClosetTopSectionItem::btt() const { return GetComponentInChildren<Button>(); }

Ref<Image> ClosetTopSectionItem::image() const { return GetComponentInChildren<Image>(); }

void ClosetTopSectionItem::LockSection(bool locked, Color block_color) {
  isLocked_ = locked;
  // Unlocking resets the tint to white, so a colour set earlier through Tint has to be applied
  // again afterwards.
  Tint(locked ? block_color : Color::White());
  SetActive(LockIcon_, locked);
  if (const auto button = btt()) button->SetInteractable(!locked);
}

void ClosetTopSectionItem::Tint(Color color) {
  if (const auto icon = image()) icon->SetColor(color);
}

void ClosetTopSectionItem::OnClosetItemUnlock(const std::vector<ClosetSection>& section_with_unlocks) {
  if (!notification_) return;
  if (!section_with_unlocks.empty()) {
    Log::Info("OnClosetItemUnlock {}: {}", EnumName(section), section_with_unlocks.size());
  }
  // The dot is worked out anew on each call. A tab showing iris and lipstick lights up for a list
  // holding lipstick, and an empty list turns the dot off.
  notification_->SetActive(std::ranges::find_first_of(visibleSections, section_with_unlocks) != visibleSections.end());
}

}  // namespace tidemates
