// What accompanies a crash report.
#pragma once

#include <string>

#include "services/services.h"

namespace tidemates::services {

class CrashReports : public Service {
 public:
  virtual void SetUncaughtErrorsFatal(bool fatal) = 0;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

}  // namespace tidemates::services
