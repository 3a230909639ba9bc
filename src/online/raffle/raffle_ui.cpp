/*
 * Switches the popup between its tabs and activates one of two promotion cards. A request comes by
 * signal while the component is enabled, or by a direct call, and SelectTab swaps the contents,
 * slides the overlay in and raises TabChanged. The card is chosen from the shared model, once on
 * enabling and again whenever its tab is selected.
 */
#include "online/raffle/raffle_ui.h"

#include "core/app/app.h"
#include "core/widgets/pages.h"
#include "core/widgets/slide_panel.h"
#include "online/raffle/raffle_model.h"
#include "online/raffle/raffle_register.h"

namespace tidemates {

REGISTER_COMPONENT(RaffleUI);
REGISTER_COMPONENT(RafflePromoCardSelector);

void RaffleUI::Describe(Schema<RaffleUI>& schema) {
  schema.Field("promoTab", &RaffleUI::promoTab_).Required();
  schema.Field("signUpTab", &RaffleUI::signUpTab_).Required();
  schema.Field("progressTab", &RaffleUI::progressTab_).Required();
  schema.Field("registerScreen", &RaffleUI::registerScreen_).Required();
  schema.Field("transitionOverlay", &RaffleUI::transitionOverlay_).Required();
}

void RaffleUI::OnCreated() {
  for (const auto& content : {promoTab_, signUpTab_, progressTab_}) content->Deselect();
}

void RaffleUI::OnEnabled() {
  App::signals.On<RequestRaffleTabSignal>().Subscribe(this, [this](const auto& signal) { SelectTab(signal.tab); });
}

void RaffleUI::OnDisabled() { App::signals.On<RequestRaffleTabSignal>().Unsubscribe(this); }

Ref<UITabContent> RaffleUI::ContentOf(Tabs tab) const {
  switch (tab) {
    case Tabs::Promo:
      return promoTab_;
    case Tabs::SignUp:
      return signUpTab_;
    case Tabs::Progress:
      return progressTab_;
    default:
      return nullptr;
  }
}

void RaffleUI::SelectTab(Tabs tab) {
  // The new tab is stored before the old one is deselected, so handlers that ask for Tab() during
  // the switch already get the new value. ContentOf gives null for None, and then nothing is
  // deselected.
  if (const auto shown = ContentOf(std::exchange(currentTab_, tab))) shown->Deselect();
  if (const auto content = ContentOf(tab)) {
    content->Select();
    transitionOverlay_->SlideIn();
  }
  TabChanged.Raise(tab);
}

void RafflePromoCardSelector::Describe(Schema<RafflePromoCardSelector>& schema) {
  schema.Field("variantA", &RafflePromoCardSelector::variantA_).Required();
  schema.Field("variantb", &RafflePromoCardSelector::variantb_).Required();
  schema.Field("tab", &RafflePromoCardSelector::tab_).Required();
}

void RafflePromoCardSelector::OnEnabled() {
  tab_->Selected.Subscribe(this, &RafflePromoCardSelector::Select);
  // The subscription covers later selections only, so the cards are set once for the present
  // state.
  Select();
}

void RafflePromoCardSelector::OnDisabled() {
  if (tab_) tab_->Selected.Unsubscribe(this);
}

void RafflePromoCardSelector::Select() {
  UI::RaffleModel& model = UI::RaffleModel::Shared();
  // Either sign is enough to end newcomer status: a signed-up player with 0 tokens gets variantb_.
  const bool newcomer = model.CalcTokensEarned() <= 0 && !model.userInfo.signedUp;
  SetActive(variantA_, newcomer);
  SetActive(variantb_, !newcomer);
}

}  // namespace tidemates
