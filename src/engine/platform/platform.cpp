#include "engine/platform/platform.h"

#include <stdexcept>

namespace tidemates {
namespace {

// Never destroyed at exit: static objects that hold textures may outlive any other static, and need the context.
Platform* installed = nullptr;

}  // namespace

Platform& Platform::Current() {
  if (!installed) throw std::logic_error("No platform is installed");
  return *installed;
}

bool Platform::IsInstalled() { return installed != nullptr; }

void Platform::Install(std::unique_ptr<Platform> platform) {
  const std::unique_ptr<Platform> previous(installed);
  installed = platform.release();
}

}  // namespace tidemates
