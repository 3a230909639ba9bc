/*
 * Keeps names and numbers in two parallel lists and scans them from the front, so the first match
 * wins when two names share a number.
 */
#include "engine/base/enums.h"

#include "engine/base/strings.h"

namespace tidemates {

std::string EnumTable::Name(std::int64_t value) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i] == value) return names_[i];
  }
  return std::to_string(value);
}

std::optional<std::int64_t> EnumTable::Value(std::string_view name, Case letter_case) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (letter_case == Case::Exact ? names_[i] == name : EqualsIgnoreCase(names_[i], name)) return values_[i];
  }
  return std::nullopt;
}

std::vector<std::string> EnumTable::SplitNames(std::string_view names) {
  std::vector<std::string> parts = Split(names, ',');
  // The macro's text `Day, Evening` leaves a space before `Evening`, which would match no lookup
  // untrimmed.
  for (std::string& part : parts) part = Trim(part);
  return parts;
}

}  // namespace tidemates
