/*
 * Converts between the values a running story uses and the JSON that is saved, where numbers are
 * kept as integers.
 */
#include "story/variables/stored_value.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/log.h"

namespace tidemates {

Tessel::Value ToStoryValue(const Json& datum) {
  if (datum.is_boolean()) return datum.get<bool>();
  // Integers come back as doubles too, so a story sees one kind of number.
  if (datum.is_number()) return datum.get<double>();
  if (datum.is_string()) return datum.get<std::string>();
  return {};
}

Json ToStoredDatum(const Tessel::Value& value) {
  using enum Tessel::Value::Type;
  switch (value.GetType()) {
    case Number:
      // Rounding comes first, so the cast has no fraction to cut: 2.5 is saved as 2 and 3.5 as 4.
      return SaturatedInt(std::nearbyint(value.AsNumber()));
    case String:
      return value.AsString();
    case Bool:
      return value.AsBool();
    default:
      Log::Info("?? UNKNOWN VARIABLE:");
      return nullptr;
  }
}

int SaturatedInt(double number) {
  // NaN is caught first because clamping would let it through, and casting it or an out-of-range
  // number to int is undefined.
  return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
}

}  // namespace tidemates
