/*
 * Shows the running special offer as a button with a countdown, and opens its popup on release.
 * Init takes the offer once and keeps it; Appear then starts the timer, and does so again whenever
 * the button is enabled. The button hides itself after the countdown or once a purchase has made
 * the offer invalid.
 */
#include "economy/offers/special_offer_button.h"

#include "core/audio/audio_manager.h"
#include "economy/offers/popup_special_offer.h"
#include "economy/offers/special_offer.h"
#include "economy/store/iap.h"
#include "economy/store/store_motion.h"
#include "engine/anim/tween.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(SpecialOfferButton);

void SpecialOfferButton::Describe(Schema<SpecialOfferButton>& schema) {
  schema.Base<PopupButton>();
  schema.Field("m_timer", &SpecialOfferButton::timerLabel_).Required();
  schema.Field("timer", &SpecialOfferButton::timer_).Required();
}

void SpecialOfferButton::Init() {
  PopupButton::Init();
  specialOffer_ = SpecialOffer::GetActiveOffer();
  // Leaves before subscribing, so onPurchase can rely on having an offer.
  if (!specialOffer_) return Object()->SetActive(false);
  IAP::onPurchase.Subscribe(this, &SpecialOfferButton::onPurchase);
  Appear();
}

void SpecialOfferButton::OnEnabled() {
  // Enabling may come before Init, when there is no offer yet.
  if (specialOffer_) Appear();
}

void SpecialOfferButton::Appear() {
  const bool timed = SpecialOffer::HasCountdown(*specialOffer_);
  timer_->SetActive(timed);
  if (timed) StartRoutine(Timer(SpecialOffer::EndTime(*specialOffer_)));
  if (scaleTarget) ScaleTo(scaleTarget, 1.0f, 0.05s).From(0.0f);
}

Routine SpecialOfferButton::Timer(std::int64_t offer_end) {
  co_await CountDownTo(timerLabel_, offer_end);
  co_await Wait(1s);
  Object()->SetActive(false);
}

void SpecialOfferButton::OnPointerUp(const PointerEvent& event) {
  if (event.cancelled) return SpringBack();
  SpringBack([] { PopupSpecialOffer::Show(); });
  if (clickSound) AudioManager::Play("Ui_Tap_Basic");
}

void SpecialOfferButton::onPurchase(const std::string& product_id) {
  if (IAP::RemovePrefix(product_id) != specialOffer_->uid) return;
  IAP::onPurchase.Unsubscribe(this);
  // IsValid turns false once the name is on the purchased list; waiting a frame leaves time for
  // that to be written.
  CallNextFrame(this, [this] {
    if (!SpecialOffer::IsValid(specialOffer_)) Object()->SetActive(false);
  });
}

}  // namespace tidemates
