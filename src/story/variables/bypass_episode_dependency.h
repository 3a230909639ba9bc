// Substitutes for the variables that a tester lacks after opening an episode out of order: for each, the value that the
// book's programs assign to it first. The programs are scanned, not run.
#pragma once

#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "story/runtime/value.h"

namespace tidemates {

namespace Tessel {
struct Instruction;
}

namespace BypassEpisodeDependency {

struct SetCommand {
  Tessel::Value::Backing GetValue() const { return value.BackingValue(); }

  std::string key;  // upper case
  Tessel::Value value;
};

// Scans the current book up to and including its playing episode, at once, and ends a frame later. A program that
// cannot be loaded leaves nothing to look up.
Routine Init();
void RunInstruction(const Tessel::Instruction& instruction);

// False for a variable that no program assigns.
Tessel::Value GetValue(std::string_view key);
std::string GetEpisodeCode();

}  // namespace BypassEpisodeDependency
}  // namespace tidemates
