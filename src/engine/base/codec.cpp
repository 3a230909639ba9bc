/*
 * Turns loosely typed JSON into field values and back, throwing `DataError` when the input does
 * not fit. The `codec` readers convert one JSON value to a basic type, and the `Codec`
 * specialisations build on them, so a number and its text form take the same path. Vectors and
 * colours also accept an object, whose null parts leave the field unchanged. The strict flag in
 * the context decides whether comma-separated lists and unnamed enumeration numbers pass.
 */
#include "engine/base/codec.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates {
namespace codec {

void ThrowExpected(std::string_view what, const Json& found) {
  // `.60` cuts the dumped JSON to 60 characters, so a huge document cannot flood the message.
  throw DataError(fmt::format("expected {}, found {:.60}", what, DumpJson(found)));
}

std::int64_t ReadInteger(const Json& json, std::int64_t low, std::int64_t high) {
  // Both bounds are inclusive. For an unsigned 8-bit field the caller passes 0 and 255, so 256
  // throws here, before the caller narrows it.
  const auto value = AsInteger(json);
  if (!value || *value < low || *value > high) ThrowExpected("a whole number in range", json);
  return *value;
}

double ReadNumber(const Json& json) {
  const auto value = AsNumber(json);
  if (!value) ThrowExpected("a number", json);
  return *value;
}

std::string ReadText(const Json& json) {
  auto value = AsText(json);
  if (!value) ThrowExpected("a text", json);
  return std::move(*value);
}

std::int64_t ReadEnum(const Json& json, const EnumTable& names, const ReadContext& context) {
  const std::string name = ReadText(json);
  // The whole table is searched for an exact match first, so two names that differ only in case
  // still resolve correctly.
  for (const Case letter_case : {Case::Exact, Case::Ignore}) {
    if (const auto value = names.Value(name, letter_case)) return *value;
  }
  const auto number = ParseInt(name);
  // Outside strict mode a number without a name is kept, so "99" comes back as 99; in strict mode
  // it must be a listed value.
  if (number && (!context.strict || std::ranges::count(names.Values(), *number) > 0)) return *number;

  std::vector<std::string> known;
  for (const std::int64_t value : names.Values()) known.push_back(names.Name(value));
  ThrowExpected("one of " + Join(known, ", "), json);
}

void ForEachItem(const Json& json, const ReadContext& context, const std::function<void(const Json&)>& read) {
  if (json.is_array()) {
    for (const Json& item : json) read(item);
  } else if (json.is_string() && context.strict) {
    const auto& text = json.get_ref<const std::string&>();
    // Blank text means an empty list, while "a, b" yields "a" and "b".
    if (IsBlank(text)) return;
    for (const std::string& item : Split(text, ',')) read(Trim(item));
  } else {
    ThrowExpected("a list", json);
  }
}

void ForEachEntry(const Json& json, const std::function<void(const Json& key, const Json& value)>& read) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.get_ref<const Json::object_t&>()) read(key, value);
  } else if (json.is_array()) {
    for (const Json& item : json) {
      // A null key would leave the map codec's default key in place and file the value under it,
      // so it is refused here.
      if (Member(item, "key").is_null()) ThrowExpected("an item with a key", item);
      read(Member(item, "key"), Member(item, "value"));
    }
  } else {
    ThrowExpected("an object", json);
  }
}

}  // namespace codec

namespace {

float ReadFloat(const Json& json) {
  constexpr double kLimit = std::numeric_limits<float>::max();
  // Clamped while still a double, since casting a value beyond the range of float is undefined:
  // 1e300 becomes the largest float.
  return static_cast<float>(std::clamp(codec::ReadNumber(json), -kLimit, kLimit));
}

// From a list, one number, or a text of numbers parted by blanks.
std::vector<float> ReadFloats(const Json& json) {
  std::vector<float> numbers;
  if (json.is_array()) {
    for (const Json& item : json) numbers.push_back(ReadFloat(item));
  } else {
    for (const std::string& word : Split(codec::ReadText(json), ' ', EmptyParts::Drop)) {
      // Each word goes back in as a JSON text, so it is parsed just as a list item would be.
      numbers.push_back(ReadFloat(word));
    }
  }
  return numbers;
}

}  // namespace

