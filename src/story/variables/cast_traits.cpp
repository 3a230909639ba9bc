// The part of `NarrativeVarsRAM` that turns trait and card variables into the state of the cast.
#include "characters/cast/tidemates.h"
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "story/variables/narrative_vars_ram.h"
#include "story/variables/stored_value.h"

namespace tidemates {
namespace {

// Words that may stand where a name is expected but have no cast state of their own.
bool IsReservedName(std::string_view name) {
  return EqualsIgnoreCase(name, Constants::TIDEMATE_OUT) || EqualsIgnoreCase(name, Constants::TIDEMATE_SINGLE) ||
         EqualsIgnoreCase(name, Constants::TIDEMATE_PLAYER);
}

}  // namespace

// Finds the state by lower-case name, after replacing variables in it, and creates it at the first
// request. Reserved words give null without a warning; an empty or unknown name is logged.
std::shared_ptr<NarrativeVarTidemate> NarrativeVarsRAM::GetTidemate(const std::string& tidemate_name) {
  const std::string name = ToLower(ReplaceVars(tidemate_name));
  if (name.empty()) {
    Log::Warning("CAN'T FIND TIDEMATE null");
    return nullptr;
  }
  if (IsReservedName(name)) return nullptr;
  const auto definition = App::GetTidemates()->GetByName(name);
  if (!definition) {
    Log::Warning("CAN'T FIND DEF TIDEMATE: <b>{}</b>", name);
    return nullptr;
  }

  // Comes after the definition check, because indexing creates the entry: an unknown name must not
  // leave an empty one behind.
  std::shared_ptr<NarrativeVarTidemate>& state = tidemates[name];
  if (!state) {
    state = std::make_shared<NarrativeVarTidemate>();
    state->definition = *definition;
  }
  return state;
}

// For the name "Kai" and the trait "affinity" the key is the episode code followed by
// "_kai_affinity_trait". `ParseTraitChange` splits it at the underscores, so none of its parts may
// contain one.
std::string NarrativeVarsRAM::TraitVariable(std::string_view trait_name, const std::string& tidemate_name) const {
  return ToLower(fmt::format("{}_{}_{}_trait", GetEpisodeCode(), ReplaceVars(tidemate_name), trait_name));
}

void NarrativeVarsRAM::SetTrait(std::string_view trait_name, const std::string& tidemate_name, int value) {
  const std::string key = TraitVariable(trait_name, tidemate_name);
  // Read before the new value overwrites the old. `ParseTraitChange` adds to the affinity, so it
  // needs the difference: going from 10 to 4 passes -6. Subtracting as doubles avoids integer
  // overflow, and the result is then clamped.
  const int change = SaturatedInt(static_cast<double>(value) - SaturatedInt(GetValueNoLog(key).AsNumber()));
  SetValue(key, value);
  Log::Info("Set Affinity :{}", value);
  Log::Info("Difference :{}", change);
  ParseTraitChange(key, change);
}

void NarrativeVarsRAM::AddTrait(std::string_view trait_name, const std::string& tidemate_name, int value) {
  const std::string key = TraitVariable(trait_name, tidemate_name);
  const int current = SaturatedInt(GetValueNoLog(key).AsNumber());
  if (current != 0) Log::Info("Affinity Acumulator:{}", current);
  SetValue(key, static_cast<double>(current) + value);
  // Here the argument is already the difference: with 5 stored, adding 3 stores 8 and passes on 3.
  ParseTraitChange(key, value);
}

void NarrativeVarsRAM::SetStringTrait(std::string_view trait_name, const std::string& tidemate_name,
                                      const std::string& value) {
  const std::string key = TraitVariable(trait_name, tidemate_name);
  // Saved variables are applied in order, so the latest write must come last.
  variables.erase(key);
  SetValue(key, value);
  // A text has no difference, so the whole value is handed on.
  ParseTraitChange(key, value);
}

void NarrativeVarsRAM::ParseTraitChange(const std::string& key, const Tessel::Value& value) try {
  if (!ToLower(key).ends_with("_trait")) return;
  const std::vector<std::string> parts = Split(key, '_');
  // The four parts are episode code, name, trait and the word "trait". An underscore in a name
  // makes five, and the change is refused.
  if (parts.size() != 4) return Log::Warning("INVALID TRAIT VAR > {}", key);
  const std::string& episode_code = parts[0];
  const std::string& name = parts[1];
  const std::string& trait = parts[2];

  if (trait == "couple") {
    const std::string partner = value.AsString();
    // Set from both sides, so that each names the other and each one's former partner is released.
    // If the value is a reserved word such as the one for single, the second call finds no state
    // and does nothing.
    Pair(name, partner, episode_code);
    Pair(partner, name, episode_code);
  } else if (trait == "affinity") {
    // The player's affinity is the audience's: the variable itself, which the meter shows. No cast state holds it.
    if (EqualsIgnoreCase(name, Constants::TIDEMATE_PLAYER)) return;
    const auto state = GetTidemate(name);
    if (!state) return Log::Warning("CAN'T SET TRAIT AFFINITY FOR TIDEMATE: <b>{}</b>", name);
    // Added as doubles and clamped, so an affinity at the integer limit stays there instead of
    // wrapping round.
    state->affinity = SaturatedInt(static_cast<double>(state->affinity) + SaturatedInt(value.AsNumber()));
  }
} catch (const std::exception& error) {
  Log::Warning("Exception setting Trait:{}", error.what());
}

// If Ana was with Ben and now gets Carl, the first call returns Ben and the second leaves him
// without a partner. The release goes no further, as its own result is dropped.
void NarrativeVarsRAM::Pair(const std::string& tidemate_name, const std::string& partner, std::string_view tag) {
  if (const auto former = SetNewCouple(tidemate_name, partner, tag)) SetNewCouple(*former, std::nullopt, tag);
}

std::optional<std::string> NarrativeVarsRAM::SetNewCouple(const std::string& tidemate_name,
                                                          const std::optional<std::string>& new_couple,
                                                          std::string_view tag) try {
  // An empty name is settled here and so does not cause the warning in `GetTidemate`.
  const auto state = tidemate_name.empty() ? nullptr : GetTidemate(tidemate_name);
  if (!state) return std::nullopt;
  const std::optional<std::string> former = std::exchange(state->couple, new_couple);
  if (Constants::VERBOSE()) {
    Log::Info("+ New Couple for: {} = {} (on {})", tidemate_name, new_couple.value_or(Constants::TIDEMATE_SINGLE), tag);
  }
  // Pairing the same two again reports no former partner, so `Pair` does not release the one who
  // stays.
  return former == new_couple ? std::nullopt : former;
} catch (const std::exception& error) {
  Log::Warning("INVALID COUPLE VAR {} -> {} -> {}", tidemate_name, new_couple.value_or(""), error.what());
  return std::nullopt;
}

std::optional<BookCharacterCard> NarrativeVarsRAM::AddCharacterCard(std::string_view pack) {
  BookCharacterCard card = BookCharacterCard::CreateFromCSV(pack);
  if (card.keyName.empty()) {
    Log::Warning("Invalid Character card:{}", pack);
    return std::nullopt;
  }
  // Replaced before packing, so the key and the stored card carry the same resolved name.
  card.keyName = ReplaceVars(card.keyName);
  SetValue(fmt::format("{}_{}_card", GetEpisodeCode(), card.keyName), card.GetPack());
  return card;
}

void NarrativeVarsRAM::AddBookCharacterCardToList(const std::string& character_key, std::string_view pack) {
  // A later card for the same character replaces the earlier one.
  cards.insert_or_assign(character_key, BookCharacterCard::CreateFromCSV(pack));
}

void NarrativeVarsRAM::ParseCardChange(const std::string& key, const Tessel::Value& value) try {
  // A key with "extra" anywhere in it is passed over in silence, even where the word belongs to
  // the character's name.
  if (!ToLower(key).ends_with("_card") || Contains(key, "extra")) return;
  const std::vector<std::string> parts = Split(key, '_');
  if (parts.size() != 3) return Log::Warning("INVALID CHARACTER-CARD VAR > {}", key);
  // The middle part is the character: a key ending in "_Kai_card" files its card under "kai".
  AddBookCharacterCardToList(ToLower(parts[1]), value.AsString());
} catch (const std::exception& error) {
  Log::Warning("! Error updating Card Change. Key = {}\n{}", key, error.what());
}

}  // namespace tidemates
