// Plays one clip at a time, at any speed and in either direction.
//
//   <ClipPlayer clips="Popups/PopupBGIn" playAutomatically="false"/>
#pragma once

#include <deque>
#include <map>

#include "engine/anim/clip_rig.h"

namespace tidemates {

class ClipPlayer : public Component {
 public:
  // Where one clip stands. Both values may be set at any time.
  struct State {
    ClipPtr clip;
    // Before the start or beyond the end the clip holds that pose until it gets there. 0 again once it has stopped.
    Seconds time{};
    // Below 0 it plays backwards.
    float speed = 1;

    Seconds Length() const { return clip->length; }
  };

  static void Describe(Schema<ClipPlayer>& schema);

  // Whether the first clip plays whenever the player is enabled.
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
  // Ignores the time scale.
  void SetRealTime(bool real_time) { realTime_ = real_time; }
  void AddClip(ClipPtr clip, const std::string& name);
  bool HasClip(std::string_view name) const { return states_.contains(name) || clips_.Find(name); }
  const ClipList& Clips() const { return clips_; }
  // Throws `DataError` for an unknown clip.
  State& GetState(std::string_view name);

  // Stops any other clip and plays on from this one's time; backwards from its end if that is 0. An unknown clip is
  // logged and gives false.
  bool Play(std::string_view name);
  // After those that are playing or queued.
  void PlayQueued(std::string_view name);
  // Leaves the objects as they are.
  void Stop();
  // Applies the pose of the playing clip now instead of later in the frame.
  void Sample();
  // Applies a pose without playing.
  void SampleAt(std::string_view name, Seconds time);

  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const;

 private:
  void OnEnabled() override;
  void OnDisabled() override { Stop(); }
  void LateUpdate() override;

  void Start(State& state);

  ClipList clips_;
  bool playAutomatically_ = true;
  bool realTime_ = false;

  std::map<std::string, State, std::less<>> states_;
  State* playing_ = nullptr;
  std::deque<State*> queue_;
  ClipRig rig_;
};

}  // namespace tidemates
