// Plays a compiled story without the game.
#pragma once

#include <iosfwd>
#include <string>

#include "story/runtime/program.h"

namespace tidemates::script {

// Writes each line, command and option to `out` and reads option numbers, from 1, from `in`.
// False when the input ends before the story does. Throws Tessel::Error.
bool PlayInTerminal(const TesselProgram& story, const std::string& start_node, std::istream& in, std::ostream& out);

}  // namespace tidemates::script
