// The short cut-scene that introduces a cast member when the story first meets them.
#pragma once

#include "characters/cast/cast_cutscene.h"

namespace tidemates {

class TidemateCTS final : public CastCutscene {
 public:
  static void Describe(Schema<TidemateCTS>& schema);

  // Records the member as met and plays their cut-scene, or the default one. `on_show` runs when it covers the screen;
  // `on_hide` when the story should come back, and again at the end; `on_complete` once at the end, or at once when
  // nothing can be played.
  static Ref<TidemateCTS> Instance(std::string_view book_key, std::string_view tidemate_key, Action on_show,
                                   Action on_hide, Action on_complete);

  void PlayAnimCTS_Finish() override;

 private:
  void OnStarted() override;
  void OnDestroyed() override;
  void LoadCharacter() override;

  std::string tidemateKey_;
  Ref<SceneObject> tidemateRoot_;
  AvatarDress tidemateDress_ = AvatarDress::SWIMWEAR;
  bool isFinishing_ = false;
};

class TidemateCTS_Anim final : public CutsceneRelay {
 public:
  static void Describe(Schema<TidemateCTS_Anim>& schema);
};

}  // namespace tidemates
