// Commands for the player's state tree.

#include "core/app/app.h"
#include "core/state/encrypter.h"
#include "core/state/game.h"
#include "driver/driver.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "story/variables/narrative_vars.h"

namespace tidemates::driver {
namespace {

Ref<Game> Store() {
  if (!App::Game()) throw ScriptError("The game has not started");
  return App::Game();
}

SaveNode NodeAt(std::string_view path) { return {Split(path, '/', EmptyParts::Drop)}; }

std::string ValueAt(std::string_view path) {
  const Json& value = Store()->Peek(NodeAt(path));
  return value.is_string() ? value.get<std::string>() : DumpJson(value);
}

void State(Driver& driver, std::string_view arguments) {
  const std::string_view path = TakeWord(arguments);
  if (arguments.empty()) return fmt::print("{} = {}\n", path, ValueAt(path));

  const std::string_view expected = arguments == "\"\"" ? "" : arguments;
  if (!driver.Game().WaitUntil([&] { return ValueAt(path) == expected; }, 2s)) {
    throw ScriptError(fmt::format("{} is {}", path, ValueAt(path)));
  }
}

void SetState(Driver&, std::string_view arguments) {
  SaveNode node = NodeAt(TakeWord(arguments));
  if (node.names.empty()) throw ScriptError("The path names no key");
  const std::string key = node.names.back();
  node.names.pop_back();
  Store()->SetString(key, arguments, node, node.UploadPath(key));
  Store()->RefreshGems();
}

// What a player would miss if a kill or a lost request took it: the balances, each book's progress, wardrobe and
// choices, the quests, and the story variables of the finished episodes.
std::string Holdings(const Json& tree, const Json& vars) {
  const Json& status = Member(tree, "status");
  const Json holdings{{"gems", Member(status, "gems")},
                      {"tickets", Member(status, "tickets")},
                      {"library", Member(tree, "library")},
                      {"quests", Member(tree, "questprogress")},
                      {"vars", Member(vars, "seasons")}};
  // The order of the keys is the order of their writing, which a reload need not keep.
  return nlohmann::json::parse(holdings.dump()).dump();
}

// As the next launch would find it in the data folder.
Json ReadPlayerFile(const Path& data, std::string_view name) {
  std::string text = ReadFile(data / "files" / "Data" / name).value_or("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return TryParseJson(Encrypter::TryDecrypt(text, Constants::PASS_PHRASE()).value_or(text)).value_or(Json());
}

// The story variables are written apart from the save, so they come from their file.
std::string HoldingsNow() {
  return Holdings(Store()->Savegame(),
                  ReadPlayerFile(Platform::Current().Folders().root, NarrativeVars::VARS_ENCRYPTED_FILE));
}

std::string HoldingsIn(const Path& data) {
  return Holdings(ReadPlayerFile(data, Game::SAVEGAME_ENCRYPTED_FILE),
                  ReadPlayerFile(data, NarrativeVars::VARS_ENCRYPTED_FILE));
}

// The game logs each save just before it writes it, so what is printed then is what the file is about to hold.
void PrintHoldings(Driver&, std::string_view arguments) {
  if (arguments == "saves") {
    static const bool watching = [] {
      Log::AddListener([](LogLevel, std::string_view message) {
        if (!message.starts_with("Save game: ") || !App::Game()) return;
        fmt::print("Saved holdings: {}\n", HoldingsNow());
        std::fflush(stdout);
      });
      return true;
    }();
    static_cast<void>(watching);
  } else {
    fmt::print("Holdings: {}\n", arguments.empty() ? HoldingsNow() : HoldingsIn(Path(arguments)));
  }
}

// Preferences hold numbers and texts; a missing one reads as null.
void Pref(Driver& driver, std::string_view arguments) {
  const std::string key(TakeWord(arguments));
  const auto value = [&] {
    if (!Prefs::HasKey(key)) return std::string("null");
    // Only a whole number gives the same for two fallbacks.
    const int number = Prefs::GetInt(key, 0);
    return number == Prefs::GetInt(key, 1) ? std::to_string(number) : Prefs::GetString(key);
  };
  if (arguments.empty()) return fmt::print("{} = {}\n", key, value());
  if (!driver.Game().WaitUntil([&] { return value() == arguments; }, 2s)) {
    throw ScriptError(fmt::format("{} is {}", key, value()));
  }
}

const Command kState("state", "PATH [VALUE]",
                     "prints or expects a value of the saved game, such as /status/gems; null is a missing one",
                     &State);
const Command kPref("pref", "KEY [VALUE]", "prints or expects a preference; null is a missing one", &Pref);
const Command kSetState("set-state", "PATH VALUE", "writes a value of the saved game, without saving", &SetState);
const Command kHoldings("holdings", "[saves|FOLDER]",
                        "prints what a player would miss if it were lost, in one line: now, at each save from now on, "
                        "or in a data folder's files",
                        &PrintHoldings);
const Command kSave("save", "", "saves the game, as it does after a change",
                    [](Driver&, std::string_view) { Store()->Save(); });

}  // namespace
}  // namespace tidemates::driver
