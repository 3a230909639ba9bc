// Photographs the dressed avatar and offers the picture to the device's share sheet.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: takes no photo. It belongs on the root of "Prefabs/Closet", whose "Photo" button is hidden until then.
class PhotoShare : public Component {
 public:
  void TakePhoto() {}
};

}  // namespace tidemates
