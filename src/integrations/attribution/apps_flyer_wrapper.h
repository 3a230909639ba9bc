// The events that tell which campaigns bring players who stay and pay.
#pragma once

#include <string_view>

namespace tidemates {

// Incomplete: sends nothing.
namespace AppsFlyerWrapper {

inline void Send_AppOpened() {}
inline void Send_ChoiceGemsSpent(std::string_view /*id*/, int /*price*/) {}
inline void Send_ChoiceSelected(std::string_view /*id*/) {}

}  // namespace AppsFlyerWrapper

}  // namespace tidemates
