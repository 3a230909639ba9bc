// What a component that shows a skeleton offers to code that only starts its animations.
#pragma once

#include <string_view>

namespace tidemates {

class SkeletalView {
 public:
  virtual ~SkeletalView() = default;

  virtual void InitializeView() = 0;
  virtual void ClearTrack(int track) = 0;
  virtual void PlayOnce(int track, std::string_view animation, float speed) = 0;
  // Shows the tracks' present pose without moving time.
  virtual void ShowPose() = 0;
};

}  // namespace tidemates
