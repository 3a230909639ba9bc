// A short notice over the story.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: no scene has the panel.
class PopupOutFitAlert : public Component {
 public:
  static inline Ref<PopupOutFitAlert> Instance;

  void Hide() {}
};

}  // namespace tidemates
