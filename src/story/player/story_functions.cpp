// The functions by which a story asks about its cast, compares numbers, shapes texts and reads the player's state.
#include <algorithm>
#include <functional>

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "story/player/narrative_canvas.h"
#include "story/player/story_commands.h"
#include "story/runtime/errors.h"
#include "story/variables/narrative_vars_ram.h"

namespace tidemates {
namespace {

using Tessel::Arguments;
using Tessel::Value;
using CastState = std::shared_ptr<NarrativeVarTidemate>;

// The name may be a variable that holds another.
CastState FindCastState(NarrativeCanvas& canvas, const std::string& name) {
  // The name as written wins; only if no cast member has it are variables replaced and the search
  // repeated. The result is null if both fail.
  const CastState state = canvas.varsRAM->GetTidemate(name);
  return state ? state : canvas.varsRAM->GetTidemate(canvas.varsRAM->ReplaceVars(name));
}

Value Function_Trait(NarrativeCanvas& canvas, Arguments arguments) {
  const std::string trait = arguments[0].AsString();
  const std::string name = arguments[1].AsString();
  // The player's affinity is read from the game for the current book, not from the cast's state.
  // Other traits of the player take the usual path below.
  if (trait == "affinity" && name == Constants::TIDEMATE_PLAYER) return App::Game()->GetAudienceAffinity(App::Book());
  if (const CastState state = FindCastState(canvas, name)) return state->GetTrait(trait);
  Log::Warning("! Tidemate not found:{}", name);
  return {};
}

Value Function_TraitAffinity(NarrativeCanvas& canvas, Arguments arguments) {
  const std::string name = arguments[0].AsString();
  if (const CastState state = FindCastState(canvas, name)) return state->affinity;
  Log::Warning("! TraitAffinity Tidemate not found:{}", name);
  return {};
}

// Unlike FindCastState, this takes the name literally and replaces no variables.
std::optional<int> AffinityOf(NarrativeCanvas& canvas, const std::string& name) {
  if (const CastState state = canvas.varsRAM->GetTidemate(name)) return state->affinity;
  Log::Error("AffinityTied - Error getting tidemate:{}", name);
  return std::nullopt;
}

// The first of equals wins. False when a name is unknown.
Value NameWithBestAffinity(NarrativeCanvas& canvas, Arguments names, auto better) {
  std::optional<int> best;
  std::string best_name;
  for (const Value& argument : names) {
    const std::string name = argument.AsString();
    const std::optional<int> affinity = AffinityOf(canvas, name);
    if (!affinity) return false;
    Log::Info("Tidemate:{}Affinity:{}", name, *affinity);
    // `better` has to be a strict comparison for ties to keep the earlier name: with 4, 7, 7 and
    // std::greater, the second name replaces the first and the third is passed over.
    if (best && !better(*affinity, *best)) continue;
    best = affinity;
    best_name = name;
  }
  // Without any names this is the empty text, not false.
  return best_name;
}

Value Function_MinAffinity(NarrativeCanvas& canvas, Arguments names) {
  return NameWithBestAffinity(canvas, names, std::less());
}

Value Function_MaxAffinity(NarrativeCanvas& canvas, Arguments names) {
  return NameWithBestAffinity(canvas, names, std::greater());
}

// True if all affinities are equal, which includes the cases of one name and of none. An unknown
// name gives false at once.
Value Function_TiedAffinity(NarrativeCanvas& canvas, Arguments names) {
  std::optional<int> first;
  for (const Value& name : names) {
    const std::optional<int> affinity = AffinityOf(canvas, name.AsString());
    if (!affinity) return false;
    Log::Info("Affinity:{}", *affinity);
    if (first && first != affinity) return false;
    first = affinity;
  }
  return true;
}

// The names after "not" are taken out again.
std::vector<CastState> ListCast(NarrativeCanvas& canvas, Arguments names) {
  std::vector<CastState> cast;
  // Never goes back to false, so every name after the first "not" is a removal: "otter seal not
  // otter" leaves the seal.
  bool removing = false;
  for (const Value& argument : names) {
    const std::string name = argument.AsString();
    if (EqualsIgnoreCase(name, "not")) {
      removing = true;
    } else if (const CastState state = canvas.varsRAM->GetTidemate(name); !state) {
      // An unknown name is left out and the rest still count, whereas the min, max and tied
      // functions give up on one.
      Log::Warning("AffinityEX - Error getting tidemate: {}", name);
    } else {
      Log::Info(" {} {}", removing ? '-' : '+', ToUpper(state->definition.name));
      if (!removing) {
        cast.push_back(state);
      } else if (const auto listed = std::ranges::find(cast, state); listed != cast.end()) {
        // Takes out one entry for each mention, so a character listed twice has to be removed
        // twice.
        cast.erase(listed);
      }
    }
  }
  return cast;
}

// The cast member at a rank of affinity: 1 is the highest and -1 the lowest.
Value Function_AffinityEX(NarrativeCanvas& canvas, Arguments arguments) {
  Log::Info("AffinityEX Start...");
  const std::optional<int> rank = arguments.empty() ? std::nullopt : ParseInt(arguments[0].AsString());
  // Also covers a call without arguments, which keeps arguments.subspan(1) below within bounds.
  if (!rank) throw Tessel::InvalidArgument("affinityEX begins with a whole number.");

  // Equal scores keep their order, so that a replay ranks them as the first run did.
  std::vector<CastState> ranking;
  for (const CastState& state : ListCast(canvas, arguments.subspan(1))) {
    const auto affinity = &NarrativeVarTidemate::affinity;
    // Keeps the list sorted from high to low. upper_bound finds the place after all equal scores:
    // a new 5 goes behind both fives of 8, 5, 5. With lower_bound, ties would come out reversed.
    ranking.insert(std::ranges::upper_bound(ranking, state->affinity, std::greater(), affinity), state);
  }
  const int count = static_cast<int>(ranking.size());
  // Has to return before the clamp below, whose upper limit would be -1 for an empty ranking.
  if (count == 0) return "";
  for (int i = 0; i < count; ++i) Log::Info("{}. {} = {}", i + 1, ranking[i]->definition.name, ranking[i]->affinity);

  // For three members, rank 1 gives index 0, and -1 gives 3 - 1 = 2. Ranks out of range go to the
  // nearest end: 5 gives index 2, -7 gives index 0, and 0 also gives index 0.
  const std::string& name = ranking[std::clamp(*rank < 0 ? count + *rank : *rank - 1, 0, count - 1)]->definition.name;
  Log::Info("AffinityEX Result: {}", name);
  return name;
}

Value Function_GetRandomNPC(NarrativeCanvas&, Arguments names) {
  // Without names the answer is empty text and no random number is drawn.
  return names.empty() ? "" : names[Random::Int(0, static_cast<int>(names.size()))].AsString();
}

Value Function_HashTag(NarrativeCanvas&, Arguments arguments) {
  return fmt::format("<color=#6767ff>#{}</color>", arguments[0].AsString());
}

Value Function_Name(NarrativeCanvas&, Arguments arguments) {
  // A variable goes back unchanged, before its text could be read and recased.
  if (arguments[0].GetType() == Value::Type::Variable) return arguments[0];
  // The whole text becomes lower case first, so that capitals inside a word don't survive: "sea
  // WOLF" gives "Sea Wolf".
  std::vector<std::string> words = Split(Unicode::ToLower(arguments[0].AsString()), ' ');
  for (std::string& word : words) word = Unicode::Capitalise(word);
  const std::string name = Join(words, " ");
  Log::Warning(name);
  return name;
}

// The position, from 0, of the argument that `choose` picks by their numbers.
Value Pick(Arguments arguments, std::string_view label, int on_failure, auto choose) try {
  // An argument that AsNumber rejects with a Tessel::Error leads to the handler below, so the
  // story gets `on_failure` as a position instead of an error.
  std::vector<float> numbers;
  for (const Value& argument : arguments) numbers.push_back(argument.AsNumber());
  const int position = choose(numbers);
  Log::Info("{}: {}", label, arguments[position].ToString());
  return position;
} catch (const Tessel::Error&) {
  Log::Error("{} error", ToUpper(label));
  return on_failure;
}

// The last of equals wins.
int BestOfThree(const std::vector<float>& numbers, auto better) {
  // The leader of the first two meets the third, and it must be strictly better each time to stay.
  // With std::greater, 5, 5, 2 gives position 1 and 7, 7, 7 gives position 2.
  const int leader = better(numbers[0], numbers[1]) ? 0 : 1;
  return better(numbers[leader], numbers[2]) ? leader : 2;
}

Value Function_Max2(NarrativeCanvas&, Arguments arguments) {
  // Equal numbers give 1, the same answer as a failure.
  return Pick(arguments, "Max2", 1, [](const auto& numbers) { return numbers[0] > numbers[1] ? 0 : 1; });
}

Value Function_Min2(NarrativeCanvas&, Arguments arguments) {
  // Equal numbers give 0, so here the first of equals wins, unlike in the other three.
  return Pick(arguments, "Min2", 0, [](const auto& numbers) { return numbers[0] > numbers[1] ? 1 : 0; });
}

Value Function_Max3(NarrativeCanvas&, Arguments arguments) {
  return Pick(arguments, "Max3", 2, [](const auto& numbers) { return BestOfThree(numbers, std::greater()); });
}

Value Function_Min3(NarrativeCanvas&, Arguments arguments) {
  return Pick(arguments, "Min3", 0, [](const auto& numbers) { return BestOfThree(numbers, std::less()); });
}

// After a step that finds nothing, the path goes on from the root.
const Json& WalkState(const Json& root, std::string_view path, std::string_view key) {
  const Json* node = &root;
  // For "a/b/c" with no "b" inside "a", "c" is looked up in the root. The fallback is only for
  // parts of the path: if the last part finds nothing, the key isn't sought in the root.
  for (const std::string& part : Split(path, '/')) node = &Member(node->is_null() ? root : *node, part);
  return Member(*node, key);
}

// Text that doesn't parse as the wanted number gives 0, and a type other than these three returns
// the text itself.
Value ParseState(const std::string& text, std::string_view type) {
  if (type == "int") return ParseInt(text).value_or(0);
  if (type == "float") return ParseDouble(text).value_or(0);
  // Passes through a double, which holds whole numbers exactly only up to 2^53.
  if (type == "long") return static_cast<double>(ParseInt64(text).value_or(0));
  return text;
}

Value Function_AetherFetch(NarrativeCanvas&, Arguments arguments) {
  const std::string key = arguments[0].AsString();
  const std::string type = arguments[1].AsString();
  const std::string path = arguments[2].AsString();
  Log::Info("Function_AetherFetch {}", arguments.size());
  Log::Info("Function_AetherFetch key {} type {} path {}", key, type, path);

  // Without a game the null value takes the same path as an entry that isn't there.
  const Json stored = App::Game() ? WalkState(App::Game()->Savegame(), path, key) : Json();
  if (stored.is_null()) {
    Log::Info("Function_AetherFetch Return Fail ");
    // A missing entry gives "none" as text but 0 for the number types, so a story can't tell a
    // missing number from a stored 0.
    return ParseState("none", type);
  }
  const Value result = ParseState(stored.is_string() ? stored.get<std::string>() : "", type);
  Log::Info("Function_AetherFetch Return {}", result.AsString());
  return result;
}

// Functions registered with this count have to deal with an empty argument list themselves; the
// others index their arguments directly and rely on the count in the table.
constexpr int kAny = Tessel::kAnyParameterCount;

// Constructing this object adds the entries to the shared table, from which
// NarrativeCanvas::RegisterCommands takes them.
const StoryFunctions kFunctions{
    {"trait", 2, Function_Trait},
    {"traitAffinity", 1, Function_TraitAffinity},
    {"minAffinity", kAny, Function_MinAffinity},
    {"maxAffinity", kAny, Function_MaxAffinity},
    {"tiedAffinity", kAny, Function_TiedAffinity},
    {"affinityEX", kAny, Function_AffinityEX},
    {"getRandomNPC", kAny, Function_GetRandomNPC},
    {"hashtag", 1, Function_HashTag},
    {"name", 1, Function_Name},
    {"max2", 2, Function_Max2},
    {"min2", 2, Function_Min2},
    {"max3", 3, Function_Max3},
    {"min3", 3, Function_Min3},
    {"aetherFetch", 3, Function_AetherFetch},
};

}  // namespace
}  // namespace tidemates
