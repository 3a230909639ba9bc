#include "engine/platform/device_id.h"

#include "engine/base/digest.h"
#include "engine/base/files.h"
#include "engine/base/random.h"

namespace tidemates {
namespace {

constexpr std::size_t kIdBytes = 16;

}  // namespace

std::string StoredDeviceId(const DataFolder& folder) {
  const Path file = folder.root / "device-id";
  if (const std::optional<std::string> stored = ReadFile(file)) {
    if (stored->size() == 2 * kIdBytes) return *stored;
    SetAside(file);
  }
  // Static, so that the run keeps one identifier even when the file cannot be written.
  static const std::string id = ToHex(Random::SecureBytes(kIdBytes));
  std::ignore = WriteFile(file, id);
  return id;
}

}  // namespace tidemates
