/*
 * Shares one cover, held in `live_overlay`, between the callers of `Start` and `Stop`. `Start`
 * creates it from the template or takes the live one again, and `Cover` plays the way in. `Stop`
 * starts `CR_Stop`, which waits for the pictures, plays the way out and destroys the object;
 * `stopping_` tells whether that is under way, so a second `Stop` changes nothing.
 */
#include "core/screens/transition_fx.h"

#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

constexpr int kBlackFx = 1;

Ref<TransitionFX> live_overlay;

}  // namespace

REGISTER_COMPONENT(TransitionFX);

void TransitionFX::Describe(Schema<TransitionFX>& schema) { schema.Field("anim", &TransitionFX::anim_); }

void TransitionFX::Start(int fx_id) {
  if (Find()) {
    Log::Warning("Unable to instantiate TransitionFX\nREASON: Found instance");
    // A cover that is already leaving is called back, or `CR_Stop` would destroy it in the middle
    // of the new change.
    if (live_overlay->stopping_.Running()) live_overlay->Cover();
  } else if (const Ref<SceneObject> original = LoadTemplate("Core/TransitionFX")) {
    live_overlay = Instantiate(original)->GetComponent<TransitionFX>();
    live_overlay->Object()->SetName(std::string(runtimeName));
  } else {
    Log::Warning("Unable to instantiate TransitionFX\nREASON: Not loaded");
    return;
  }
  const Ref<Image> image = live_overlay->GetComponentInChildren<Image>();
  if (fx_id == kBlackFx && image) image->SetColor(Color::Black());
}

void TransitionFX::Stop() {
  const Ref<TransitionFX> overlay = Find();
  if (overlay && !overlay->stopping_.Running()) overlay->stopping_ = overlay->StartRoutine(overlay->CR_Stop());
}

Ref<TransitionFX> TransitionFX::Find() {
  return live_overlay && !live_overlay->Object()->Doomed() ? live_overlay : nullptr;
}

void TransitionFX::Cover() {
  std::exchange(stopping_, {}).Stop();
  if (anim_) anim_->Play("FX-0-In");
}

Routine TransitionFX::CR_Stop() {
  co_await Renderer::UntilPicturesDecoded();
  if (anim_) anim_->Play("FX-0-Out");
  co_await Wait(0.2s);
  Destroy(Object());
}

}  // namespace tidemates
