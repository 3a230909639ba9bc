/*
 * Holds two components: one switches the Animator of a chosen object on and off, the other
 * destroys its own object after a set time.
 */
#include "core/widgets/animation_switches.h"

#include "core/util/routine_extensions.h"
#include "engine/anim/animator.h"

namespace tidemates {

REGISTER_COMPONENT(AnimationControl);
REGISTER_COMPONENT(Autodestroy);

void AnimationControl::Describe(Schema<AnimationControl>& schema) {
  schema.Field("targetObject", &AnimationControl::targetObject_).Required();
  schema.Method("EnableAnimation", &AnimationControl::EnableAnimation);
  schema.Method("DisableAnimation", &AnimationControl::DisableAnimation);
}

// Looked up once, so the target must carry its Animator by now, and both switches may be called
// only after this.
void AnimationControl::OnStarted() { targetAnimator_ = targetObject_->GetComponent<Animator>(); }
void AnimationControl::EnableAnimation() { targetAnimator_->SetEnabled(true); }
void AnimationControl::DisableAnimation() { targetAnimator_->SetEnabled(false); }

void Autodestroy::OnEnabled() {
  // Disabling the object drops the wait and enabling it again starts the full time anew. A
  // lifetime of zero destroys it right here.
  RoutineExtensions::DoAfterSeconds(this, lifeTime_, [this] { Destroy(Object()); });
}

}  // namespace tidemates
