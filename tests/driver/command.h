// A command of the script language. A new one is a file in commands/ that holds a line like this:
//
//   const Command kWait("wait", "SECONDS", "lets time pass", [](Driver& driver, std::string_view arguments) { ... });
#pragma once

#include <string>
#include <string_view>

namespace tidemates::driver {

class Driver;

struct Command {
  // Throws when the line does not hold. `arguments` is the rest of the line, trimmed.
  using Function = void (*)(Driver& driver, std::string_view arguments);

  // Registers the command, which has to be a static object. A `usage` that is empty or opens with "[" lets the
  // arguments be left out.
  Command(std::string_view name, std::string_view usage, std::string_view summary, Function function);

  // Throws for an unknown command, and for arguments that are missing or not wanted.
  static void Run(Driver& driver, std::string_view name, std::string_view arguments);
  // One line for each command.
  static std::string Help();

  std::string_view usage;
  std::string_view summary;
  Function function;
};

}  // namespace tidemates::driver
