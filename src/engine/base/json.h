// JSON trees that keep their key order, and reading that forgives what people and servers write.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

// Mind the braces: `Json copy{other}` is a list holding `other`.
using Json = nlohmann::ordered_json;

// Accepts a byte-order mark, single quotes, comments and trailing commas; refuses nesting beyond 128 levels.
// Throws `DataError`.
Json ParseJson(std::string_view text);
std::optional<Json> TryParseJson(std::string_view text);

// Compact unless `indent` is 0 or more. Never throws: bytes that are not UTF-8 are replaced.
std::string DumpJson(const Json& value, int indent = -1);

// The member's value; a null value when `object` is no object or lacks the key.
const Json& Member(const Json& object, std::string_view key);
const Json& MemberIgnoreCase(const Json& object, std::string_view key);

// Each also takes the value written as a text; `AsInteger` cuts a fraction off and `AsText` writes any scalar.
std::optional<std::int64_t> AsInteger(const Json& value);
std::optional<double> AsNumber(const Json& value);
std::optional<bool> AsBool(const Json& value);
std::optional<std::string> AsText(const Json& value);

// The value written down as the game writes values: a text as it stands, a truth value as "True" or "False", null as
// the empty text and anything else as compact JSON.
std::string PlainText(const Json& value);

}  // namespace tidemates
