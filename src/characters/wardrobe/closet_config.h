// The remote overrides of closet prices.
#pragma once

#include <string_view>

// Incomplete: does not read the remote record.
namespace tidemates::ClosetConfig {

inline void LoadJson(std::string_view /*json*/) {}

}  // namespace tidemates::ClosetConfig
