// Ties clips to the objects of one tree. The clip player and the animator each have one.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/scene/bindings.h"

namespace tidemates {

class ClipRig {
 public:
  // Puts the objects as `clip` has them at `time`. A clip is tied to `root`'s tree on first use; a track or event
  // that does not fit it is reported then, with its file and line, and left out.
  void Pose(SceneObject& root, const ClipPtr& clip, Seconds time);

  // Makes the calls passed on the way from `from` (included) to `to`, in either direction and however far apart. The
  // call at `to` is made only when that ends a clip that does not loop.
  void FireEvents(SceneObject& root, const ClipPtr& clip, Seconds from, Seconds to);

  // Throws `DataError` for the first track or event that does not fit the tree. Changes nothing.
  static void Check(SceneObject& root, const AnimationClip& clip);

 private:
  struct TiedClip {
    std::vector<std::function<void(float time)>> channels;
    std::vector<Bindings> calls;  // one for each cue
  };

  const TiedClip& Tie(SceneObject& root, const ClipPtr& clip);

  std::map<ClipPtr, TiedClip> tied_;
  // Where `dx` and `dy` count from, by target: its place when a clip first moved it.
  std::map<std::string, Vec2> rest_positions_;
};

}  // namespace tidemates
