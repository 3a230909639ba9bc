/*
 * Plays clips on tracks and turns them into a pose. `SetAnimation`, `AddAnimation` and
 * `SetEmptyAnimation` fill a track's entries, `Update` moves their clocks on and starts queued
 * ones, and `Apply` then builds a whole new pose, track by track in rising number. It begins at
 * the setup pose, so nothing carries over from the pose that the skeleton had. Entries point to
 * clips inside the shared data, which `data_` keeps alive.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

namespace tidemates {
namespace {

template <class Value>
using Keys = std::vector<SkeletonClip::Key<Value>>;

template <class Value>
auto KeyAfter(const Keys<Value>& keys, float time) {
  // A key at exactly `time` counts as reached, and of several keys with one time the last does.
  return std::ranges::upper_bound(keys, time, {}, &SkeletonClip::Key<Value>::time);
}

template <class Value>
Value Sample(const Keys<Value>& keys, float time) {
  const auto next = KeyAfter(keys, time);
  if (next == keys.begin()) return next->value;
  const auto& last = next[-1];
  if (next == keys.end()) return last.value;
  return glm::mix(last.value, next->value, (time - last.time) / (next->time - last.time));
}

void ApplyEntry(const TrackEntry& entry, const SkeletonData& data, SkeletonPose& pose) {
  if (entry.animation == nullptr) return;
  const SkeletonClip& clip = *entry.animation;
  // A looping entry wraps: 2.5 s into a clip of 1 s samples at 0.5. A duration of 0 is kept from
  // `fmod`, which would give NaN.
  const float time = entry.loop && clip.duration > 0 ? std::fmod(entry.trackTime, clip.duration) : entry.trackTime;
  for (const SkeletonClip::BoneKeys& keys : clip.bones) {
    const BonePose& setup = data.Bones()[keys.bone].setup;
    BonePose& bone = pose.bones[keys.bone];
    if (!keys.translate.empty()) bone.position = setup.position + Sample(keys.translate, time);
    if (!keys.rotate.empty()) bone.rotation = setup.rotation + Sample(keys.rotate, time);
    if (!keys.scale.empty()) bone.scale = setup.scale * Sample(keys.scale, time);
  }
  for (const SkeletonClip::SlotKeys& keys : clip.slots) {
    const auto next = KeyAfter(keys.names, time);
    if (next != keys.names.begin()) pose.slots[keys.slot] = next[-1].value;
  }
}

BonePose Mix(const BonePose& from, const BonePose& to, float share) {
  return {glm::mix(from.position, to.position, share), glm::mix(from.rotation, to.rotation, share),
          glm::mix(from.scale, to.scale, share)};
}

bool HasPlayedThrough(const TrackEntry& entry) {
  return entry.animation == nullptr || entry.trackTime >= entry.animation->duration;
}

}  // namespace

void AnimationState::Track::Begin(const TrackEntry& entry) {
  previous = std::exchange(current, entry);
  mix_time = 0;
}

TrackEntry* AnimationState::SetAnimation(int track_index, std::string_view name, bool loop) {
  const SkeletonClip* clip = data_->FindAnimation(name);
  if (clip == nullptr) return nullptr;
  Track& track = tracks_[track_index];
  track.queue.clear();
  // The mix is chosen while `current` is still the old entry: on a track that played nothing, the
  // animation starts in full.
  track.Begin({.animation = clip, .loop = loop, .mixDuration = track.current.animation != nullptr ? default_mix_ : 0});
  return &track.current;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop) {
  const SkeletonClip* clip = data_->FindAnimation(name);
  if (clip == nullptr || GetCurrent(track) == nullptr) return SetAnimation(track, name, loop);
  return &tracks_[track].queue.emplace_back(TrackEntry{.animation = clip, .loop = loop, .mixDuration = default_mix_});
}

void AnimationState::SetEmptyAnimation(int track_index, float mix_duration) {
  Track& track = tracks_[track_index];
  track.queue.clear();
  track.Begin({.mixDuration = mix_duration});
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
  const auto found = tracks_.find(track);
  return found != tracks_.end() && found->second.current.animation != nullptr ? &found->second.current : nullptr;
}

void AnimationState::Update(float seconds) {
  for (auto& [index, track] : tracks_) {
    track.current.trackTime += seconds * track.current.timeScale;
    track.previous.trackTime += seconds * track.previous.timeScale;
    track.mix_time += seconds;
    if (!track.queue.empty() && HasPlayedThrough(track.current)) {
      // `Begin` copies the front entry, so it has to run before `pop_front` destroys it.
      track.Begin(track.queue.front());
      track.queue.pop_front();
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  SkeletonPose pose = SkeletonPose::Setup(*data_);
  for (const auto& [index, track] : tracks_) {
    const TrackEntry& entry = track.current;
    // Also catches a mix duration of 0, by which the share below could not be divided.
    if (track.mix_time >= entry.mixDuration) {
      ApplyEntry(entry, *data_, pose);
      continue;
    }
    SkeletonPose from = pose;
    if (entry.mixBlend == MixBlend::First && entry.animation != nullptr) {
      for (const auto& keys : entry.animation->bones) from.bones[keys.bone] = data_->Bones()[keys.bone].setup;
    }
    // Comes after the reset to the setup pose, so `MixBlend::First` shows only in bones that the
    // previous entry has no keys for.
    ApplyEntry(track.previous, *data_, from);
    ApplyEntry(entry, *data_, pose);
    for (std::size_t bone = 0; bone < pose.bones.size(); ++bone) {
      // 0.05 s into a mix of 0.2 s, the new pose has a share of 0.25. Where the entry was emptied,
      // `pose` is still that of the lower tracks, and the bones fade back to it.
      pose.bones[bone] = Mix(from.bones[bone], pose.bones[bone], track.mix_time / entry.mixDuration);
    }
  }
  skeleton.SetPose(std::move(pose));
}

}  // namespace tidemates
