// Moves one speaker between their resting place and their places in the close view, in focus and out of it.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class SwitchViewTransition : public Component {
 public:
  struct Info {
    Ref<SceneObject> objective;
    Vec2 position;
    Vec2 scale;
  };

  static void Describe(Schema<SwitchViewTransition>& schema);

  void Init(Seconds duration);
  bool Initialized() const { return initialized_; }

  // Into the diary room's close-up, or back to rest.
  void StartTransition(bool zoom_in);
  void StartFocusTranstition(bool focus);
  Info GetInfo(bool focus) const;
  // Ends the objective's tweens once they have played out.
  void FinishNow();

 private:
  void OnCreated() override;

  Ref<SceneObject> objective_;
  Ref<SceneObject> focusTransform_, outOfFocusTransform_;  // Markers beside the objective.
  bool initialized_ = false;
  Seconds duration_{};
  Vec2 startPosition_{};
  Vec2 startScale_{1, 1};
};

}  // namespace tidemates
