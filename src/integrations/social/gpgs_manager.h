// The games-service sign-in, reached as `App::GPGS()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: signs nobody in.
class GPGSManager : public Component {
 public:
  static inline Event<> OnInitalized;

  void Init() { OnInitalized.Raise(); }
};

}  // namespace tidemates
