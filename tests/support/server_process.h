// A real tidemates-server on a free loopback port, killed when this object goes.
#pragma once

#include <sys/types.h>

#include <string>

#include "engine/base/files.h"

namespace tidemates {

class ServerProcess {
 public:
  // Returns once the server listens; throws when it does not.
  explicit ServerProcess(const Path& data);
  ~ServerProcess() { Kill(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& Address() const { return address_; }
  pid_t Pid() const { return pid_; }
  // With no warning, as by kill -9.
  void Kill();

 private:
  pid_t pid_ = 0;
  std::string address_;
};

}  // namespace tidemates
