/*
 * Shows a price on a button and switches the price's parent object off at a cost of 0. SetCost and
 * enabling both end in RefreshUI, which redraws everything from the stored cost.
 */
#include "core/widgets/cost_button_ui.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(CostButtonUI);

void CostButtonUI::Describe(Schema<CostButtonUI>& schema) {
  schema.Field("_costParent", &CostButtonUI::costParent_).Required();
  schema.Field("_costLabel", &CostButtonUI::costLabel_).Required();
  schema.Field("_buttonLabel", &CostButtonUI::buttonLabel_);
  schema.Field("_currencyImage", &CostButtonUI::currencyImage_);
  schema.Field("_currencySprite", &CostButtonUI::currencySprite_);
  schema.Field("_cost", &CostButtonUI::cost_);
}

void CostButtonUI::SetCost(int cost) {
  cost_ = std::max(cost, 0);
  RefreshUI();
}

void CostButtonUI::RefreshUI() {
  // Sprite and image are both optional; with either left out, the image is not touched.
  if (currencySprite_ && currencyImage_) currencyImage_->SetSprite(currencySprite_);
  costLabel_->SetText(std::to_string(cost_));
  costParent_->SetActive(cost_ > 0);
}

}  // namespace tidemates
