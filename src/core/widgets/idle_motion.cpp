/*
 * Drives small ambient motions: spinning, turning towards a camera, following another object and
 * fading. Some widgets recompute their state in an update callback, while UIRotate hands its work
 * to a looping tween at creation and ScrollParallax reacts to scroll events. The widgets share no
 * state.
 */
#include "core/widgets/idle_motion.h"

#include "engine/anim/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {

REGISTER_COMPONENT(ConstantRotator);
REGISTER_COMPONENT(UIRotate);
REGISTER_COMPONENT(UtilFaceCamera);
REGISTER_COMPONENT(Parallax);
REGISTER_COMPONENT(ScrollParallax);
REGISTER_COMPONENT(OpacityFluctuator);

void ConstantRotator::Describe(Schema<ConstantRotator>& schema) {
  schema.Field("rotationSpeed", &ConstantRotator::rotationSpeed_);
  schema.Field("rotationAxis", &ConstantRotator::rotationAxis_);
}

void ConstantRotator::Update() {
  // Scaled by frame time, so the speed does not depend on the frame rate: 30 degrees a second over
  // 0.1 s is 3 degrees. The axis needs three entries, as `at` throws on a shorter one.
  const float turn = rotationAxis_.at(2) * rotationSpeed_ * static_cast<float>(Time::Delta().count());
  // Wrapping keeps the angle small over a long run: 350 + 15 becomes 5. A negative angle keeps its
  // sign.
  Object()->SetRotation(std::fmod(Object()->Rotation() + turn, 360.0f));
}

void UIRotate::Describe(Schema<UIRotate>& schema) {
  schema.Field("rotationDuration", &UIRotate::rotationDuration_);
  schema.Field("pulseRotation", &UIRotate::pulseRotation_);
}

void UIRotate::OnCreated() {
  const Tween turn = RotateTo(Object(), 360, rotationDuration_).Relative();
  if (pulseRotation_) {
    Sequence(this).Append(turn.WithEase(Ease::InOutSine)).AppendInterval(0.25s).WithLoops(kLoopForever);
  } else {
    turn.WithEase(Ease::Linear).WithLoops(kLoopForever);
  }
}

void UtilFaceCamera::Describe(Schema<UtilFaceCamera>& schema) {
  schema.Field("lookCamera", &UtilFaceCamera::lookCamera_).Required();
  schema.Field("distance", &UtilFaceCamera::distance_);
}

void UtilFaceCamera::LateUpdate() {
  // A camera 1000 units to the side at a distance of 1000 gives 45 degrees, and so about 0.71 of
  // the full width.
  const float yaw = std::atan2(lookCamera_->Object()->WorldPosition().x - Object()->WorldPosition().x, distance_);
  // The width starts from the one stored at creation, because narrowing the current scale would
  // compound frame after frame.
  Object()->SetScale({width_scale_ * std::cos(yaw), Object()->Scale().y});
}

void Parallax::Describe(Schema<Parallax>& schema) {
  schema.Field("root", &Parallax::root_);
  // In a template "scale" is the object's own.
  schema.Field("parallaxScale", &Parallax::scale_);
  schema.Field("offset", &Parallax::offset_);
  schema.Field("zero", &Parallax::zero_);
}

void Parallax::FixedUpdate() {
  // Worked out afresh each step, so no error builds up. With the root at 110, zero at 100, scale
  // 0.5 and offset 5, the result is 10.
  if (root_) Object()->SetLocalPosition((root_->LocalPosition() - zero_) * scale_ + offset_);
}

void ScrollParallax::Describe(Schema<ScrollParallax>& schema) {
  schema.Field("minMaxPosition", &ScrollParallax::minMaxPosition_);
  schema.Field("minMaxContentPos", &ScrollParallax::minMaxContentPos_);
  schema.Field("contentToFollow", &ScrollParallax::contentToFollow_).Required();
  schema.Field("scrollView", &ScrollParallax::scrollView_).Required();
}

void ScrollParallax::OnStarted() {
  scrollView_->onValueChanged.Subscribe(this, [this](Vec2) {
    // Scrolling past either end holds the end position. Content at 50 of 200 gives 0.25, which
    // between heights 0 and 40 is 10.
    const float part = std::clamp(contentToFollow_->AnchoredPosition().y / minMaxContentPos_.y, 0.0f, 1.0f);
    Object()->SetAnchoredPosition({0, std::lerp(minMaxPosition_.x, minMaxPosition_.y, part)});
  });
}

void OpacityFluctuator::Describe(Schema<OpacityFluctuator>& schema) {
  schema.Field("graphic", &OpacityFluctuator::graphic_);
  schema.Field("opacityCurve", &OpacityFluctuator::opacityCurve_);
  schema.Field("duration", &OpacityFluctuator::duration_);
  schema.Field("elapsedTime", &OpacityFluctuator::elapsedTime_);
}

void OpacityFluctuator::OnCreated() {
  if (!graphic_) graphic_ = GetComponentInChildren<Graphic>();
}

void OpacityFluctuator::Update() {
  if (!graphic_ || duration_ <= 0s) return;
  elapsedTime_ += Time::Delta();
  // A triangle wave from 0 to 1 and back. With a duration of 2 s it is 0.5 at 1 s, 1 at 2 s, 0.5
  // at 3 s and 0 at 4 s.
  const auto wave = static_cast<float>(1 - std::abs(std::fmod(elapsedTime_ / duration_, 2.0) - 1));
  graphic_->SetAlpha(std::clamp(opacityCurve_.Evaluate(wave), 0.0f, 1.0f));
}

}  // namespace tidemates
