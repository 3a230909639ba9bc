// What two runs of one script print alike when they leave the player alike: the times, the player's id and those of
// other accounts, and the values drawn at random, each written as one word.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tidemates::driver {

std::string Steady(const std::string& text, const std::string& uid);
nlohmann::json Steady(const nlohmann::json& value, const std::string& uid);

}  // namespace tidemates::driver
