/*
 * Text is rewritten as strict JSON in one pass and only then parsed, so the parser itself needs no
 * leniency. Within that pass strings are copied by `CopyString`, comments become line breaks, and
 * a comma before a closing bracket is blanked. Parser errors and the depth check both surface as
 * `DataError`, which `TryParseJson` turns into an empty result. The readers below do not throw for
 * a value of the wrong type: they give a shared null or an empty optional.
 */
#include "engine/base/json.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/base/error.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Copying and writing a tree recurse, so its depth must be bounded.
constexpr int kMaxDepth = 128;

// Appends the string that opens at `at` in its strict form, and gives the position after it.
std::size_t CopyString(std::string_view text, std::size_t at, std::string& strict) {
  const char quote = text[at++];
  strict += '"';
  // A string that never closes gets no closing quote and yields a position past the end, which
  // stops the caller's loop and leaves the refusal to the parser.
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == quote) {
      strict += '"';
      break;
    }
    if (c == '\\' && at + 1 < text.size()) {
      // `\'` is no JSON escape, so it loses its backslash. Taking both characters here also keeps
      // an escaped quote from ending the string.
      if (text[++at] != '\'') strict += '\\';
      strict += text[at];
    } else if (c == '"' || static_cast<unsigned char>(c) < 0x20) {
      strict += fmt::format("\\u{:04x}", static_cast<int>(c));
    } else {
      strict += c;
    }
  }
  return at + 1;
}

std::size_t After(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t at = text.find(end, from);
  return at == std::string_view::npos ? text.size() : at + end.size();
}

std::string ToStrictJson(std::string_view text) {
  std::string strict;
  strict.reserve(text.size());
  int depth = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      at = CopyString(text, at, strict);
    } else if (c == '/' && (text.substr(at, 2) == "//" || text.substr(at, 2) == "/*")) {
      at = After(text, at + 2, text[at + 1] == '/' ? "\n" : "*/");
      strict += '\n';
    } else {
      if ((c == '{' || c == '[') && ++depth > kMaxDepth) throw DataError("JSON is nested too deeply");
      if (c == '}' || c == ']') {
        --depth;
        const std::size_t last = strict.find_last_not_of(" \t\r\n");
        if (last != std::string::npos && strict[last] == ',') strict[last] = ' ';
      }
      strict += c;
      ++at;
    }
  }
  return strict;
}

const Json& Null() {
  static const Json null;
  return null;
}

}  // namespace

Json ParseJson(std::string_view text) {
  try {
    return Json::parse(ToStrictJson(WithoutByteOrderMark(text)));
  } catch (const Json::exception& error) {
    throw DataError(error.what());
  }
}

std::optional<Json> TryParseJson(std::string_view text) {
  try {
    return ParseJson(text);
  } catch (const DataError&) {
    return std::nullopt;
  }
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The result points into `object` or at the shared null, so it must not outlive `object`.
const Json& Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return Null();
  for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
    if (name == key) return value;
  }
  return Null();
}

const Json& MemberIgnoreCase(const Json& object, std::string_view key) {
  // An exact match wins unless it is null: for "id", `{"Id": 5, "id": null}` gives 5.
  if (const Json& exact = Member(object, key); !exact.is_null() || !object.is_object()) return exact;
  for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
    if (EqualsIgnoreCase(name, key)) return value;
  }
  return Null();
}

std::optional<std::int64_t> AsInteger(const Json& value) {
  // Would wrap to a negative number if read as signed.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) return std::nullopt;
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) {
    // Tried before the double, which cannot hold every whole number above 2^53.
    if (const auto whole = ParseInt64(value.get_ref<const std::string&>())) return whole;
  }
  const auto number = AsNumber(value);
  // Written so that NaN fails as well; casting a number outside the range is undefined. "3.7"
  // passes and is cut to 3.
  if (!number || !(std::abs(*number) < 0x1p63)) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

std::optional<double> AsNumber(const Json& value) {
  if (value.is_number()) return value.get<double>();
  return value.is_string() ? ParseDouble(value.get_ref<const std::string&>()) : std::nullopt;
}

std::optional<bool> AsBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return value.is_string() ? ParseBool(value.get_ref<const std::string&>()) : std::nullopt;
}

std::optional<std::string> AsText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}

std::string PlainText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return value.is_null() ? "" : DumpJson(value);
}

}  // namespace tidemates
