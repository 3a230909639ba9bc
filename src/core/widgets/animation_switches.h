// Widgets that stop an animation, or end an object's life.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Animator;

// Switches the animator of another object, for buttons and clip events.
class AnimationControl : public Component {
 public:
  static void Describe(Schema<AnimationControl>& schema);

  void EnableAnimation();
  void DisableAnimation();

 private:
  void OnStarted() override;

  Ref<SceneObject> targetObject_;
  Ref<Animator> targetAnimator_;
};

// Destroys its object once that has been active for `lifeTime`.
class Autodestroy : public Component {
 public:
  static void Describe(Schema<Autodestroy>& schema) { schema.Field("lifeTime", &Autodestroy::lifeTime_); }

 private:
  void OnEnabled() override;

  Seconds lifeTime_{};
};

}  // namespace tidemates
