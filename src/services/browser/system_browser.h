// Hands addresses to the desktop's own opener.
#pragma once

#include "services/browser/browser.h"

namespace tidemates::services {

class SystemBrowser final : public Browser {
 private:
  void Launch(const std::string& address) override;
};

}  // namespace tidemates::services
