/*
 * Starts a looping animation on one skeleton track and remembers its name, so that asking for it
 * again does not start it over.
 */
#include "core/widgets/spine_loop_anim.h"

#include "engine/skeleton/skeleton_view.h"

namespace tidemates {

REGISTER_COMPONENT(SpineLoopAnim);

void SpineLoopAnim::Describe(Schema<SpineLoopAnim>& schema) {
  schema.Field("loopTrack", &SpineLoopAnim::loopTrack_);
  schema.Field("timeScale", &SpineLoopAnim::timeScale_);
  schema.Field("LoopAnimation", &SpineLoopAnim::loopAnimation_);
  schema.Field("playOnStart", &SpineLoopAnim::playOnStart_);
  schema.Method("PlayAnim", &SpineLoopAnim::PlayAnim);
}

void SpineLoopAnim::Restart() {
  // With the old name still stored, `PlayAnim` would take the animation as playing and refuse to
  // set it after the object is enabled again.
  playingNow_.clear();
  if (playOnStart_) PlayAnim(loopAnimation_);
}

bool SpineLoopAnim::PlayAnim(const std::string& name) {
  const auto skeleton = GetComponent<SkeletonView>();
  if (!skeleton || skeleton->State() == nullptr || name == playingNow_) return false;
  if (TrackEntry* entry = skeleton->State()->SetAnimation(loopTrack_, name, true)) {
    entry->timeScale = timeScale_;
    playingNow_ = name;
  } else {
    // Forgetting the name lets a later call for the earlier animation through.
    playingNow_.clear();
    Log::Warning("!Not found animation {}", name);
  }
  return true;
}

}  // namespace tidemates
