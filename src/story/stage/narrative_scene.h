// A scene's background.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class NarrativeScene : public Component {
 public:
  // Of the background made last.
  static inline std::string currentSceneName;

  static Ref<NarrativeScene> InstanceTemplate(const std::string& book_key, const std::string& scene_name,
                                              const std::string& anim_name, const Ref<SceneObject>& root);
  // The scene's own television; empty when it has none.
  static Ref<SceneObject> GetOneNpcTvSceneTvImage(const std::string& book_key, const std::string& scene_name);
};

}  // namespace tidemates
