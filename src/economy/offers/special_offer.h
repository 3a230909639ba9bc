// The special offers.
#pragma once

#include <string_view>

// Incomplete: does not read the remote record.
namespace tidemates::SpecialOffer {

inline void LoadJson(std::string_view /*json*/) {}
inline bool IsActive() { return false; }

}  // namespace tidemates::SpecialOffer
