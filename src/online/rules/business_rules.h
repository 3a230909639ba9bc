// The conditions with which remote records target groups of players. A malformed condition is logged and false.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tidemates::BusinessRules {

// The braced form: "{gems>=100} and !{payer}". `int_params` are further facts by name.
bool CheckCondition(std::string_view condition, const std::map<std::string, int>& int_params = {});

// The plain form: "payer==false and gems<50", strictly left to right.
bool CheckConditionNew(std::string_view condition);

// In seconds. Without a creation time the first is 0; without a purchase the second counts from 1970.
int GetTimeSinceInstall();
int GetTimeSinceLastPurchase();

}  // namespace tidemates::BusinessRules
