// Which web-shop banner a player sees.
#pragma once

#include <string_view>

// Incomplete: does not read the remote record.
namespace tidemates::WebshopBannerConfig {

inline void LoadFromJson(std::string_view /*json*/) {}

}  // namespace tidemates::WebshopBannerConfig
