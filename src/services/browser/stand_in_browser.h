// Writes addresses to the journal instead of opening them.
#pragma once

#include "services/browser/browser.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

class StandInBrowser final : public Browser, private StandIn {
 public:
  StandInBrowser() : StandIn("browser") {}

 private:
  void Launch(const std::string& address) override { Note("open", {{"address", address}}); }
};

}  // namespace tidemates::services
