/*
 * Fades a layer in, sends a burst of particles along a path from one scene object to another, and
 * fades the layer out again. One routine runs the sequence, and the attractor's arrival event, not
 * the routine, sets off the icon's deposit animation. The path was drawn for a design screen, so
 * it is fitted to the present one before each burst.
 */
#include "online/raffle/raffle_icon_deposit_token.h"

#include "core/audio/audio_manager.h"
#include "engine/anim/particle_attractor.h"
#include "engine/anim/tween.h"
#include "engine/ui/canvas_group.h"
#include "online/raffle/raffle_campaign_icon.h"

namespace tidemates {

REGISTER_COMPONENT(RaffleIconDepositToken);

void RaffleIconDepositToken::Describe(Schema<RaffleIconDepositToken>& schema) {
  schema.Field("quantity", &RaffleIconDepositToken::quantity_);
  schema.Field("particleAttractor", &RaffleIconDepositToken::particleAttractor_).Required();
  schema.Field("icon", &RaffleIconDepositToken::icon_).Required();
  schema.Field("canvasGroup", &RaffleIconDepositToken::canvasGroup_).Required();
  schema.Field("endTransform", &RaffleIconDepositToken::endTransform_).Required();
  schema.Field("startTransform", &RaffleIconDepositToken::startTransform_).Required();
  schema.Field("fullscreenRect", &RaffleIconDepositToken::fullscreenRect_).Required();
  schema.Field("designScreenCentre", &RaffleIconDepositToken::designScreenCentre_);
  schema.Field("designScreenSize", &RaffleIconDepositToken::designScreenSize_);
  schema.Method("StoreReferenceBounds", &RaffleIconDepositToken::StoreReferenceBounds);
}

void RaffleIconDepositToken::OnCreated() {
  canvasGroup_->SetAlpha(0);
  // Each projection overwrites the attractor's points, so the authored ones are kept here as its
  // source.
  cachedPathPoints_ = particleAttractor_->pathPoints;
  particleAttractor_->onArrival.Subscribe(this, &RaffleIconDepositToken::OnAnimationDone);
}

void RaffleIconDepositToken::Play() {
  Stop();
  playRoutine_ = StartRoutine(CR_Play());
}

Routine RaffleIconDepositToken::CR_Play() {
  constexpr Seconds kFade = 0.2s;
  // A restart can come in the middle of a fade, whose tween would otherwise work against the new
  // one.
  KillTweens(canvasGroup_);
  FadeTo(canvasGroup_, 1, kFade);
  co_await Wait(kFade);
  SpawnItems();
  AudioManager::Play("UI_CompPresentToken");
  co_await Wait(1s);
  // Nothing waits for this fade, so the routine ends, and `IsPlaying` turns false, while the layer
  // is still visible.
  FadeTo(canvasGroup_, 0, kFade);
}

void RaffleIconDepositToken::SpawnItems() {
  particleAttractor_->source = startTransform_;
  particleAttractor_->destination = endTransform_;
  particleAttractor_->spawnCount = quantity_;
  ProjectPoints();
  particleAttractor_->AlignSourceAndDestination();
  particleAttractor_->Spawn();
}

void RaffleIconDepositToken::ProjectPoints() {
  const Rect screen = fullscreenRect_->WorldRect();
  particleAttractor_->pathPoints = cachedPathPoints_;
  for (Vec2& point : particleAttractor_->pathPoints) {
    // Scales the point's offset from the design centre. By the default design values, on a 1440 by
    // 2560 screen centred at (720, 1280), the point (540, 640) is 180 right of centre and lands at
    // (1080, 1280).
    point = screen.Center() + screen.Size() / designScreenSize_ * (point - designScreenCentre_);
  }
}

void RaffleIconDepositToken::OnAnimationDone() { icon_->AnimateDeposit(); }

void RaffleIconDepositToken::StoreReferenceBounds() {
  const Rect screen = fullscreenRect_->WorldRect();
  designScreenCentre_ = screen.Center();
  designScreenSize_ = screen.Size();
}

}  // namespace tidemates
