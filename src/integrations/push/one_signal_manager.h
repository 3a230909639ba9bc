// Push messages, reached as `App::OneSignal()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: does not start the push service.
class OneSignalManager : public Component {
 public:
  static inline Event<> OnInitialized;

  void Init() { OnInitialized.Raise(); }
};

}  // namespace tidemates
