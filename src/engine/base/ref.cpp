#include "engine/base/ref.h"

#include <string>

#include "engine/base/error.h"

namespace tidemates {

Tracked* ProcessOwner() {
  static auto* const owner = new Tracked;
  return owner;
}

void ThrowMissingObject(const char* accessor) {
  // The compiler's name for the accessor ends in "[T = type]".
  const std::string_view text = accessor;
  const std::string_view type = text.substr(text.find_last_of(" :") + 1);
  throw MissingObjectError("a missing or destroyed " + std::string(type.substr(0, type.find(']'))) + " was used");
}

}  // namespace tidemates
