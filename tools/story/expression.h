// Expressions of the story script, as instructions that leave one value on the stack.
#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "story/runtime/program.h"

namespace tidemates::script {

// A mistake in a piece of one line. The compiler adds the file and line.
struct Mistake : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Code = std::vector<Tessel::Instruction>;

Code CompileExpression(std::string_view source);

// Letters, digits and underscores, not starting with a digit.
bool IsName(std::string_view text);
bool IsVariable(std::string_view text);

}  // namespace tidemates::script
