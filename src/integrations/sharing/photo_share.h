// Photographs the dressed avatar and offers the picture to the device's share sheet. The cache keeps only the newest.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Camera;

class PhotoShare : public Component {
 public:
  static void Describe(Schema<PhotoShare>& schema);

  // Does nothing while a photo is being taken.
  void TakePhoto();

 private:
  void OnCreated() override;
  void OnDisabled() override { EndPose(); }

  Routine CR_TakePhoto();
  void EndPose();

  Ref<Camera> renderCamera_;
  Ref<SceneObject> showOnRender_;  // Active only while the photo is taken.
};

}  // namespace tidemates
