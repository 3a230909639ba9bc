// Shows a cloud while the story player runs a downloaded program.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class NarrativeCanvas;

class NarrativeCloudIcon : public Component {
 public:
  static void Describe(Schema<NarrativeCloudIcon>& schema);

  void OnTesselDownload(bool cloud) { cloud_->SetActive(cloud); }

 private:
  void OnCreated() override;

  Ref<NarrativeCanvas> narrativeCanvas_;
  Ref<SceneObject> cloud_;
};

}  // namespace tidemates
