// A scene's background: the root of a book's template "Scenes/<name>". Its animator's entry state ends by calling
// `EndCutscene`; without that call the story waits eight seconds.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class NarrativeScene : public Component {
 public:
  // Of the background made last.
  static inline std::string currentSceneName;

  static void Describe(Schema<NarrativeScene>& schema);

  // Also switches the stage to the layout that the name asks for. Without an animation the scene stands still.
  // Empty, with a warning, when the book has no such scene.
  static Ref<NarrativeScene> InstanceTemplate(const std::string& book_key, const std::string& scene_name,
                                              const std::string& anim_name, const Ref<SceneObject>& root);
  // The scene's own televisions, for one speaker and for two; empty when it has none.
  static Ref<SceneObject> GetOneNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name);
  static Ref<SceneObject> GetTwoNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name);

  void PlayAnim(const std::string& name);

  // For the events of its clips.
  void EndCutscene();
  void ShowSeparator();
};

}  // namespace tidemates
