// Loops one animation on a track of the skeleton on its object.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class SpineLoopAnim : public Component {
 public:
  static void Describe(Schema<SpineLoopAnim>& schema);

  // False when there is no built skeleton, or the animation is already looping.
  bool PlayAnim(const std::string& name);

 private:
  void OnStarted() override { Restart(); }
  void OnEnabled() override { Restart(); }
  void Restart();

  int loopTrack_ = 2;
  float timeScale_ = 1;
  std::string loopAnimation_;
  bool playOnStart_ = true;
  std::string playingNow_;
};

}  // namespace tidemates
