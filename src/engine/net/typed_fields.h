// The wire form of a document's fields, in which every value names its type: {"gems": {"integerValue": "3"}}.
// Integers travel as text, so all 64 bits survive.
#pragma once

#include "engine/base/json.h"

namespace tidemates {

Json ToTypedValue(const Json& value);
Json ToTypedFields(const Json& object);

// These throw std::invalid_argument or a JSON error for anything that is not in the wire form.
Json FromTypedValue(const Json& typed);
Json FromTypedFields(const Json& fields);

}  // namespace tidemates
