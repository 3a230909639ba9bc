// The device's share sheet. The game is not told what the player does there.
#pragma once

#include <string>

#include "engine/base/files.h"
#include "services/services.h"

namespace tidemates::services {

class Share : public Service {
 public:
  virtual void ShareText(const std::string& text) = 0;
  virtual void ShareFile(const Path& file) = 0;
};

}  // namespace tidemates::services
