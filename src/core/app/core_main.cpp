#include "core/app/core_main.h"

#include "core/app/app.h"
#include "engine/platform/platform.h"

namespace tidemates {

REGISTER_COMPONENT(CoreMain);

void CoreMain::OnCreated() { KeepAcrossScenes(Object()); }

void CoreMain::OnApplicationPause(bool paused) { App::UpdateLocalNotifications(paused); }

void CoreMain::OnApplicationQuit() {
  // A quit that the game asked for has saved already, or must not: the player's data may just have been deleted.
  if (!Platform::Current().QuitRequested()) App::ExitGame();
}

}  // namespace tidemates
