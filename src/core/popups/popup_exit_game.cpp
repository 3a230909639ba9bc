/*
 * Shows the exit question and answers its buttons: close and resume both end the popup through
 * Done, while exit leaves the game without closing the popup first.
 */
#include "core/popups/popup_exit_game.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"

namespace tidemates {

REGISTER_COMPONENT(PopupExitGame);

void PopupExitGame::Show(std::string_view) {
  if (const Ref<Popup> popup = PopupManager::CreatePopupFromName("PopupExitGame"))
    PopupManager::Instance()->Show(popup);
}

void PopupExitGame::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "close" || key == "resume") {
    Done();
  } else if (key == "exit") {
    App::ExitGame();
  }
}

}  // namespace tidemates
