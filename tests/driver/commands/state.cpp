// Commands for the player's state tree.

#include "core/app/app.h"
#include "core/state/game.h"
#include "driver/driver.h"
#include "engine/base/strings.h"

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

const Command kState("state", "PATH [VALUE]",
                     "prints or expects a value of the saved game, such as /status/gems; null is a missing one",
                     &State);
const Command kSetState("set-state", "PATH VALUE", "writes a value of the saved game, without saving", &SetState);
const Command kSave("save", "", "saves the game, as it does after a change",
                    [](Driver&, std::string_view) { Store()->Save(); });

}  // namespace
}  // namespace tidemates::driver
