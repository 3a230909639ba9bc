/*
 * Puts a cast member's picture on a portrait and finds the button that belongs to it.
 */
#include "home/cast/tidemate_bio_info.h"

#include "core/util/util.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(TidemateBioInfo);

void TidemateBioInfo::Describe(Schema<TidemateBioInfo>& schema) {
  schema.Field("button", &TidemateBioInfo::button_);
  schema.Field("shadowRC", &TidemateBioInfo::shadowRC);
  schema.Field("characterImage", &TidemateBioInfo::characterImage);
  schema.Field("gradientBgSprite", &TidemateBioInfo::gradientBgSprite);
}

void TidemateBioInfo::LoadCharacter(const std::string& book, const std::string& key) {
  // The key is kept even when there is no image to fill.
  character = key;
  if (characterImage) characterImage->SetSprite(Core::Util::LoadTidematePIC(book, key));
}

Ref<Button> TidemateBioInfo::GetButton() {
  // A found button is kept in the field, so the search is not repeated.
  if (!button_) button_ = GetComponent<Button>();
  return button_;
}

}  // namespace tidemates
