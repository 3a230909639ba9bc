// The overlay under which scenes change: it covers the screen, loads the scene and uncovers it.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Animator;
class SkeletalView;

class ScreenLoader : public Component {
 public:
  // Raised with the scene's name as soon as it is asked for.
  static inline Event<const std::string&> onSceneLoaded;

  static void Describe(Schema<ScreenLoader>& schema);

  // With `manual_fade_out` the screen stays covered until the new scene calls `FadeOut`. An overlay that is already
  // open is replaced, and the scene then loads at once. Throws when the overlay's template is missing.
  static void Open(const std::string& new_screen, bool manual_fade_out = false);
  // Does nothing without an open overlay.
  static void FadeOut();
  static Ref<ScreenLoader> IsOpen();
  static void CloseNow();

 private:
  void PlayAnim(std::string_view name, std::optional<float> skeletal_speed = {});
  void LoadScene();
  Routine CR_Enter();
  Routine CR_Exit();

  Seconds timeIn_ = 2s;
  Seconds timeOut_ = 2s;
  float speedIn_ = 2;
  float speedOut_ = 0.5f;
  Ref<SkeletalView> skeleton_;
  Ref<Animator> anim_;

  std::string sceneName_;
  bool manualFadeOut_ = false;
};

}  // namespace tidemates
