/*
 * Hides the cloud at creation and from then on sets it to whatever the canvas last reported
 * through OnTesselDownload; until the first report it stays hidden.
 */
#include "story/stage/narrative_cloud_icon.h"

#include "story/player/narrative_canvas.h"

namespace tidemates {

REGISTER_COMPONENT(NarrativeCloudIcon);

void NarrativeCloudIcon::Describe(Schema<NarrativeCloudIcon>& schema) {
  schema.Field("_narrativeCanvas", &NarrativeCloudIcon::narrativeCanvas_).Required();
  schema.Field("_cloud", &NarrativeCloudIcon::cloud_).Required();
}

void NarrativeCloudIcon::OnCreated() {
  cloud_->SetActive(false);
  narrativeCanvas_->OnTesselDownload.Subscribe(this, [this](bool cloud) { OnTesselDownload(cloud); });
}

}  // namespace tidemates
