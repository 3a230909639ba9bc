// Enumerations to and from their names.
//
//   enum class Dress { Day, Evening = 4 };
//   ENUM_NAMES(Dress, Day, Evening)
//
// The macro goes in the enumeration's namespace (after the class, for a nested one).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

enum class Case { Exact, Ignore };

class EnumTable {
 public:
  template <class Enum>
  EnumTable(std::string_view names, std::initializer_list<Enum> values) : names_(SplitNames(names)) {
    for (const Enum value : values) values_.push_back(static_cast<std::int64_t>(value));
  }

  const std::vector<std::int64_t>& Values() const { return values_; }
  std::string Name(std::int64_t value) const;
  std::optional<std::int64_t> Value(std::string_view name, Case letter_case) const;

 private:
  static std::vector<std::string> SplitNames(std::string_view names);

  std::vector<std::string> names_;
  std::vector<std::int64_t> values_;
};

#define ENUM_NAMES(Type, ...)                                                                          \
  [[maybe_unused]] inline const ::tidemates::EnumTable& NamesOf(Type) {                                \
    using enum Type;                                                                                   \
    static const ::tidemates::EnumTable table(#__VA_ARGS__, std::initializer_list<Type>{__VA_ARGS__}); \
    return table;                                                                                      \
  }

template <class Enum>
concept NamedEnum = requires(Enum value) { NamesOf(value); };

// A value without a name gives its number.
template <NamedEnum Enum>
std::string EnumName(Enum value) {
  return NamesOf(value).Name(static_cast<std::int64_t>(value));
}

template <NamedEnum Enum>
std::optional<Enum> ParseEnum(std::string_view name, Case letter_case = Case::Exact) {
  const auto value = NamesOf(Enum{}).Value(name, letter_case);
  return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

// In the order of the macro.
template <NamedEnum Enum>
std::vector<Enum> EnumValues() {
  std::vector<Enum> values;
  for (const std::int64_t value : NamesOf(Enum{}).Values()) values.push_back(static_cast<Enum>(value));
  return values;
}

}  // namespace tidemates
