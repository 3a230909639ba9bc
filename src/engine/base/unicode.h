// Letter case of any script, for what a player reads. Keys and file names use strings.h.
#pragma once

#include <string>
#include <string_view>

namespace tidemates::Unicode {

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Changes only the first letter.
std::string Capitalise(std::string_view text);

}  // namespace tidemates::Unicode
