// How a field's type is read from JSON or a template, written to JSON, and mended in a clone.
//
// A new field type specialises `Codec` with `Read` and, if it needs them, `Write` and `Remap`. Templates hand every
// attribute over as a text, so `Read` takes that form too.
#pragma once

#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/color.h"
#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/geometry.h"
#include "engine/base/json.h"
#include "engine/base/ref.h"

namespace tidemates {

struct ReadContext {
  // How keys are matched to field names.
  Case letter_case = Case::Exact;
  // Our own content: an unknown key or enumeration name is an error.
  bool strict = false;
  // In a template, the scene object that is being filled; references start from it.
  Tracked* origin = nullptr;
};

// Each object and component of a cloned tree, and its copy.
using CloneMap = std::unordered_map<const Tracked*, Tracked*>;

template <class T>
struct Codec;

template <class T>
concept HoldsReferences = requires(T& value, const CloneMap& map) { Codec<T>::Remap(value, map); };

template <class T>
Json WriteValue(const T& value) {
  if constexpr (requires { Codec<T>::Write(value); }) {
    return Codec<T>::Write(value);
  } else {
    return nullptr;
  }
}

template <class T>
void RemapValue(T& value, const CloneMap& map) {
  if constexpr (HoldsReferences<T>) Codec<T>::Remap(value, map);
}

// What codecs share. All throw `DataError`.
namespace codec {

[[noreturn]] void ThrowExpected(std::string_view what, const Json& found);
std::int64_t ReadInteger(const Json& json, std::int64_t low, std::int64_t high);
double ReadNumber(const Json& json);
std::string ReadText(const Json& json);
std::int64_t ReadEnum(const Json& json, const EnumTable& names, const ReadContext& context);
// A list; in a template also a text of comma-separated items.
void ForEachItem(const Json& json, const ReadContext& context, const std::function<void(const Json&)>& read);
// An object; in a template also a list of `<item key="..." value="..."/>`.
void ForEachEntry(const Json& json, const std::function<void(const Json& key, const Json& value)>& read);

}  // namespace codec

#define DECLARE_CODEC(Type)                                              \
  template <>                                                            \
  struct Codec<Type> {                                                   \
    static void Read(const Json& json, Type& value, const ReadContext&); \
    static Json Write(const Type& value);                                \
  }

DECLARE_CODEC(bool);
DECLARE_CODEC(float);
DECLARE_CODEC(double);
DECLARE_CODEC(std::string);
DECLARE_CODEC(Json);
DECLARE_CODEC(Seconds);  // 0.5 or "0.5s"
DECLARE_CODEC(Vec2);     // "x y", one number for both, [x, y] or {"x", "y"}; a third part is ignored
DECLARE_CODEC(Insets);
DECLARE_CODEC(Color);  // as `Color::Parse`, or {"r", "g", "b", "a"}

template <std::integral T>
struct Codec<T> {
  static void Read(const Json& json, T& value, const ReadContext&) {
    constexpr auto kHigh = std::min<std::uint64_t>(std::numeric_limits<T>::max(), INT64_MAX);
    value = static_cast<T>(codec::ReadInteger(json, std::numeric_limits<T>::min(), kHigh));
  }
  static Json Write(T value) { return value; }
};

// Read from its name in any case or its number; written as its number.
template <NamedEnum T>
struct Codec<T> {
  static void Read(const Json& json, T& value, const ReadContext& context) {
    value = static_cast<T>(codec::ReadEnum(json, NamesOf(T{}), context));
  }
  static Json Write(T value) { return static_cast<std::int64_t>(value); }
};

// Null leaves `value` as it is.
template <class T>
void ReadValue(const Json& json, T& value, const ReadContext& context) {
  if (!json.is_null()) Codec<T>::Read(json, value, context);
}

template <class T>
struct Codec<std::optional<T>> {
  static void Read(const Json& json, std::optional<T>& value, const ReadContext& context) {
    if (!value) value = T();
    ReadValue(json, *value, context);
  }
  static Json Write(const std::optional<T>& value) { return value ? WriteValue(*value) : Json(); }
  static void Remap(std::optional<T>& value, const CloneMap& map) {
    if (value) RemapValue(*value, map);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Json& json, std::vector<T>& list, const ReadContext& context) {
    list.clear();
    codec::ForEachItem(json, context, [&](const Json& item) {
      T value = T();
      ReadValue(item, value, context);
      list.push_back(std::move(value));
    });
  }
  static Json Write(const std::vector<T>& list) {
    Json json = Json::array();
    for (const T& value : list) json.push_back(WriteValue(value));
    return json;
  }
  static void Remap(std::vector<T>& list, const CloneMap& map) {
    if constexpr (HoldsReferences<T>) {
      for (T& value : list) RemapValue(value, map);
    }
  }
};

template <class T>
concept MapLike = requires(T& table, typename T::key_type key) {
  { table[key] } -> std::same_as<typename T::mapped_type&>;
};

template <MapLike T>
struct Codec<T> {
  using Key = typename T::key_type;

  static void Read(const Json& json, T& table, const ReadContext& context) {
    table.clear();
    codec::ForEachEntry(json, [&](const Json& name, const Json& value) {
      Key key = Key();
      ReadValue(name, key, context);
      ReadValue(value, table[key], context);
    });
  }
  static Json Write(const T& table) {
    Json json = Json::object();
    for (const auto& [key, value] : table) {
      if constexpr (NamedEnum<Key>) {
        json[EnumName(key)] = WriteValue(value);
      } else {
        json[codec::ReadText(WriteValue(key))] = WriteValue(value);
      }
    }
    return json;
  }
  static void Remap(T& table, const CloneMap& map) {
    for (auto& entry : table) RemapValue(entry.second, map);
  }
};

}  // namespace tidemates
