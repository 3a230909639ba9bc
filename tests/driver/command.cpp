/*
 * Keeps the table of script commands and runs a line by looking up its name, checking its
 * arguments and calling its function. Commands enter the table from their constructors, before
 * main.
 */
#include "driver/command.h"

#include <fmt/core.h>

#include <map>

#include "driver/script.h"

namespace tidemates::driver {
namespace {

// The table is a local static so that it exists for the first command, whichever file's statics
// are built first.
std::map<std::string_view, const Command*>& Commands() {
  static std::map<std::string_view, const Command*> commands;
  return commands;
}

}  // namespace

Command::Command(std::string_view name, std::string_view usage, std::string_view summary, Function function)
    : usage(usage), summary(summary), function(function) {
  // The table keeps the name as a view and the command by address, so both have to outlive it.
  if (!Commands().emplace(name, this).second) throw std::logic_error(fmt::format("Two commands are named {}", name));
}

void Command::Run(Driver& driver, std::string_view name, std::string_view arguments) {
  const auto found = Commands().find(name);
  if (found == Commands().end()) throw ScriptError(fmt::format("There is no command \"{}\"; see --help", name));
  const Command& command = *found->second;
  // With no "[", usage and arguments have to be both empty or both given: "wait" alone and "pause
  // 3" are refused.
  const bool fits = command.usage.starts_with('[') || command.usage.empty() == arguments.empty();
  if (!fits) throw ScriptError(fmt::format("Expected: {} {}", name, command.usage));
  command.function(driver, arguments);
}

std::string Command::Help() {
  std::string help = "Commands:";
  // The map is ordered, so the commands are listed by name.
  for (const auto& [name, command] : Commands()) {
    help += fmt::format("\n  {:<27} {}", fmt::format("{} {}", name, command->usage), command->summary);
  }
  return help;
}

}  // namespace tidemates::driver
