/*
 * Converts plain JSON to a form that wraps each value in a one-member object named after its type,
 * and back. The value and fields functions of each direction call each other to descend through
 * nested objects. Reading throws on a malformed wrapper. Timestamps, bytes and references come
 * back as plain strings, so writing them again gives stringValue.
 */
#include "engine/net/typed_fields.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace tidemates {
namespace {

int64_t ReadInteger(const Json& value) {
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  int64_t number = 0;
  // A bare JSON number is read through its text too. The whole text must be used up: "3" gives 3,
  // while "3.0", "3 " and an empty text throw, as does a number beyond 64 bits.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) throw std::invalid_argument("not a 64-bit integer");
  return number;
}

}  // namespace

Json ToTypedValue(const Json& value) {
  if (value.is_boolean()) return {{"booleanValue", value}};
  // Tested before is_number, which also holds for integers and would send them as doubles.
  if (value.is_number_integer()) return {{"integerValue", value.dump()}};
  if (value.is_number()) return {{"doubleValue", value}};
  if (value.is_string()) return {{"stringValue", value}};
  if (value.is_object()) return {{"mapValue", {{"fields", ToTypedFields(value)}}}};
  // Whatever is left and is not an array, null included, becomes nullValue.
  if (!value.is_array()) return {{"nullValue", nullptr}};
  Json values = Json::array();
  for (const Json& element : value) values.push_back(ToTypedValue(element));
  return {{"arrayValue", {{"values", std::move(values)}}}};
}

// The members of an object, appended in their order: an object's names are its own already, and a look for each among
// those before it would cost the square of its width.
Json ToTypedFields(const Json& object) {
  Json fields = Json::object();
  auto& members = static_cast<Json::object_t::Container&>(fields.get_ref<Json::object_t&>());
  members.reserve(object.size());
  for (const auto& [name, value] : object.items()) members.emplace_back(name, ToTypedValue(value));
  return fields;
}

Json FromTypedValue(const Json& typed) {
  // This also makes begin() below valid, since an empty object throws here.
  if (!typed.is_object() || typed.size() != 1) throw std::invalid_argument("a value must name exactly one type");
  const std::string& type = typed.begin().key();
  const Json& value = typed.begin().value();
  if (type == "nullValue") return nullptr;
  if (type == "booleanValue") return value.get<bool>();
  if (type == "integerValue") return ReadInteger(value);
  if (type == "doubleValue") return value.is_string() ? Json() : Json(value.get<double>());  // Text: not finite.
  if (type == "stringValue" || type == "timestampValue" || type == "bytesValue" || type == "referenceValue") {
    return value.get<std::string>();
  }
  if (type == "geoPointValue") return value;
  // A map without "fields", like an array without "values" below, reads as empty.
  if (type == "mapValue") return FromTypedFields(value.value("fields", Json::object()));
  if (type != "arrayValue") throw std::invalid_argument("unknown value type");
  Json values = Json::array();
  for (const Json& element : value.value("values", Json::array())) values.push_back(FromTypedValue(element));
  return values;
}

Json FromTypedFields(const Json& fields) {
  if (!fields.is_object()) throw std::invalid_argument("fields must be an object");
  Json object = Json::object();
  // Appends without a look-up, as ToTypedFields does; the names are unique because `fields` is
  // already an object.
  auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
  members.reserve(fields.size());
  for (const auto& [name, value] : fields.items()) members.emplace_back(name, FromTypedValue(value));
  return object;
}

}  // namespace tidemates
