/*
 * Advances one playing state each frame and lets the rig pose it and fire its events. States are
 * made on first use and kept in a map, whose entries never move, so `playing_` and `queue_` can
 * point into it; no entry may be erased while they do.
 */
#include "engine/anim/clip_player.h"

namespace tidemates {

REGISTER_COMPONENT(ClipPlayer);

void ClipPlayer::Describe(Schema<ClipPlayer>& schema) {
  schema.Field("clips", &ClipPlayer::clips_);
  schema.Field("playAutomatically", &ClipPlayer::playAutomatically_);
  schema.Field("realTime", &ClipPlayer::realTime_);
  schema.Method("Play", &ClipPlayer::Play);
  schema.Method("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::AddClip(ClipPtr clip, const std::string& name) {
  if (!clip) throw DataError(fmt::format("no clip was given for \"{}\"", name));
  // Overwrites the state in place, with time 0 and speed 1, so a clip that is playing under this
  // name is swapped while it runs.
  states_[name] = {std::move(clip)};
}

ClipPlayer::State& ClipPlayer::GetState(std::string_view name) {
  if (const auto found = states_.find(name); found != states_.end()) return found->second;
  ClipPtr clip = clips_.Find(name);
  if (!clip) throw DataError(fmt::format("\"{}\" has no clip \"{}\"", ObjectRef().Name(), name));
  return states_[std::string(name)] = {std::move(clip)};
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const auto found = states_.find(name);
  return found != states_.end() && &found->second == playing_;
}

bool ClipPlayer::Play(std::string_view name) {
  if (!HasClip(name)) {
    Log::Warning("\"{}\" has no clip \"{}\"", ObjectRef().Name(), name);
    return false;
  }
  if (IsPlaying(name)) return true;
  Stop();
  Start(GetState(name));
  return true;
}

void ClipPlayer::PlayQueued(std::string_view name) {
  if (playing_ && HasClip(name)) {
    queue_.push_back(&GetState(name));
  } else {
    // An unknown clip also comes here: `Play` logs it and leaves the playing one alone.
    Play(name);
  }
}

void ClipPlayer::Start(State& state) {
  // At a speed of -1, a clip of 0.5 s thus begins at 0.5 instead of ending at once.
  if (state.speed < 0 && state.time <= 0s) state.time = state.Length();
  playing_ = &state;
}

void ClipPlayer::Stop() {
  if (playing_) playing_->time = {};
  playing_ = nullptr;
  queue_.clear();
}

void ClipPlayer::Sample() {
  if (playing_) rig_.Pose(ObjectRef(), playing_->clip, playing_->time);
}

void ClipPlayer::SampleAt(std::string_view name, Seconds time) { rig_.Pose(ObjectRef(), GetState(name).clip, time); }

void ClipPlayer::OnEnabled() {
  if (!playAutomatically_ || playing_ || clips_.clips.empty()) return;
  Play(clips_.clips.front()->name);
  Sample();
}

void ClipPlayer::LateUpdate() {
  if (!playing_) return;
  // A copy, which also keeps the clip alive if an event replaces the state.
  const State before = *playing_;
  const Seconds time = before.time + (realTime_ ? Time::RealDelta() : Time::Delta()) * before.speed;
  if (time == before.time) return;
  playing_->time = time;

  // The player's own state is settled first: a pose or an event may play, stop or deactivate it.
  if (!before.clip->loop && (before.speed > 0 ? time >= before.Length() : time <= 0s)) {
    // Cleared before the events, so that one which plays this same clip again starts it from 0
    // rather than finding it still playing.
    std::exchange(playing_, nullptr)->time = {};
    if (!queue_.empty()) {
      Start(*queue_.front());
      queue_.pop_front();
    }
  }
  rig_.Pose(ObjectRef(), before.clip, time);
  rig_.FireEvents(ObjectRef(), before.clip, before.time, time);
}

}  // namespace tidemates
