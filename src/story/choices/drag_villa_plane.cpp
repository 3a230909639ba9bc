/*
 * Slides every root of the map together, either by the opening routine or by the finger.
 * MoveBackground starts the routine, which pans across and rests where RestingOffset says; a press
 * stops it and records where finger and map are. From then on Update turns the finger into a
 * target and a velocity, and FixedUpdate moves the map by them. The first root is what all
 * measuring is done on, so the list must not be empty. Pins and pans are in layout units and drags
 * in world units, with kWorldUnit between them.
 */
#include "story/choices/drag_villa_plane.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {
namespace {

constexpr float kDeadZone = 0.05f;
constexpr float kLeastVelocity = 0.005f;
constexpr float kCatchUp = 0.75f;  // of the way to the target, each physics step
constexpr Seconds kTipFade = 0.25s;

struct Range {
  float low, high;
};

// The offsets, within `limit`, at which every pin of `pins` is whole in the view; none when they cannot all be.
std::optional<Range> Showing(std::span<const DragVillaPlane::Span> pins, float half_view, float limit) {
  // With a half view of 300 and a limit of 200, a pin from 250 to 350 allows offsets from -200 to
  // -50. Adding one from -350 to -250 raises the low end to 50, past the high end, so the result
  // is none. Without pins the whole range is allowed.
  Range range{-limit, limit};
  for (const DragVillaPlane::Span& pin : pins) {
    range.low = std::max(range.low, -half_view - pin.left);
    range.high = std::min(range.high, half_view - pin.right);
  }
  return range.low <= range.high ? std::optional(range) : std::nullopt;
}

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
  schema.Field("pinHalfWidth", &Self::pinHalfWidth_);
  schema.Field("viewMargin", &Self::viewMargin_);
  schema.Field("tip", &Self::tip_);
  schema.Field("tipLeft", &Self::tipLeft_);
  schema.Field("tipRight", &Self::tipRight_);
  schema.Field("enable", &Self::enable);
}

DragVillaPlane::Side DragVillaPlane::BusiestSide(const std::vector<std::string>& sides) {
  // ToLower is applied to each entry before it is compared, so "Left" counts as "left".
  const auto count = [&sides](std::string_view side) { return std::ranges::count(sides, side, ToLower); };
  const auto left = count("left");
  const auto center = count("center");
  const auto right = count("right");
  // Left and right on a tie go to the right if that beats the centre: 2 left, 1 centre and 2 right
  // give Right. An empty list gives Center.
  if (right < left) return left > center ? Side::Left : Side::Center;
  return right > center ? Side::Right : Side::Center;
}

bool DragVillaPlane::InView(Span pin, float offset, float half_view) {
  return pin.left + offset >= -half_view && pin.right + offset <= half_view;
}

float DragVillaPlane::RestingOffset(std::span<const Span> pins, float half_view, float limit, float preferred) {
  if (const std::optional<Range> all = Showing(pins, half_view, limit))
    return std::clamp(preferred, all->low, all->high);
  // The most pins that fit together show where one of them touches a side of the view. Of such places, the map rests
  // where the most free pins show, so that a paid place never looks like the only way on, and then nearest `preferred`.
  std::tuple<std::size_t, std::size_t, float> best{0, 0, -limit};
  float best_offset = std::clamp(preferred, -limit, limit);
  for (const Span& edge : pins) {
    // The two offsets at which this pin's left edge meets the view's left side, and its right edge
    // the right side.
    for (const float touching : {-half_view - edge.left, half_view - edge.right}) {
      std::vector<Span> shown;
      for (const Span& pin : pins) {
        if (InView(pin, std::clamp(touching, -limit, limit), half_view)) shown.push_back(pin);
      }
      // The pins found at the touching place usually stay whole over a stretch of offsets, so the
      // map can move on towards `preferred` without losing one.
      const std::optional<Range> range = Showing(shown, half_view, limit);
      if (!range) continue;
      const float offset = std::clamp(preferred, range->low, range->high);
      const auto free = static_cast<std::size_t>(std::ranges::count(shown, false, &Span::paid));
      // Tuples compare from the left, and the distance is negated so that nearer scores higher.
      // Take a half view of 300, a limit of 400, free pins at -450 to -350 and -50 to 50, a paid
      // one at 350 to 450, and -400 preferred. Offset 150 shows both free pins and scores (2, 2,
      // -550); -250 shows one free and the paid one and scores (2, 1, -150). The map rests at 150.
      const std::tuple score{shown.size(), free, -std::abs(offset - preferred)};
      if (score <= best) continue;
      best = score;
      best_offset = offset;
    }
  }
  return best_offset;
}

void DragVillaPlane::OnEnabled() {
  drag_ = {};
  // The 4:3 values overwrite the working ones and are not changed themselves, so enabling again
  // gives the same result.
  if (App::getAspectRatio() != AspectRatio::iPad_34) return;
  minX_ = minX_4_3_;
  maxX_ = maxX_4_3_;
  panLimit_ = panLimit_4_3_;
}

void DragVillaPlane::MoveBackground(const std::vector<std::string>& sides) {
  // Two routines running at once would both set the map's position in the same frames.
  firstTouchAnim_.Stop();
  firstTouchAnim_ = StartRoutine(FirstTouchAnim(BusiestSide(sides)));
}

