#include "story/choices/drag_villa_plane.h"

#include <algorithm>
#include <cmath>

#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"

namespace tidemates {
namespace {

constexpr float kDeadZone = 0.05f;
constexpr float kLeastVelocity = 0.005f;
constexpr float kCatchUp = 0.75f;  // of the way to the target, each physics step

}  // namespace

REGISTER_COMPONENT(DragVillaPlane);

void DragVillaPlane::Describe(Schema<DragVillaPlane>& schema) {
  using Self = DragVillaPlane;
  schema.Field("roots", &Self::roots_).Required();
  schema.Field("minX", &Self::minX_);
  schema.Field("maxX", &Self::maxX_);
  schema.Field("minX_4_3", &Self::minX_4_3_);
  schema.Field("maxX_4_3", &Self::maxX_4_3_);
  schema.Field("accScale", &Self::accScale_);
  schema.Field("accScaleDown", &Self::accScaleDown_);
  schema.Field("panDuration", &Self::panDuration_);
  schema.Field("panLimit", &Self::panLimit_);
  schema.Field("panLimit_4_3", &Self::panLimit_4_3_);
  schema.Field("enable", &Self::enable);
}

DragVillaPlane::Side DragVillaPlane::BusiestSide(const std::vector<std::string>& sides) {
  const auto count = [&sides](std::string_view side) { return std::ranges::count(sides, side, ToLower); };
  const auto left = count("left");
  const auto center = count("center");
  const auto right = count("right");
  if (right < left) return left > center ? Side::Left : Side::Center;
  return right > center ? Side::Right : Side::Center;
}

void DragVillaPlane::OnEnabled() {
  drag_ = {};
  if (App::getAspectRatio() != AspectRatio::iPad_34) return;
  minX_ = minX_4_3_;
  maxX_ = maxX_4_3_;
  panLimit_ = panLimit_4_3_;
}

void DragVillaPlane::MoveBackground(const std::vector<std::string>& sides) {
  firstTouchAnim_.Stop();
  firstTouchAnim_ = StartRoutine(FirstTouchAnim(BusiestSide(sides)));
}

Routine DragVillaPlane::FirstTouchAnim(Side target) {
  MoveRoots(panLimit_);
  co_await NextFrame();  // The map has its size only once it is laid out.
  const float limit = std::min(panLimit_, Overhang());
  co_await Pan(limit, -limit, panDuration_);
  if (target == Side::Left) co_await Pan(-limit, limit, panDuration_);
  if (target == Side::Center) co_await Pan(-limit, 0, 1s);
}

Task<> DragVillaPlane::Pan(float from, float to, Seconds duration) {
  for (Seconds time{}; time < duration; time += Time::Delta()) {
    if (time >= 2 * panDuration_) co_return;
    MoveRoots(std::lerp(from, to, static_cast<float>(time / duration)));
    co_await NextFrame();
  }
  MoveRoots(to);
}

bool DragVillaPlane::OnPressBegan(const PointerEvent& event) {
  if (!enable) return false;
  firstTouchAnim_.Stop();
  const float finger = WorldX(event.position);
  const float map = roots_.front()->AnchoredPosition().x / kWorldUnit;
  drag_ = {.isPressed = true, .zero = finger, .rootStart = map, .accStart = finger, .dx = map};
  return false;
}

void DragVillaPlane::Update() {
  if (!enable || !drag_.isPressed) return;
  const float finger = WorldX(Input::PointerPosition());
  const float target = Limited(finger - drag_.zero + drag_.rootStart);
  if (std::abs(target) < kDeadZone) return;
  drag_.dx = target;
  drag_.accX += (finger - std::exchange(drag_.accStart, finger)) * accScale_;
}

void DragVillaPlane::FixedUpdate() {
  if (std::abs(drag_.accX) < kLeastVelocity) return;
  drag_.dx = Limited(drag_.dx + drag_.accX);
  drag_.accX *= accScaleDown_;
  MoveRoots(std::lerp(roots_.front()->AnchoredPosition().x, drag_.dx * kWorldUnit, kCatchUp));
}

float DragVillaPlane::Overhang() const {
  return std::max(0.0f, (roots_.front()->Size().x - roots_.front()->Parent()->Size().x) / 2);
}

float DragVillaPlane::Limited(float world_x) const {
  const float overhang = Overhang() / kWorldUnit;
  return std::min({std::max({world_x, minX_, -overhang}), maxX_, overhang});
}

float DragVillaPlane::WorldX(Vec2 screen_point) const {
  return ScreenToLocal(*roots_.front()->Parent(), screen_point).x / kWorldUnit;
}

void DragVillaPlane::MoveRoots(float x) {
  const Vec2 position(x, roots_.front()->AnchoredPosition().y);
  for (const Ref<SceneObject>& root : roots_) root->SetAnchoredPosition(position);
}

}  // namespace tidemates
