/*
 * Runs tweens and sequences of them as time lines that are put at a given time rather than
 * stepped. A Tween is a handle to a shared TweenState, which its constructor enters in the Running
 * list; AdvanceTweens then seeks each active state once a frame and sweeps out the finished ones.
 * A sequence is a state with parts instead of a getter and a setter, and passes its own time down
 * to them. Callbacks can end or start tweens at nearly any point, so the code tests Active again
 * after calling them.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "engine/async/time.h"
#include "engine/scene/frame.h"

namespace tidemates {

// A time line that can be put at any time, forwards or backwards. Times are in seconds.
struct TweenState {
  // `start` counts from the beginning of one pass of the sequence, and the part's own delay comes
  // on top.
  struct Part {
    double start;
    std::shared_ptr<TweenState> state;
  };

  // Set apart from 0, at which a tween has already begun and shows its first value.
  static constexpr double kBeforeStart = -1;

  Ref<const Tracked> target;
  std::function<MotionValue()> get;  // both empty in a sequence
  std::function<void(const MotionValue&)> set;
  std::optional<MotionValue> from;
  MotionValue to;
  bool relative = false;
  std::vector<float> swings;  // of a punch: the weights that it passes through

  std::vector<Part> parts;
  // Where the next Join puts its part.
  double last_appended = 0;

  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  Curve ease = Ease::OutQuad;
  std::optional<int> id;
  bool real_time = false;
  Action on_start, on_update, on_complete;

  // Counted only by AdvanceTweens, and with the delay included. A part gets its time from its
  // sequence instead.
  double elapsed = 0;
  double position = kBeforeStart;  // after the delay
  std::int64_t cycle = 0;
  // Where the parts were last put, to tell forwards from backwards.
  double parts_time = kBeforeStart;
  bool begun = false;
  bool ended = false;
  // Driven by a sequence, and no longer by the Running list.
  bool nested = false;

  bool Active() const { return !ended && target; }
  double Length() const { return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops; }

  // `time` includes the delay.
  void Seek(double time) {
    const double length = Length();
    // The tolerance absorbs the rounding of summed frame times.
    const bool at_end = time + 1e-6 >= delay + length;
    // With a delay of 0.5 and a duration of 1, time 1.2 is position 0.7. An endless tween has an
    // infinite length, so it never gets to its end.
    const double next = at_end ? length : time < delay ? kBeforeStart : time - delay;
    // A nested part is not marked as ended, so this test is what keeps it from completing again
    // while its sequence plays on past it.
    if (!Active() || next == position) return;
    position = next;
    if (!begun) Begin();
    if (!Active()) return;

    const double cycles = duration > 0 ? std::max(position, 0.0) / duration : 0;
    // Position 2.25 at a duration of 1 is cycle 2 at 0.25. The end is set by hand, as the division
    // would give the start of a cycle that does not exist.
    const std::int64_t next_cycle = at_end ? loops - 1 : static_cast<std::int64_t>(cycles);
    Show(next_cycle, at_end ? 1 : static_cast<float>(cycles - static_cast<double>(next_cycle)));
    if (on_update && Active()) on_update();
    if (!at_end || !Active()) return;
    // A part stays usable, since its sequence may loop and play it again. For other tweens this
    // comes before `on_complete`, which thus finds the tween inactive.
    ended = !nested;
    if (on_complete) on_complete();
  }

  void Begin() {
    begun = true;
    // Read at the first showing and not at creation, so a part of a sequence starts from wherever
    // the parts before it left the value.
    if (get && !from) from = get();
    // From 100, a relative 20 becomes 120. This happens once, so later loops cover the same
    // stretch.
    if (from && relative) to = *from + to;
    if (on_start) on_start();
  }

  void Show(std::int64_t next_cycle, float progress) {
    const auto backwards = [this](std::int64_t index) { return loop_type == LoopType::Yoyo && index % 2 == 1; };
    const float weight = Weight(backwards(next_cycle) ? 1 - progress : progress);
    // A plain tween ends here; the rest is for sequences.
    if (set) return set(from->Towards(to, weight));

    if (next_cycle > cycle) {
      // A long frame can jump over the end of a pass. The parts are first brought to that end, so
      // that they show their last values and make their calls, and for a restart they are then
      // rewound.
      SeekParts(backwards(cycle) ? 0 : duration);
      if (loop_type == LoopType::Restart) SeekParts(kBeforeStart);
    }
    cycle = next_cycle;
    // The sequence's ease bends the time that its parts see.
    SeekParts(position < 0 ? kBeforeStart : weight * duration);
  }

  float Weight(float progress) const {
    if (swings.empty()) return ease.Evaluate(progress);
    const float place = progress * static_cast<float>(swings.size() - 1);
    // The limit keeps progress 1 in the last span, where `place` would otherwise point past it.
    const std::size_t swing = std::min(static_cast<std::size_t>(place), swings.size() - 2);
    return std::lerp(swings[swing], swings[swing + 1], ease.Evaluate(place - static_cast<float>(swing)));
  }

  // Where parts move the same value, the one nearest to `time` must write last.
  void SeekParts(double time) {
    // A copy, because a callback of a part may change `parts` during the walk.
    std::vector<Part> order = parts;
    if (time < parts_time) std::ranges::reverse(order);
    parts_time = time;
    for (const Part& part : order) {
      if (Active()) part.state->Seek(time - part.start);
    }
  }

  // A part's delay and loops count as they are now: set later, they do not lengthen the sequence.
  // Parts with the same start keep the order in which they were added.
  void Add(double start, const std::shared_ptr<TweenState>& part) {
    if (!part) return;
    part->nested = true;
    // An endless part would make the sequence infinitely long, so it plays once.
    part->loops = std::max(part->loops, 1);
    parts.insert(std::ranges::upper_bound(parts, start, {}, &Part::start), {start, part});
    duration = std::max(duration, start + part->delay + part->Length());
  }

  // Handles may outlast the tween, but what its callbacks hold should not.
  void Release() {
    ended = true;
    get = nullptr;
    set = nullptr;
    on_start = on_update = on_complete = nullptr;
    // Parts are no longer in Running, so they are released from here.
    for (const Part& part : std::exchange(parts, {})) part.state->Release();
  }
};

namespace {

std::vector<std::shared_ptr<TweenState>>& Running() {
  // Never freed, so it can still be used while static objects are destroyed at exit.
  static auto& running = *new std::vector<std::shared_ptr<TweenState>>();
  return running;
}

// Callbacks may start tweens, so the list is walked by index, up to its length at the start.
template <class Visit>
void ForEachActive(Visit visit) {
  for (std::size_t i = 0, count = Running().size(); i < count; ++i) {
    // Refers to the state itself and not to its slot in the list, which may move when a callback
    // adds a tween.
    TweenState& tween = *Running()[i];
    if (tween.Active() && !tween.nested) visit(tween);
  }
}

void SeekGuarded(TweenState& tween, double time) {
  if (!Guarded("a tween", [&] { tween.Seek(time); })) tween.ended = true;
}

void Finish(TweenState& tween) {
  // An endless tween has no end to jump to, so it stops where it is and `on_complete` is not
  // called.
  if (tween.loops >= 0) SeekGuarded(tween, tween.delay + tween.Length());
  tween.ended = true;
}

void AdvanceTweens() {
  ForEachActive([](TweenState& tween) {
    tween.elapsed += (tween.real_time ? Time::RealDelta() : Time::Delta()).count();
    SeekGuarded(tween, tween.elapsed);
  });
  std::erase_if(Running(), [](const std::shared_ptr<TweenState>& tween) {
    // A tween whose target is gone has not ended yet; Release marks it, and the next line then
    // drops it. Parts leave the list without being released, as their sequence holds them.
    if (!tween->nested && !tween->Active()) tween->Release();
    return tween->nested || tween->ended;
  });
}

const FrameHook kHook(FramePhase::Animation, &AdvanceTweens);

Tween MoveAxis(const Ref<SceneObject>& object, Vec2 (SceneObject::*get)() const, void (SceneObject::*set)(Vec2),
               int axis, float to, Seconds duration) {
  const auto get_axis = [=](SceneObject& moved) { return (moved.*get)()[axis]; };
  const auto set_axis = [=](SceneObject& moved, float value) {
    // Reads the position afresh and changes one coordinate, so that tweens of x and y can run on
    // one object together.
    Vec2 position = (moved.*get)();
    position[axis] = value;
    (moved.*set)(position);
  };
  return TweenProperty(object, get_axis, set_axis, to, duration);
}

}  // namespace

Tween::Tween(Ref<const Tracked> target, std::function<MotionValue()> get, std::function<void(const MotionValue&)> set,
             MotionValue to, Seconds duration)
    : state_(std::make_shared<TweenState>()) {
  state_->target = std::move(target);
  state_->get = std::move(get);
  state_->set = std::move(set);
  state_->to = to;
  state_->duration = std::max<double>(duration.count(), 0);
  // There is no separate start: the tween plays from the next AdvanceTweens, so its options should
  // be set before that.
  Running().push_back(state_);
}

// Every option goes through here and does nothing on an empty handle or a finished tween. The
// result shares the same state, which allows chaining.
Tween Tween::Edit(const std::function<void(TweenState&)>& edit) const {
  if (Active()) edit(*state_);
  return *this;
}

Tween Tween::From(MotionValue value) const {
  return Edit([&](TweenState& tween) {
    tween.from = value;
    // Shown at once, so the object already has this value during a delay.
    if (tween.set) tween.set(value);
  });
}

Tween Tween::Relative() const {
  return Edit([](TweenState& tween) { tween.relative = true; });
}

Tween Tween::WithEase(Curve ease) const {
  return Edit([&](TweenState& tween) { tween.ease = std::move(ease); });
}

Tween Tween::WithDelay(Seconds delay) const {
  return Edit([&](TweenState& tween) { tween.delay = std::max<double>(delay.count(), 0); });
}

Tween Tween::WithLoops(int count, LoopType type) const {
  return Edit([&](TweenState& tween) {
    // Below 0 means endless.
    tween.loops = count == 0 ? 1 : count;
    tween.loop_type = type;
  });
}

Tween Tween::WithId(int id) const {
  return Edit([&](TweenState& tween) { tween.id = id; });
}

Tween Tween::InRealTime() const {
  return Edit([](TweenState& tween) { tween.real_time = true; });
}

Tween Tween::OnStart(Ref<const Tracked> owner, Action action) const {
  // An empty action is stored empty, so that the tests before the calls still skip it.
  return Edit([&](TweenState& tween) { tween.on_start = action ? Owned(owner, action) : Action(); });
}

Tween Tween::OnUpdate(Ref<const Tracked> owner, Action action) const {
  return Edit([&](TweenState& tween) { tween.on_update = action ? Owned(owner, action) : Action(); });
}

Tween Tween::OnComplete(Ref<const Tracked> owner, Action action) const {
  return Edit([&](TweenState& tween) { tween.on_complete = action ? Owned(owner, action) : Action(); });
}

Tween Tween::Append(const Tween& part) const {
  return Edit([&](TweenState& sequence) {
    // Taken before Add makes the sequence longer. After a part of 1 s, one of 2 s starts at 1; a
    // Join then also starts at 1, and the whole lasts 3 s.
    sequence.last_appended = sequence.duration;
    sequence.Add(sequence.last_appended, part.state_);
  });
}

Tween Tween::Join(const Tween& part) const {
  return Edit([&](TweenState& sequence) { sequence.Add(sequence.last_appended, part.state_); });
}

// Leaves `last_appended` alone, so a later Join still goes with the last appended part.
Tween Tween::Insert(Seconds at, const Tween& part) const {
  return Edit([&](TweenState& sequence) { sequence.Add(at.count(), part.state_); });
}

Tween Tween::AppendInterval(Seconds interval) const {
  return Edit([&](TweenState& sequence) {
    sequence.last_appended = sequence.duration;
    sequence.duration += interval.count();
  });
}

Tween Tween::AppendCallback(Action action) const {
  // An empty sequence has no length, so it completes as soon as its start is reached.
  return Edit([&](TweenState& sequence) { Append(Sequence(sequence.target).OnComplete(sequence.target, action)); });
}

bool Tween::Active() const { return state_ && state_->Active(); }

void Tween::Kill() const {
  // The value stays where it is and `on_complete` is not called; the next AdvanceTweens releases
  // the rest.
  Edit([](TweenState& tween) { tween.ended = true; });
}

void Tween::Complete() const {
  // A callback may assign to this very handle.
  if (const auto state = state_; Active()) Finish(*state);
}

Pause Tween::operator co_await() const {
  // Also resumes when the tween is killed or its target is gone, not only when it completes.
  return WaitWhile([tween = *this] { return tween.Active(); });
}

Tween Sequence(Ref<const Tracked> owner) {
  // Linear, because the default OutQuad would distort the timing of the parts.
  return Tween(std::move(owner), nullptr, nullptr, 0, Seconds()).WithEase(Ease::Linear);
}

void KillTweens(const Ref<const Tracked>& target) {
  // Only active tweens are visited, so assigning false cannot revive a finished one. Parts are
  // skipped: they end with their sequence.
  ForEachActive([&](TweenState& tween) { tween.ended = tween.target == target; });
}

void CompleteTweens(const Ref<const Tracked>& target) {
  ForEachActive([&](TweenState& tween) {
    if (tween.target == target) Finish(tween);
  });
}

bool IsTweening(const Ref<const Tracked>& target) {
  return std::ranges::any_of(Running(), [&](const auto& tween) { return tween->Active() && tween->target == target; });
}

void KillTweensWithId(int id) {
  // A tween without an id is equal to no number.
  ForEachActive([id](TweenState& tween) { tween.ended = tween.id == id; });
}

Tween MoveTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration) {
  return TweenProperty(object, &SceneObject::AnchoredPosition, &SceneObject::SetAnchoredPosition, position, duration);
}

Tween MoveXTo(const Ref<SceneObject>& object, float x, Seconds duration) {
  return MoveAxis(object, &SceneObject::AnchoredPosition, &SceneObject::SetAnchoredPosition, 0, x, duration);
}

Tween MoveYTo(const Ref<SceneObject>& object, float y, Seconds duration) {
  return MoveAxis(object, &SceneObject::AnchoredPosition, &SceneObject::SetAnchoredPosition, 1, y, duration);
}

Tween MoveLocalTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration) {
  return TweenProperty(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, position, duration);
}

Tween MoveLocalXTo(const Ref<SceneObject>& object, float x, Seconds duration) {
  return MoveAxis(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, 0, x, duration);
}

Tween MoveLocalYTo(const Ref<SceneObject>& object, float y, Seconds duration) {
  return MoveAxis(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, 1, y, duration);
}

Tween MoveWorldTo(const Ref<SceneObject>& object, Vec2 position, Seconds duration) {
  return TweenProperty(object, &SceneObject::WorldPosition, &SceneObject::SetWorldPosition, position, duration);
}

Tween MoveAlongBezier(const Ref<SceneObject>& object, Vec2 control1, Vec2 control2, Vec2 end, Seconds duration) {
  // The start is read here, when the tween is made, and not when it begins, as MoveTo does.
  return TweenValue(object, 0.0f, 1, duration, [=, start = object->WorldPosition()](float t) {
    const float u = 1 - t;
    object->SetWorldPosition(u * u * u * start + 3 * u * u * t * control1 + 3 * u * t * t * control2 + t * t * t * end);
  });
}

Tween ScaleTo(const Ref<SceneObject>& object, MotionValue scale, Seconds duration) {
  const auto set = [](SceneObject& scaled, Vec2 value) { scaled.SetScale(value); };
  return TweenProperty(object, &SceneObject::Scale, set, scale, duration);
}

Tween RotateTo(const Ref<SceneObject>& object, float degrees, Seconds duration) {
  return TweenProperty(object, &SceneObject::Rotation, &SceneObject::SetRotation, degrees, duration);
}

Tween SizeDeltaTo(const Ref<SceneObject>& object, Vec2 size, Seconds duration) {
  return TweenProperty(object, &SceneObject::SizeDelta, &SceneObject::SetSizeDelta, size, duration);
}

Tween PunchScale(const Ref<SceneObject>& object, MotionValue amount, Seconds duration, int vibrato, float elasticity) {
  // The amount is an offset, since PunchValue makes the tween relative, and the scale comes back
  // to where it began.
  return PunchValue(ScaleTo(object, amount, duration), vibrato, elasticity);
}

Tween PunchPosition(const Ref<SceneObject>& object, Vec2 amount, Seconds duration, int vibrato, float elasticity) {
  return PunchValue(MoveTo(object, amount, duration), vibrato, elasticity);
}

Tween PunchValue(Tween tween, int vibrato, float elasticity) {
  return tween.Relative().Edit([&](TweenState& punch) {
    // At least 2, for one swing out and one back.
    const int count = std::max(2, static_cast<int>(vibrato * punch.duration));
    punch.swings = {0};
    for (int swing = 0; swing < count - 1; ++swing) {
      // A vibrato of 10 over 0.5 s gives a count of 5, and with an elasticity of 1 the weights 0,
      // 1, -0.8, 0.6, -0.4, 0. An elasticity of 0 turns the negative ones into 0, so the value
      // never passes its start.
      const float strength = 1 - static_cast<float>(swing) / static_cast<float>(count);
      punch.swings.push_back(swing % 2 == 0 ? strength : -strength * std::clamp(elasticity, 0.0f, 1.0f));
    }
    punch.swings.push_back(0);
  });
}

}  // namespace tidemates
