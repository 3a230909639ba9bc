/*
 * Flies the object along an arc in a routine, one step a frame, and hides it through the canvas
 * group at the end. Both end points are read anew each frame, so the flight follows them if they
 * move.
 */
#include "core/widgets/spiral_motion.h"

#include <numbers>

#include "engine/anim/ease.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {

REGISTER_COMPONENT(SpiralMotion);

void SpiralMotion::Describe(Schema<SpiralMotion>& schema) {
  schema.Field("startPoint", &SpiralMotion::startPoint_);
  schema.Field("endPoint", &SpiralMotion::endPoint_);
  schema.Field("canvasGroup", &SpiralMotion::canvasGroup_).Required();
  schema.Field("arcHeight", &SpiralMotion::arcHeight);
  schema.Field("duration", &SpiralMotion::duration);
  schema.Method("PlayAnimation", static_cast<void (SpiralMotion::*)()>(&SpiralMotion::PlayAnimation));
}

void SpiralMotion::PlayAnimation(Action on_done) {
  StopAllRoutines();
  StartRoutine(CR_Fly(std::move(on_done)));
}

Routine SpiralMotion::CR_Fly(Action on_done) {
  canvasGroup_->SetAlpha(1);
  const Seconds start = Time::Now();
  // A duration of zero skips the loop, and with it the division.
  while (Time::Now() - start < duration) {
    const auto part = static_cast<float>((Time::Now() - start) / duration);
    const Vec2 place =
        glm::mix(startPoint_->WorldPosition(), endPoint_->WorldPosition(), Evaluate(Ease::OutCubic, part));
    // The sine lifts the path most at half time: with a height of 1 and 2s, at 1s the object is
    // 0.875 of the way along and 1 unit up.
    Object()->SetWorldPosition(place + Vec2(0, std::sin(part * std::numbers::pi_v<float>) * arcHeight));
    co_await NextFrame();
  }
  // The last step in the loop falls short of the end, so the final place is set here.
  Object()->SetWorldPosition(endPoint_->WorldPosition());
  canvasGroup_->SetAlpha(0);
  if (on_done) on_done();
}

}  // namespace tidemates
