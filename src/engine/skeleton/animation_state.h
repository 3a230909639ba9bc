// The animations that a skeleton is playing, on numbered tracks. A higher track wins in whatever it has keys for, and
// what no track has keys for is in the setup pose.
#pragma once

#include <deque>
#include <map>

#include "engine/skeleton/skeleton.h"

namespace tidemates {

// What the bones of an animation fade in from when nothing played on its track before.
enum class MixBlend {
  Replace,  // what the lower tracks give
  First,    // the setup pose
};

struct TrackEntry {
  const SkeletonClip* animation = nullptr;  // null on a track that was emptied
  bool loop = false;                        // otherwise it holds its last frame
  float timeScale = 1;
  float trackTime = 0;    // seconds into the animation
  float mixDuration = 0;  // seconds over which its bones fade in; slots change at once
  MixBlend mixBlend = MixBlend::Replace;
};

class AnimationState {
 public:
  // `default_mix` is the mix duration of an animation that follows another.
  AnimationState(SkeletonDataPtr data, float default_mix) : data_(std::move(data)), default_mix_(default_mix) {}

  // These return the new entry, to be adjusted at once; null, with nothing changed, when there is no such animation.

  // Drops the track's queue.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Starts when the one before it has played through once.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop);

  // Fades the track's animation out.
  void SetEmptyAnimation(int track, float mix_duration);
  void ClearTrack(int track) { tracks_.erase(track); }
  void ClearTracks() { tracks_.clear(); }
  // Null when the track plays nothing.
  const TrackEntry* GetCurrent(int track) const;

  void Update(float seconds);
  void Apply(Skeleton& skeleton) const;

 private:
  struct Track {
    TrackEntry current;
    TrackEntry previous;
    float mix_time = 0;
    std::deque<TrackEntry> queue;

    void Begin(const TrackEntry& entry);
  };

  SkeletonDataPtr data_;
  float default_mix_;
  std::map<int, Track> tracks_;
};

}  // namespace tidemates