Routine DragVillaPlane::FirstTouchAnim(Side target) {
  // Puts the map near its left end for the frame before its size is known; the exact limit follows
  // below.
  MoveRoots(panLimit_);
  co_await NextFrame();  // The map has its size only once it is laid out.
  const float limit = std::min(panLimit_, Overhang());
  co_await Pan(limit, -limit, panDuration_);
  // A positive offset moves the map to the right and so shows its left end.
  const float side = target == Side::Left ? limit : target == Side::Center ? 0 : -limit;
  const float rest = RestingOffset(PinSpans(), HalfView(), limit, side);
  // The first pan already ended at -limit, so resting there needs no second one.
  if (rest != -limit) co_await Pan(-limit, rest, target == Side::Left ? panDuration_ : 1s);
}

std::vector<DragVillaPlane::Span> DragVillaPlane::PinSpans() const {
  const SceneObject& map = *roots_.front();
  const float centre = map.LocalRect().Center().x;
  std::vector<Span> spans;
  for (const auto& [pin, paid] : pins_) {
    // Pins that are gone or hidden count neither for the resting place nor for the tip.
    if (!pin || !pin->ActiveInHierarchy()) continue;
    const float x = ScreenToLocal(map, pin->WorldPosition()).x - centre;
    spans.push_back({.left = x - pinHalfWidth_, .right = x + pinHalfWidth_, .paid = paid});
  }
  return spans;
}

float DragVillaPlane::HalfView() const { return roots_.front()->Parent()->Size().x / 2 - viewMargin_; }

void DragVillaPlane::UpdateTip() {
  if (!tip_) return;
  bool left = false, right = false;
  // The opening pan takes pins out of view by itself, so the tip waits until it is over.
  if (enable && !firstTouchAnim_.Running()) {
    const float offset = roots_.front()->AnchoredPosition().x;
    for (const Span& pin : PinSpans()) {
      left = left || pin.left + offset < -HalfView();
      right = right || pin.right + offset > HalfView();
    }
  }
  const bool wanted = left || right;
  // The arrows are left alone once the tip is no longer wanted, so they don't vanish ahead of its
  // fade.
  if (wanted) {
    tip_->SetActive(true);
    if (tipLeft_) tipLeft_->SetActive(left);
    if (tipRight_) tipRight_->SetActive(right);
  }
  const auto group = tip_->GetComponent<CanvasGroup>();
  if (!group) return tip_->SetActive(wanted);
  // A frame of 0.05s changes the alpha by 0.2.
  const float step = static_cast<float>(Time::Delta() / kTipFade);
  group->SetAlpha(std::clamp(group->Alpha() + (wanted ? step : -step), 0.0f, 1.0f));
  if (!wanted && group->Alpha() == 0) tip_->SetActive(false);
}

Task<> DragVillaPlane::Pan(float from, float to, Seconds duration) {
  for (Seconds time{}; time < duration; time += Time::Delta()) {
    if (time >= 2 * panDuration_) co_return;
    MoveRoots(std::lerp(from, to, static_cast<float>(time / duration)));
    co_await NextFrame();
  }
  // The last step of the loop falls short of the end, so the exact place is set here. A zero
  // duration skips the loop and its division and comes straight here.
  MoveRoots(to);
}

bool DragVillaPlane::OnPressBegan(const PointerEvent& event) {
  if (!enable) return false;
  firstTouchAnim_.Stop();
  const float finger = WorldX(event.position);
  const float map = roots_.front()->AnchoredPosition().x / kWorldUnit;
  // Fields not named go back to zero, so a new press also ends the glide of the last drag.
  drag_ = {.isPressed = true, .zero = finger, .rootStart = map, .accStart = finger, .dx = map};
  return false;
}

void DragVillaPlane::Update() {
  UpdateTip();
  if (!enable || !drag_.isPressed) return;
  const float finger = WorldX(Input::PointerPosition());
  const float target = Limited(finger - drag_.zero + drag_.rootStart);
  if (std::abs(target) < kDeadZone) return;
  drag_.dx = target;
  // The exchange yields last frame's finger position and stores the present one. A finger that
  // moved 0.4 adds 0.1 at a scale of 0.25.
  drag_.accX += (finger - std::exchange(drag_.accStart, finger)) * accScale_;
}

void DragVillaPlane::FixedUpdate() {
  // This doesn't ask whether the finger is down, so the map glides on after release. At a factor
  // of 0.9 a velocity of 0.1 lasts 29 steps before it falls below the threshold.
  if (std::abs(drag_.accX) < kLeastVelocity) return;
  drag_.dx = Limited(drag_.dx + drag_.accX);
  drag_.accX *= accScaleDown_;
  MoveRoots(std::lerp(roots_.front()->AnchoredPosition().x, drag_.dx * kWorldUnit, kCatchUp));
}

float DragVillaPlane::Overhang() const {
  // A map 2400 wide in a parent of 1800 can move 300 either way; one that is narrower than its
  // parent can't move.
  return std::max(0.0f, (roots_.front()->Size().x - roots_.front()->Parent()->Size().x) / 2);
}

float DragVillaPlane::Limited(float world_x) const {
  const float overhang = Overhang() / kWorldUnit;
  // The tighter bound on each side counts: with maxX_ at 3 and an overhang of 1, a target of 2.5
  // becomes 1.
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
