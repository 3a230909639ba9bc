// The remote overrides of closet prices: {"highward_1": {"closetPrices": {"daywear.3": 15}}}.
#pragma once

#include <string_view>

namespace tidemates::ClosetConfig {

inline constexpr std::string_view PRICES = "closetPrices";

// An empty text changes nothing; a malformed one drops the record.
void LoadJson(std::string_view json);
// In the current book; -1 when the record is silent.
int GetPrice(std::string_view item_key);

}  // namespace tidemates::ClosetConfig
