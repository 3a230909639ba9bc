// Motion made in code. A tween starts when it is made, runs in game time (on inactive objects too) and ends with its
// target.
//
//   co_await FadeTo(group_, 1.0f, 0.2s).WithEase(Ease::OutCubic);
//   ScaleTo(icon_, 1, 0.3s).From(0).WithDelay(0.1s).OnComplete(this, [this] { Reveal(); });
//   Sequence(this).Append(MoveXTo(card_, 0, 0.4s)).Join(FadeTo(group_, 1, 0.4s)).AppendInterval(1s).WithLoops(2);
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/ease.h"
#include "engine/anim/motion_value.h"
#include "engine/async/task.h"
#include "engine/scene/scene_object.h"

namespace tidemates {

enum class LoopType { Restart, Yoyo };
inline constexpr int kLoopForever = -1;

struct TweenState;

// A handle: dropping it does not stop the tween, and one that is empty or whose tween has ended does nothing.
class Tween {
 public:
  Tween() = default;
  // Prefer `TweenValue` and the named tweens below.
  Tween(Ref<const Tracked> target, std::function<MotionValue()> get, std::function<void(const MotionValue&)> set,
        MotionValue to, Seconds duration);

  // Without it the tween starts from the value that it finds when its delay is over. Shows `value` at once.
  Tween From(MotionValue value) const;
  // The end value counts from the start value.
  Tween Relative() const;
  // An `Ease` or key frames; out-quad by default.
  Tween WithEase(Curve ease) const;
  // Once, before the first loop.
  Tween WithDelay(Seconds delay) const;
  // How often it plays in all; the way back of a yoyo counts as one.
  Tween WithLoops(int count, LoopType type = LoopType::Restart) const;
  Tween WithId(int id) const;
  Tween InRealTime() const;

  // Each is dropped when its `owner` is gone. `OnComplete` does not run for a tween that is killed.
  Tween OnStart(Ref<const Tracked> owner, Action action) const;
  Tween OnUpdate(Ref<const Tracked> owner, Action action) const;
  Tween OnComplete(Ref<const Tracked> owner, Action action) const;

  // For sequences. A part belongs to the sequence from then on and is killed only with it.

  // After everything so far.
  Tween Append(const Tween& part) const;
  // Together with the part appended last.
  Tween Join(const Tween& part) const;
  Tween Insert(Seconds at, const Tween& part) const;
  Tween AppendInterval(Seconds interval) const;
  Tween AppendCallback(Action action) const;

  // Until it has completed, been killed or lost its target.
  bool Active() const;
  // Stops where it is.
  void Kill() const;
  // Jumps to the end and completes. An endless one is only killed.
  void Complete() const;

  // Goes on once it is no longer active.
  Pause operator co_await() const;

 private:
  friend Tween PunchValue(Tween, int, float);

  Tween Edit(const std::function<void(TweenState&)>& edit) const;

  std::shared_ptr<TweenState> state_;
};

// An empty time line to append tweens to; it ends with `owner`, which is also its target.
Tween Sequence(Ref<const Tracked> owner);

// A tween's target is the object for moving, scaling and turning, and the component for colours and fades.
void KillTweens(const Ref<const Tracked>& target);
void CompleteTweens(const Ref<const Tracked>& target);
bool IsTweening(const Ref<const Tracked>& target);
void KillTweensWithId(int id);

// Any setter: `TweenValue(this, 0, gems, 0.6s, [this](int shown) { Show(shown); })`.
template <Blendable T>
Tween TweenValue(Ref<const Tracked> target, T from, std::type_identity_t<T> to, Seconds duration,
                 std::function<void(std::type_identity_t<T>)> set) {
  return Tween(
      std::move(target), [from] { return MotionValue(from); },
      [set = std::move(set)](const MotionValue& value) { set(value.As<T>()); }, to, duration);
}

// A getter and setter of `target`: `TweenProperty(bar_, &Image::FillAmount, &Image::SetFillAmount, 1.0f, 0.5s)`.
template <class Target, class Getter, class Setter>
Tween TweenProperty(const Ref<Target>& target, Getter get, Setter set, MotionValue to, Seconds duration) {
  using Value = std::remove_cvref_t<std::invoke_result_t<Getter, Target&>>;
  // The tween never runs once its target is gone.
  Target* raw = &*target;
  return Tween(
      target, [raw, get] { return MotionValue(std::invoke(get, *raw)); },
      [raw, set](const MotionValue& value) { std::invoke(set, *raw, value.As<Value>()); }, to, duration);
}

// The anchored position.
Tween MoveTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration);
Tween MoveXTo(const Ref<SceneObject>& object, float x, Seconds duration);
Tween MoveYTo(const Ref<SceneObject>& object, float y, Seconds duration);

Tween MoveLocalTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration);
Tween MoveLocalXTo(const Ref<SceneObject>& object, float x, Seconds duration);
Tween MoveLocalYTo(const Ref<SceneObject>& object, float y, Seconds duration);
Tween MoveWorldTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration);
// Along a cubic Bézier curve from where the object is; all points are in the world.
Tween MoveAlongBezier(const Ref<SceneObject>& object, Vec2 control1, Vec2 control2, Vec2 end, Seconds duration);

// `scale` is one number or a `Vec2`.
Tween ScaleTo(const Ref<SceneObject>& object, MotionValue scale, Seconds duration);
// Not wrapped: from 0 to 720 is two turns.
Tween RotateTo(const Ref<SceneObject>& object, float degrees, Seconds duration);
Tween SizeDeltaTo(const Ref<SceneObject>& object, Vec2 size, Seconds duration);

// Springs out by `amount` and settles where it began. `vibrato` is swings a second; `elasticity`, from 0 to 1, is how
// far the back swings pass the start. The ease shapes each swing.
Tween PunchScale(const Ref<SceneObject>& object, MotionValue amount, Seconds duration, int vibrato = 10,
                 float elasticity = 1);
Tween PunchPosition(const Ref<SceneObject>& object, Vec2 amount, Seconds duration, int vibrato = 10,
                    float elasticity = 1);
// Makes a punch of any tween, whose end value becomes the amount.
Tween PunchValue(Tween tween, int vibrato, float elasticity);

// For a group, a graphic or anything else with `Alpha` and `SetAlpha`.
template <class Target>
Tween FadeTo(const Ref<Target>& target, float alpha, Seconds duration) {
  return TweenProperty(target, &Target::Alpha, &Target::SetAlpha, alpha, duration);
}

template <class Target>
Tween ColorTo(const Ref<Target>& target, Color color, Seconds duration) {
  return TweenProperty(target, &Target::GetColor, &Target::SetColor, color, duration);
}

}  // namespace tidemates
