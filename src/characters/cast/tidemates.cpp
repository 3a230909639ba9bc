/*
 * Keeps the cast of the loaded books in a list and answers questions about its members by name.
 * `AddAvatarList` extends the list and then has `SyncDictionary` rebuild the index, which holds
 * pointers into the list and so must be rebuilt whenever the list changes. `GetByName` puts
 * reserved words and a warning on top of the plain lookup, and the group and display-name methods
 * build on these two.
 */
#include "characters/cast/tidemates.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

constexpr char kLiteralMark[] = "**";
constexpr char kUnknownName[] = "?";

TidemateDefinition WithLowerCaseTraits(TidemateDefinition member) {
  OrderedMap<std::string, Json> traits;
  // `isFemale` looks for "female" in exactly that case, so a trait written "Female" is found only
  // because of this step. Keys that differ only in case become one, and the last value wins.
  for (const auto& [key, value] : member.traits) traits.insert_or_assign(ToLower(key), value);
  member.traits = std::move(traits);
  return member;
}

}  // namespace

REGISTER_COMPONENT(Tidemates);

bool TidemateDefinition::isFemale() const {
  const Json* female = traits.Find("female");
  // A missing trait, the text "true" or the number 1 all give false, and `isMale` then gives true.
  return female != nullptr && female->is_boolean() && female->get<bool>();
}

std::string TidemateDefinition::GetInGameName() const { return Core::Util::MakeFirstLetterUpperCase(name); }

bool Tidemates::AddAvatarList(const std::optional<std::vector<TidemateDefinition>>& new_avatars, std::string_view) {
  if (!new_avatars) {
    Log::Warning("Tidemates - Not found Book AvatarList");
    return false;
  }
  for (const TidemateDefinition& member : *new_avatars) {
    // A name already in the index keeps its first definition. The index is not updated inside the
    // loop, so a name that is new but listed twice is added twice.
    if (GetByNameNoLog(member.name) == nullptr) definition_.list.push_back(WithLowerCaseTraits(member));
  }
  return SyncDictionary();
}

bool Tidemates::SyncDictionary() {
  dicTidemates_.clear();
  // Of two members with the same name, the later one takes the entry.
  for (const TidemateDefinition& member : definition_.list) dicTidemates_[ToLower(member.name)] = &member;
  return true;
}

const TidemateDefinition* Tidemates::GetByName(std::string_view tidemate_name) const {
  const std::string name = ToLower(tidemate_name);
  // These names stand for nobody in the cast, so they give null without the warning.
  if (name.empty() || name == "player" || name == "none" || name.ends_with("_unknown")) return nullptr;
  const TidemateDefinition* member = GetByNameNoLog(name);
  if (member == nullptr) Log::Warning("NOT FOUND TIDEMATE: <b>{}</b>", tidemate_name);
  return member;
}

const TidemateDefinition* Tidemates::GetByNameNoLog(std::string_view tidemate_name) const {
  const auto found = dicTidemates_.find(ToLower(tidemate_name));
  return found != dicTidemates_.end() ? found->second : nullptr;
}

bool Tidemates::IsInGroup(std::string_view tidemate_name, std::string_view group) const {
  const TidemateDefinition* member = GetByName(tidemate_name);
  // Someone outside the cast is in no group, not even "all".
  if (member == nullptr) return false;
  return group == "all" || group == (member->isFemale() ? "girl" : "boy");
}

std::vector<std::string> Tidemates::GetGroupList(std::string_view group) const {
  const std::string word = ToLower(group);
  const bool girls = word == "all" || word == "girl" || word == "girls";
  const bool boys = word == "all" || word == "boy" || word == "boys";
  // A word that names no group is taken as one character and returned as written: "Coral" gives
  // "Coral", while group members come in lower case.
  if (!girls && !boys) return {std::string(group)};

  std::vector<std::string> names;
  for (const TidemateDefinition& member : definition_.list) {
    // Leaves out a duplicate that lost its index entry to a later one, so each name appears once.
    const bool in_force = GetByNameNoLog(member.name) == &member;
    if (in_force && (member.isFemale() ? girls : boys)) names.push_back(ToLower(member.name));
  }
  return names;
}

std::string Tidemates::GetInGameName(std::string_view tidemate_name) const {
  if (tidemate_name.starts_with(kLiteralMark)) {
    // Marked names skip the cast lookup: "**captain" gives "Captain", and "**" alone gives "?".
    const std::string literal = ReplaceAll(tidemate_name, kLiteralMark, "");
    return literal.empty() ? kUnknownName : Core::Util::MakeFirstLetterUpperCase(literal);
  }
  if (EqualsIgnoreCase(tidemate_name, "player")) {
    if (!App::Game()) return kUnknownName;
    const std::string chosen = App::Game()->PlayerNameGet(App::Book());
    // "Player" stands in for a name not chosen yet; without a game the answer is "?".
    return chosen.empty() ? "Player" : chosen;
  }
  const TidemateDefinition* member = GetByName(tidemate_name);
  return member != nullptr ? member->GetInGameName() : kUnknownName;
}

}  // namespace tidemates
