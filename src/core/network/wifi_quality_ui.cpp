/*
 * Turns `percentage` into a number of lit bars on every update, then enables that many images from
 * the front of the list and disables the rest.
 */
#include "core/network/wifi_quality_ui.h"

#include <cmath>

#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(WifiQualityUI);

void WifiQualityUI::Describe(Schema<WifiQualityUI>& schema) {
  schema.Field("images", &WifiQualityUI::images_);
  schema.Field("percentage", &WifiQualityUI::percentage);
}

// With 4 bars, 0.1 gives 0.3, rounded to 0, plus 1: one bar; 0.6 gives 1.8, rounded to 2, plus 1:
// three bars.
int WifiQualityUI::BarsLit(float percentage, int bar_count) {
  // Halves go to the even neighbour.
  return percentage > 0 ? static_cast<int>(std::lrint(percentage * static_cast<float>(bar_count - 1))) + 1 : 0;
}

void WifiQualityUI::OnCreated() {
  if (images_.empty()) images_ = GetComponentsInChildren<Image>(Inactive::Include);
}

void WifiQualityUI::Update() {
  const int bar_count = static_cast<int>(images_.size());
  qualityLevel_ = BarsLit(percentage, bar_count);
  for (int bar = 0; bar < bar_count; ++bar) images_[bar]->SetEnabled(bar < qualityLevel_);
}

}  // namespace tidemates
