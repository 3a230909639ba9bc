// A book's cut-scene, played in place of the story view: the root of the template "Prefabs/<name>" or
// "Prefabs/CTS_<name>". Its clip ends by calling `OnFinish`. The creation intro then leads a new player into character
// creation.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class NarrativeCutScene : public Component {
 public:
  static void Describe(Schema<NarrativeCutScene>& schema);

  // `on_show` runs as it starts, and `on_hide` when the story should come back, perhaps twice. `on_complete` runs once
  // at the end, or at once when nothing can be played; never when the story is left.
  static void Instance(const std::string& book_key, const std::string& cutscene, Action on_show, Action on_hide,
                       Action on_complete);

  void OnFinish();
  // Shows the story again behind the end of the clip.
  void OnRestoreNarrative();
  void OpenCreation();

 private:
  void OnDestroyed() override;
  void Close(const Ref<SceneObject>& creation_screen = nullptr);

  bool isCreationIntro_ = false;
  Action onHide_, onComplete_;
  bool isFinishing_ = false;
};

// Passes the last event of a clip that plays on a child.
class CTS_AnimRedirect : public Component {
 public:
  static void Describe(Schema<CTS_AnimRedirect>& schema);

  void OnFinish();

 private:
  Ref<NarrativeCutScene> narrativeCutscene_;
};

}  // namespace tidemates
