// How stories read and write numbers and fill places in texts. None of it depends on the device's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidemates::Tessel {

// Takes a sign, a decimal point, an exponent and surrounding white space.
std::optional<double> ParseNumber(std::string_view text);
// The shortest text that reads back as the same number: "3", "-0.25", "1E+20", "NaN".
std::string FormatNumber(float number);

// Replaces every "{index}" in `text`.
void Substitute(std::string& text, std::size_t index, std::string_view value);

// FNV-1a. Names are a few letters long, and the machine looks one up for nearly every instruction.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    std::uint32_t hash = 2166136261U;
    for (const unsigned char letter : text) hash = (hash ^ letter) * 16777619U;
    return hash;
  }
};
// A table by name that can be searched with a string_view.
template <class T>
using NameTable = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace tidemates::Tessel
