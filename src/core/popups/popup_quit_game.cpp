/*
 * Shows the quit question: the quit button runs the caller's action, and every other id, stay and
 * close included, ends the popup through Done.
 */
#include "core/popups/popup_quit_game.h"

#include "core/popups/popup_manager.h"
#include "core/util/extensions.h"

namespace tidemates {

REGISTER_COMPONENT(PopupQuitGame);

void PopupQuitGame::Show(Action on_quit) {
  const auto popup = PopupManager::Create<PopupQuitGame>("PopupQuitGame");
  if (!popup) return;
  popup->onQuit_ = std::move(on_quit);
  PopupManager::Instance()->Show(popup);
}

void PopupQuitGame::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "quit") {
    ActionExtensions::SafeInvoke(onQuit_);
  } else {
    Done();
  }
}

}  // namespace tidemates
