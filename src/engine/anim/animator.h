// A set of states, each a clip of that name. It enters its default state whenever its object is activated, and a clip's
// `next`, `trigger` and `when` lead from state to state. A state that has played out holds its last pose.
//
//   <Animator clips="Core/TransitionFXClips"/>
#pragma once

#include <optional>
#include <set>

#include "engine/anim/clip_rig.h"

namespace tidemates {

class Animator : public Component {
 public:
  static void Describe(Schema<Animator>& schema);

  // From the start, unless the state is still playing. The pose is applied at once, unless the animator is disabled.
  // An unknown state is logged and gives false.
  bool Play(std::string_view state);
  // The same from `normalized_time`: 0 is the start and 1 the end.
  bool PlayFrom(std::string_view state, float normalized_time);

  // Enters the state whose clip has this `trigger`, if there is one.
  void SetTrigger(std::string_view trigger);
  // Turning true enters the state whose clip has this `when`; turning false leaves it for the default state.
  // Deactivating the object makes every parameter false.
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const { return true_parameters_.contains(parameter); }

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  bool HasState(std::string_view state) const { return clips_.Find(state) != nullptr; }
  const ClipList& Clips() const { return clips_; }
  // Null when it is in no state.
  const ClipPtr& CurrentClip() const { return current_; }
  bool IsInState(std::string_view state) const { return current_ && current_->name == state; }
  bool IsPlaying() const { return current_ && !played_out_; }

 private:
  void OnEnabled() override;
  void OnDisabled() override;
  void LateUpdate() override;

  void EnterDefault();
  void EnterBy(std::string AnimationClip::* condition, std::string_view name);

  ClipList clips_;
  // The first clip when left out; an empty name means no state.
  std::optional<std::string> defaultState_;
  float speed_ = 1;
  bool realTime_ = false;

  ClipPtr current_;
  Seconds time_{};
  bool played_out_ = false;
  std::set<std::string, std::less<>> true_parameters_;
  ClipRig rig_;
};

}  // namespace tidemates
