// Opens the popups to which no path of the game leads, so that a script can look at them.

#include <map>

#include "core/app/app.h"
#include "core/popups/popup_alert.h"
#include "core/popups/popup_quit_game.h"
#include "driver/driver.h"
#include "economy/rewards/popup_chest.h"
#include "economy/rewards/popup_episode_rewards.h"

namespace tidemates::driver {
namespace {

void Open(Driver&, std::string_view name) {
  static const std::map<std::string_view, void (*)()> kPopups = {
      {"alert", [] { PopupAlert::ShowLiteral(App::T("error"), App::T("process_error")); }},
      {"chest", [] { PopupChest::Show(std::string(App::Book()), {}); }},
      {"quit", [] { PopupQuitGame::Show({}); }},
      {"rewards", [] { PopupEpisodeRewards::Show(5, {}); }},
  };
  const auto popup = kPopups.find(name);
  if (popup == kPopups.end()) throw ScriptError(fmt::format("There is no popup '{}'", name));
  popup->second();
}

const Command kPopup("popup", "alert|chest|quit|rewards", "opens a popup that the game never opens by itself", &Open);

}  // namespace
}  // namespace tidemates::driver
