// Slides a panel between two places. Each slide begins at its own end, even in the middle of the other.
#pragma once

#include "engine/anim/tween.h"
#include "engine/scene/component.h"

namespace tidemates {

class SlidePanel : public Component {
 public:
  static void Describe(Schema<SlidePanel>& schema);

  void SlideIn();
  void SlideOut();
  void TogglePanel() { slideIn ? SlideOut() : SlideIn(); }

  // Whether the panel is in, or on its way there.
  bool slideIn = false;

 private:
  void OnStarted() override;

  Ref<SceneObject> panel_;
  Curve easeIn_ = Ease::InOutSine;
  Curve easeOut_ = Ease::OutSine;
  Seconds durationIn_ = 1s;
  Seconds durationOut_ = 1s;
  Vec2 startPosition_;
  Vec2 endPosition_;
  Tween currentTween_;
};

}  // namespace tidemates
