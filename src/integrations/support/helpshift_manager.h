// The support desk.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: opens nothing.
class HelpshiftManager {
 public:
  static void ShowFAQs() {}
  static void ShowConversation() {}
};

}  // namespace tidemates
