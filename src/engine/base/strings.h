// Everyday work on UTF-8 texts. Case and blanks mean ASCII here: these are for keys, names and files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);

std::string Trim(std::string_view text, std::string_view characters = " \t\r\n");
// True for an empty text too.
bool IsBlank(std::string_view text);
std::string_view WithoutPrefix(std::string_view text, std::string_view prefix);
std::string_view WithoutByteOrderMark(std::string_view text);

enum class EmptyParts { Keep, Drop };
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The whole text must be the value, apart from blanks around it. Numbers are finite; truth values ignore case.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

bool IsValidUtf8(std::string_view text);
// Counts code points.
std::size_t Utf8Length(std::string_view text);
// The longest start of the text that takes at most `bytes` and ends between two code points.
std::string_view CutUtf8(std::string_view text, std::size_t bytes);

}  // namespace tidemates
