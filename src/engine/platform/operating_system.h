// The system's name, release and processor, for a person to read.
#pragma once

#include <sys/utsname.h>

#include <string>

namespace tidemates {

inline std::string OperatingSystemDescription() {
  utsname system{};
  if (uname(&system) != 0) return "Unknown";
  return std::string(system.sysname) + ' ' + system.release + ' ' + system.machine;
}

}  // namespace tidemates
