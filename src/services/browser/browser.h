// Opening an address outside the game.
#pragma once

#include <string>

#include "services/services.h"

namespace tidemates::services {

class Browser : public Service {
 public:
  // Takes http, https, mailto and market addresses; anything else is logged and refused.
  bool Open(const std::string& address);

 private:
  virtual void Launch(const std::string& address) = 0;
};

}  // namespace tidemates::services
