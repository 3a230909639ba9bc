// The store popup.
#pragma once

#include <string>

#include "engine/base/event.h"

namespace tidemates {

// Incomplete: shows nothing, and closes at once.
class PopupStore {
 public:
  static inline Event<bool> OnStoreOpened;

  // `store_context` tells analytics why it opened. When the store is open already, `on_close` never runs.
  static void Show(const std::string& /*store_context*/, const Action& on_close = {}) {
    if (on_close) on_close();
  }
};

}  // namespace tidemates
