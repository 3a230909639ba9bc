/*
 * Answers a story's questions about one cast member from the definition, the affinity and the
 * couple held in the struct, and dumps that state as JSON for display.
 */
#include "story/variables/narrative_var_tidemate.h"

#include <cctype>

#include "core/app/app.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "story/variables/stored_value.h"

namespace tidemates {

Tessel::Value NarrativeVarTidemate::GetTrait(std::string_view name) const {
  // The lower-case key serves the lookups, so a trait of the definition that is called "name" or
  // "affinity" hides the built-in answer.
  const std::string key = ToLower(name);
  if (const Json* trait = definition.traits.Find(key)) return ToStoryValue(*trait);
  if (key == "affinity") return affinity;
  if (key == "name") return definition.GetInGameName();
  if (key != "she" && key != "her" && key != "hers" && key != "her_p") return {};

  const std::string pronoun = App::T(fmt::format("pronouns.{}.{}", definition.isFemale() ? "female" : "male", key));
  // The case comes from the name as asked: "She" and "she" share a key, but "She" gives the
  // capitalised pronoun. An empty name has already returned null, so there is a first character to
  // read.
  return std::isupper(static_cast<unsigned char>(name.front())) ? Unicode::Capitalise(pronoun) : pronoun;
}

bool NarrativeVarTidemate::IsCoupled() const {
  return couple && !EqualsIgnoreCase(*couple, Constants::TIDEMATE_OUT) &&
         !EqualsIgnoreCase(*couple, Constants::TIDEMATE_SINGLE);
}

bool NarrativeVarTidemate::IsCoupledWithPlayer() const {
  return couple && EqualsIgnoreCase(*couple, Constants::TIDEMATE_PLAYER);
}

std::string NarrativeVarTidemate::ToString() const {
  return DumpJson({{"affinity", affinity},
                   {"couple", couple ? Json(*couple) : Json()},
                   {"definition", ToJson(definition)},
                   {"traits", ToJson(traits)}});
}

}  // namespace tidemates
