// What the cut-scenes that present one character share. The template's clip keeps the time: its events call the shots
// through a `CutsceneRelay`.
#pragma once

#include <string>
#include <string_view>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

class AvatarTidemate;
class Button;
class Camera;
class Image;

class CastCutscene : public Component {
 public:
  static void Describe(Schema<CastCutscene>& schema);

  void PlayAnimCTS_Shot1();
  void PlayAnimCTS_Shot2();
  void PlayAnimCTS_Shot3();
  void PlayAnimCTS_RestoreNarrative();
  virtual void PlayAnimCTS_Finish();
  void Skip();

 protected:
  static constexpr char kSound[] = "tidemate_presentation";

  // Names and activates a new instance.
  void Begin(std::string name, std::string_view book_key, Action on_show, Action on_hide, Action on_complete);
  virtual void LoadCharacter() = 0;
  void ShowAvatar(const Ref<SceneObject>& root, std::string_view key, AvatarDress dress);
  // False, with the graphic hidden, when there is no such picture.
  bool ShowName(std::string_view path);

  void OnStarted() override;
  void OnDestroyed() override;

  std::string bookKey_;

 private:
  void OnEnabled() override;
  Routine CR_Load();
  void SetVisible(bool visible);

  Ref<SceneObject> canvasRoot_;
  Ref<Camera> rootCamera_;
  Ref<Image> nameGraphic_;
  Ref<Button> skip_;
  Ref<AvatarTidemate> tidemateInstance_;
  Action onShow_;
  Action onHide_;
  Action onComplete_;
};

// Sits beside a cut-scene's clip and passes its events on.
class CutsceneRelay : public Component {
 public:
  static void Describe(Schema<CutsceneRelay>& schema);

  void PlayAnimCTS_Shot1() { cutscene_->PlayAnimCTS_Shot1(); }
  void PlayAnimCTS_Shot2() { cutscene_->PlayAnimCTS_Shot2(); }
  void PlayAnimCTS_Shot3() { cutscene_->PlayAnimCTS_Shot3(); }
  void PlayAnimCTS_RestoreNarrative() { cutscene_->PlayAnimCTS_RestoreNarrative(); }
  void PlayAnimCTS_Finish() { cutscene_->PlayAnimCTS_Finish(); }

 protected:
  Ref<CastCutscene> cutscene_;
};

}  // namespace tidemates
