// A desktop has no identifier that a game should read, so each data folder is a device with a random one.
#pragma once

#include <string>

#include "engine/platform/data_folder.h"

namespace tidemates {

// 32 hexadecimal digits, made and stored on the first call.
std::string StoredDeviceId(const DataFolder& folder);

}  // namespace tidemates
