// A short cover for a change inside a scene, such as a new background or the closet opening. It goes with its scene.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Animator;

class TransitionFX : public Component {
 public:
  static constexpr std::string_view runtimeName = "TransitionFX";

  static void Describe(Schema<TransitionFX>& schema);

  // `fx_id` 0 keeps the template's look and 1 makes it black. A live overlay is used again, so one `Stop` ends it.
  static void Start(int fx_id = 0);
  static void Stop();
  static Ref<TransitionFX> Find();

 private:
  void OnCreated() override { Cover(); }

  void Cover();
  Routine CR_Stop();

  Ref<Animator> anim_;
  RoutineHandle stopping_;
};

}  // namespace tidemates
