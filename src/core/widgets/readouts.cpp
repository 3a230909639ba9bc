/*
 * Writes single values into labels: a price, a currency amount and the player's id. The price is
 * redrawn from its stored cost on every SetCost and on enabling, the currency text is passed
 * straight through, and the id is written once at start.
 */
#include "core/widgets/readouts.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {

REGISTER_COMPONENT(CostButtonUI);
REGISTER_COMPONENT(CurrencyCounterUI);
REGISTER_COMPONENT(IdLabel);

void CostButtonUI::Describe(Schema<CostButtonUI>& schema) {
  schema.Field("costParent", &CostButtonUI::costParent_).Required();
  schema.Field("costLabel", &CostButtonUI::costLabel_).Required();
  schema.Field("buttonLabel", &CostButtonUI::buttonLabel_);
  schema.Field("currencyImage", &CostButtonUI::currencyImage_);
  schema.Field("currencySprite", &CostButtonUI::currencySprite_);
  schema.Field("cost", &CostButtonUI::cost_);
}

void CostButtonUI::SetCost(int cost) {
  // Clamped before it is stored, so Cost() and the label agree: -5 is kept as 0, which also hides
  // the price.
  cost_ = std::max(cost, 0);
  RefreshUI();
}

void CostButtonUI::RefreshUI() {
  // Without a sprite the image keeps its own picture.
  if (currencySprite_) currencyImage_->SetSprite(currencySprite_);
  costLabel_->SetText(std::to_string(cost_));
  costParent_->SetActive(cost_ > 0);
}

void CurrencyCounterUI::Describe(Schema<CurrencyCounterUI>& schema) {
  schema.Field("icon", &CurrencyCounterUI::icon_);
  schema.Field("background", &CurrencyCounterUI::background_);
  schema.Field("label", &CurrencyCounterUI::label_).Required();
}

void CurrencyCounterUI::SetText(const std::string& text) { label_->SetText(text); }

void IdLabel::OnStarted() {
  // An object with no label is left alone. The id is read once, so a later change to it does not
  // reach the label from here.
  if (const auto label = GetComponent<Label>()) label->SetText(FirebaseManager::PlayerId());
}

}  // namespace tidemates
