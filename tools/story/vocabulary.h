// The commands and functions that the game gives to stories.
#pragma once

#include <span>
#include <string_view>

namespace tidemates::script {

struct GameFunction {
  std::string_view name;
  int parameters;  // Or Tessel::kAnyParameterCount.
};

std::span<const std::string_view> GameCommands();
std::span<const GameFunction> GameFunctions();

}  // namespace tidemates::script
