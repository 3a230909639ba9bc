/*
 * Opens a legal page on a tap, chosen by the key set in the scene data.
 */
#include "integrations/sharing/hyperlink.h"

#include "core/app/constants.h"
#include "core/util/vq_application.h"
#include "engine/base/strings.h"

namespace tidemates {

REGISTER_COMPONENT(Hyperlink);

void Hyperlink::Describe(Schema<Hyperlink>& schema) { schema.Field("keyCode", &Hyperlink::keyCode_).Required(); }

void Hyperlink::OnPointerClick(const PointerEvent&) {
  // Case and outer blanks are dropped, so " ReadTS " still opens the terms.
  const std::string key = ToLower(Trim(keyCode_));
  if (key == "readts") VQApplication::OpenURL(Constants::URL_TC);
  if (key == "readprivacy") VQApplication::OpenURL(Constants::URL_PRIVACY);
}

}  // namespace tidemates
