#include "core/app/core_main.h"

#include "core/app/app.h"

namespace tidemates {

REGISTER_COMPONENT(CoreMain);

void CoreMain::OnCreated() { KeepAcrossScenes(Object()); }

void CoreMain::OnApplicationPause(bool paused) { App::UpdateLocalNotifications(paused); }

void CoreMain::OnApplicationQuit() { App::ExitGame(); }

}  // namespace tidemates
