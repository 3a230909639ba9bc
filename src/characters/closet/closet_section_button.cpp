/*
 * Draws a section button as selected or not and keeps its dot in step with the closet's unseen
 * items. Selection swaps colours between the icon and the image behind it, or switches on a
 * gradient where the image has one.
 */
#include "characters/closet/closet_section_button.h"

#include "characters/wardrobe/closet.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetSectionButton);

void ClosetSectionButton::Describe(Schema<ClosetSectionButton>& schema) {
  schema.Field("myImage", &ClosetSectionButton::myImage_).Required();
  schema.Field("icon", &ClosetSectionButton::icon_).Required();
  schema.Field("contrast", &ClosetSectionButton::contrast_);
  schema.Field("m_notification", &ClosetSectionButton::notification_);
  schema.Field("m_section", &ClosetSectionButton::section_).Required();
}

void ClosetSectionButton::OnStarted() {
  Closet::OnCurrentUnlockChange.Subscribe(this, &ClosetSectionButton::CheckShowNewMark);
  Closet::OnNewItemSeen.Subscribe(this, [this](const std::string&) { CheckShowNewMark(); });
  // The events report later changes, so the starting state of the dot has to be read once here.
  CheckShowNewMark();
}

void ClosetSectionButton::CheckShowNewMark() { SetActive(notification_, Closet::FindNewItemInSection(section_)); }

void ClosetSectionButton::Select() {
  icon_->SetColor(Color::White());
  if (const auto gradient = myImage_->GetComponent<Gradient>()) {
    gradient->SetEnabled(true);
  } else {
    myImage_->SetColor(contrast_);
  }
  // Counted apart from the item buttons: the first section selected reads 0 and sends nothing, the
  // second reads 1 and sends the step.
  if (ftue_++ > 0) Analytics::Send_FTUE(FTUE_Steps::STEP_009_CHANGE_SECTION);
}

void ClosetSectionButton::Deselect() {
  myImage_->SetColor(Color::White());
  icon_->SetColor(contrast_);
  if (const auto gradient = myImage_->GetComponent<Gradient>()) gradient->SetEnabled(false);
}

}  // namespace tidemates
