// The texts of lines, options and commands: from what a writer types to what the game expects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/story/expression.h"

namespace tidemates::script {

struct Wording {
  std::string text;  // With "{0}", "{1}", ... where expressions stood.
  Code code;         // Pushes their values in that order.
  int substitutions = 0;
  std::vector<std::string> shownVariables;  // `{$name}` that stays in the text for the game to fill in.
};

// All three throw Mistake.
Wording CompileLine(std::string_view source);
Wording CompileOptionText(std::string_view source);
Wording CompileCommandText(std::string_view source);

}  // namespace tidemates::script
