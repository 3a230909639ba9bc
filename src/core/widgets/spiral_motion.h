// Flies its object on an arc from one object to another, such as a reward into its counter, and then hides it.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class CanvasGroup;

class SpiralMotion : public Component {
 public:
  static void Describe(Schema<SpiralMotion>& schema);

  const Ref<SceneObject>& StartPoint() const { return startPoint_; }
  void SetStartPoint(const Ref<SceneObject>& point) { startPoint_ = point; }
  const Ref<SceneObject>& EndPoint() const { return endPoint_; }
  void SetEndPoint(const Ref<SceneObject>& point) { endPoint_ = point; }

  // Both replace a flight under way, whose `on_done` then never runs.
  void PlayAnimation() { PlayAnimation(nullptr); }
  void PlayAnimation(Action on_done);

  // In world units.
  float arcHeight = 1;
  Seconds duration = 2s;

 private:
  Routine CR_Fly(Action on_done);

  Ref<SceneObject> startPoint_;
  Ref<SceneObject> endPoint_;
  Ref<CanvasGroup> canvasGroup_;
};

}  // namespace tidemates
