// The player's close-up in the diary room.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: zooms nothing.
class DiaryRoomController : public Component {
 public:
  static inline bool isZoomInTriggerd = false;
};

}  // namespace tidemates
