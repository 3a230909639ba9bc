// The root of the popup layer. Its camera draws only while popups show.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class PopupsUI : public Component {
 public:
  static void Describe(Schema<PopupsUI>& schema);

  void CameraOnScene(bool show) { SetActive(goPopupCamera_, show); }

 private:
  void OnCreated() override { CameraOnScene(false); }
  void OnStarted() override;

  Ref<SceneObject> goPopupCamera_;
};

}  // namespace tidemates
