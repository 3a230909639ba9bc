/*
 * Turns an offer into the look of a button, and a tap into one call of a stored action. Setup
 * decides between plain, muted, premium and gift, and leaves the tier's picture to ShowTier.
 * SetupCallback only stores the runner's callback and option. A tap does something only between
 * SetClickable and DisableClickable, which change the button and the action together.
 */
#include "story/player/narrative_option.h"

#include "core/util/util.h"
#include "engine/anim/animator.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "story/stage/popup_out_fit_alert.h"

namespace tidemates {
namespace {

constexpr Color kMutedText{0.5f, 0.5f, 0.5f, 1};

}  // namespace

REGISTER_COMPONENT(NarrativeOption);

void NarrativeOption::Describe(Schema<NarrativeOption>& schema) {
  using Self = NarrativeOption;
  schema.Field("Text", &Self::Text).Required();
  schema.Field("gemGroup", &Self::gemGroup_).Required();
  schema.Field("price", &Self::price_).Required();
  schema.Field("premium", &Self::premium_).Required();
  schema.Field("premiumCheap", &Self::premiumCheap_);
  schema.Field("premiumDefault", &Self::premiumDefault_);
  schema.Field("premiumExpensive", &Self::premiumExpensive_);
  schema.Field("premiumExpensivePlus", &Self::premiumExpensivePlus_);
  schema.Field("premiumExpensivest", &Self::premiumExpensivest_);
  schema.Field("premiumFree", &Self::premiumFree_);
  schema.Field("shine", &Self::shine_);
  schema.Field("base", &Self::base_);
  schema.Field("button", &Self::button_).Required();
  schema.Field("animator", &Self::animator_).Required();
  schema.Method("OnTap", &Self::OnTap);
}

void NarrativeOption::Setup(const OptionOffer& offer) {
  isPurchasingTryOutfit_ = offer.isPurchasingTryOutfit;
  Price = offer.price;
  PremiumType = offer.premiumType;

  // A premium type alone makes the option premium: price 0 with "DEFAULT" is premium, and a gift
  // too if the set offers one. Price 0 with an empty type is plain, and turns grey in such a set.
  const bool premium = Price != 0 || !PremiumType.empty();
  const bool gift = premium && offer.isPremiumFree && Price == 0;
  const bool muted = !premium && offer.isPremiumFree;
  Text->SetColor(muted ? kMutedText : Color::White());
  SetActive(base_, muted);
  SetActive(premium_, premium);
  SetActive(premiumFree_, gift);
  SetActive(shine_, gift);
  // A premium option at price 0 hides its cost unless it is a gift or showGemsCost asks for the 0.
  // A plain option never shows gems.
  SetActive(gemGroup_, premium && (Price > 0 || gift || offer.showGemsCost));
  price_->SetText(Core::Util::NumberToString(Price));
  ShowTier();
}

void NarrativeOption::ShowTier() {
  const std::pair<std::string_view, Ref<SceneObject>> tiers[] = {
      {"E", premiumCheap_}, {"C", premiumExpensive_}, {"B", premiumExpensivePlus_}, {"A", premiumExpensivest_}};
  // Each tier picture is set on or off, so a button used again keeps nothing of its last offer. A
  // type outside the table, such as "DEFAULT" or an empty one, lights premiumDefault_.
  bool known = false;
  for (const auto& [type, picture] : tiers) {
    const bool matches = EqualsIgnoreCase(type, PremiumType);
    SetActive(picture, matches);
    known |= matches;
  }
  SetActive(premiumDefault_, !known);
}

void NarrativeOption::SetupCallback(Tessel::SelectOption select_option, Tessel::OptionSet::Option option) {
  cb_selectOption = std::move(select_option);
  cb_optionString = std::move(option);
}

void NarrativeOption::SetText(const std::string& text) {
  // "Shy:Hello" shows "Hello" and sets the tag to "Shy", while RawText keeps the whole. Without a
  // colon the tag goes back to "PLAYER", so that an earlier one does not linger.
  RawText = Trim(text);
  const std::vector<std::string> pieces = Split(RawText, ':');
  const bool has_header = pieces.size() >= 2;
  Text->SetText(has_header ? pieces[1] : RawText);
  PlayerTag = has_header ? pieces[0] : "PLAYER";
}

void NarrativeOption::SetClickable(Action action) {
  button_->SetEnabled(true);
  onTap_ = std::move(action);
}

void NarrativeOption::DisableClickable() {
  button_->SetEnabled(false);
  onTap_ = nullptr;
}

void NarrativeOption::OnTap() {
  if (!onTap_) return;
  const Action action = onTap_;  // Choosing disables the button, which drops the original.
  action();
  if (const auto alert = PopupOutFitAlert::Instance) alert->Hide();
}

void NarrativeOption::PlayExitAnim(bool selected) {
  // A button that is not active in the hierarchy gets no trigger.
  if (Object()->ActiveInHierarchy()) animator_->SetTrigger(selected ? "Select" : "Discard");
}

}  // namespace tidemates