void Codec<bool>::Read(const Json& json, bool& value, const ReadContext&) {
  // Any nonzero number is true, 0.5 included; other JSON goes to `AsBool`.
  const auto truth = json.is_number() ? std::optional(json.get<double>() != 0) : AsBool(json);
  if (!truth) codec::ThrowExpected("true or false", json);
  value = *truth;
}
Json Codec<bool>::Write(const bool& value) { return value; }

void Codec<float>::Read(const Json& json, float& value, const ReadContext&) { value = ReadFloat(json); }
// Through its shortest text, so that 0.1f is written 0.1.
Json Codec<float>::Write(const float& value) { return ParseDouble(fmt::format("{}", value)).value_or(0); }

void Codec<double>::Read(const Json& json, double& value, const ReadContext&) { value = codec::ReadNumber(json); }
Json Codec<double>::Write(const double& value) { return value; }

void Codec<std::string>::Read(const Json& json, std::string& value, const ReadContext&) {
  value = codec::ReadText(json);
}
Json Codec<std::string>::Write(const std::string& value) { return value; }

void Codec<Json>::Read(const Json& json, Json& value, const ReadContext&) { value = json; }
Json Codec<Json>::Write(const Json& value) { return value; }

void Codec<Seconds>::Read(const Json& json, Seconds& value, const ReadContext&) {
  // A text loses its "s" and is wrapped as JSON again, so "0.5s" is read as "0.5" by the same
  // reader as a plain number.
  value = Seconds(codec::ReadNumber(json.is_string() ? Json(Trim(codec::ReadText(json), "s")) : json));
}
Json Codec<Seconds>::Write(const Seconds& value) { return value.count(); }

void Codec<Vec2>::Read(const Json& json, Vec2& value, const ReadContext& context) {
  if (json.is_object()) {
    ReadValue(Member(json, "x"), value.x, context);
    ReadValue(Member(json, "y"), value.y, context);
    return;
  }
  const std::vector<float> parts = ReadFloats(json);
  if (parts.empty() || parts.size() > 3) codec::ThrowExpected("\"x y\"", json);
  // "3" gives (3, 3), and "1 2 9" gives (1, 2).
  value = {parts[0], parts[parts.size() > 1 ? 1 : 0]};
}
// Each inner pair starts with a string, which makes the JSON library build an object and not an
// array.
Json Codec<Vec2>::Write(const Vec2& value) { return {{"x", WriteValue(value.x)}, {"y", WriteValue(value.y)}}; }

void Codec<Insets>::Read(const Json& json, Insets& value, const ReadContext&) {
  const std::vector<float> parts = ReadFloats(json);
  const std::size_t count = parts.size();
  if (count == 0 || count > 4) codec::ThrowExpected("\"top right bottom left\"", json);
  const float right = parts[count > 1 ? 1 : 0];
  // A missing side copies the opposite one, as in CSS: "1 2 3" gives top 1, right 2, bottom 3 and
  // left 2, and "5" gives 5 all round.
  value = {parts[0], right, parts[count > 2 ? 2 : 0], count > 3 ? parts[3] : right};
}
Json Codec<Insets>::Write(const Insets& value) { return {value.top, value.right, value.bottom, value.left}; }

void Codec<Color>::Read(const Json& json, Color& value, const ReadContext& context) {
  // A part that comes back null keeps what `value` already held, so an object can change the alpha
  // alone.
  if (json.is_object()) {
    ReadValue(Member(json, "r"), value.r, context);
    ReadValue(Member(json, "g"), value.g, context);
    ReadValue(Member(json, "b"), value.b, context);
    ReadValue(Member(json, "a"), value.a, context);
    return;
  }
  const auto color = Color::Parse(codec::ReadText(json));
  if (!color) codec::ThrowExpected("a colour", json);
  value = *color;
}
Json Codec<Color>::Write(const Color& value) { return value.ToHex(); }

}  // namespace tidemates
