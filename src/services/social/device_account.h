// Signing in with the account of the device's maker, which only some platforms have.
#pragma once

#include "services/services.h"

namespace tidemates::services {

class DeviceAccount : public Service {
 public:
  virtual bool IsSupported() const = 0;
};

}  // namespace tidemates::services
