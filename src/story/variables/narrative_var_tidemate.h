// Where one cast member stands in the story so far.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "characters/cast/tidemate_definition.h"
#include "story/runtime/value.h"

namespace tidemates {

struct NarrativeVarTidemate {
  // A trait of the definition, "affinity", "name", or the pronoun for "she", "her", "hers" or "her_p", capitalised as
  // it was asked for. Null for anything else.
  Tessel::Value GetTrait(std::string_view name) const;
  bool IsCoupled() const;
  bool IsCoupledWithPlayer() const;
  std::string ToString() const;  // JSON

  int affinity = 0;
  std::optional<std::string> couple;  // a cast member's name, "PLAYER", "OUT" or "NONE"
  TidemateDefinition definition;
  OrderedMap<std::string, Json> traits;
};

}  // namespace tidemates
