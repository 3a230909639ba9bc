// Story values to and from the JSON in which they are saved.
#pragma once

#include "engine/base/json.h"
#include "story/runtime/value.h"

namespace tidemates {

// Null for anything but a number, a text or a truth value.
Tessel::Value ToStoryValue(const Json& datum);
// A number is rounded to an integer, halves to the even one.
Json ToStoredDatum(const Tessel::Value& value);

// Cuts the fraction off. A number beyond the range gives the nearest end, and NaN gives 0.
int SaturatedInt(double number);

}  // namespace tidemates
