/*
 * Moves one current clip along in time and hands it to the rig, which poses the objects and fires
 * the events. Each way into a state goes through `PlayFrom`, which sets the clip, its time and
 * `played_out_` together; `LateUpdate` then advances them and follows `next` once a clip has
 * played out.
 */
#include "engine/anim/animator.h"

namespace tidemates {

REGISTER_COMPONENT(Animator);

void Animator::Describe(Schema<Animator>& schema) {
  schema.Field("clips", &Animator::clips_);
  schema.Field("defaultState", &Animator::defaultState_);
  schema.Field("speed", &Animator::speed_);
  schema.Field("realTime", &Animator::realTime_);
  schema.Method("Play", &Animator::Play);
  schema.Method("SetTrigger", &Animator::SetTrigger);
}

bool Animator::Play(std::string_view state) { return (IsInState(state) && IsPlaying()) || PlayFrom(state, 0); }

bool Animator::PlayFrom(std::string_view state, float normalized_time) {
  const ClipPtr clip = clips_.Find(state);
  if (!clip) {
    Log::Warning("\"{}\" has no animator state \"{}\"", ObjectRef().Name(), state);
    return false;
  }
  current_ = clip;
  time_ = clip->length * normalized_time;
  played_out_ = false;
  if (Enabled()) rig_.Pose(ObjectRef(), clip, time_);
  return true;
}

void Animator::SetTrigger(std::string_view trigger) { EnterBy(&AnimationClip::trigger, trigger); }

void Animator::SetBool(std::string_view parameter, bool value) {
  if (value == GetBool(parameter)) return;
  if (value) {
    true_parameters_.emplace(parameter);
    EnterBy(&AnimationClip::when, parameter);
  } else {
    true_parameters_.erase(std::string(parameter));
    if (current_ && current_->when == parameter) EnterDefault();
  }
}

void Animator::EnterBy(std::string AnimationClip::* condition, std::string_view name) {
  const auto found = std::ranges::find(clips_.clips, name, condition);
  // Clips without a `trigger` or `when` hold an empty string there, so an empty name must not
  // match. The first match in the list wins, and its state restarts even if it is already playing.
  if (!name.empty() && found != clips_.clips.end()) PlayFrom((*found)->name, 0);
}

void Animator::EnterDefault() {
  current_ = nullptr;
  // An unset default is not equal to "", so it goes on to the first clip.
  if (clips_.clips.empty() || defaultState_ == "") return;
  PlayFrom(defaultState_.value_or(clips_.clips.front()->name), 0);
}

void Animator::OnEnabled() {
  if (!current_) EnterDefault();
}

void Animator::OnDisabled() {
  // Disabling only the component pauses it.
  if (ObjectRef().ActiveInHierarchy()) return;
  current_ = nullptr;
  true_parameters_.clear();
}

void Animator::LateUpdate() {
  const Seconds step = (realTime_ ? Time::RealDelta() : Time::Delta()) * speed_;
  if (!IsPlaying() || step == 0s) return;
  const ClipPtr clip = current_;
  const Seconds from = time_;
  const Seconds to = time_ += step;
  // Settled before the events run: one that plays a state sets this back to false, and `next` is
  // then not followed. Time past the end is dropped: in a clip of 1 s, a step from 0.95 to 1.05
  // starts `next` at 0.
  played_out_ = !clip->loop && (step > 0s ? to >= clip->length : to <= 0s);
  rig_.Pose(ObjectRef(), clip, to);
  rig_.FireEvents(ObjectRef(), clip, from, to);
  // An event may have chosen another state meanwhile.
  if (current_ && played_out_ && !clip->next.empty()) PlayFrom(clip->next, 0);
}

}  // namespace tidemates
