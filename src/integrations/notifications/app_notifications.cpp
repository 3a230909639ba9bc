// Chooses between scheduling and cancelling the reminders.
#include "core/app/app.h"
#include "core/state/game.h"
#include "integrations/notifications/local_notification.h"

namespace tidemates {

// Leaving the game schedules the reminders and returning cancels them. With notifications switched
// off, leaving cancels too, so none from earlier stay pending. Standard exceptions end here as a
// log line.
void App::UpdateLocalNotifications(bool paused) {
  try {
    if (paused && Game::Notifications()) return LocalNotification::SendLapsedPlayerNotifications();
    if (paused) Log::Info("<b><color=#00AA00>Notifications</color></b> are disabled!");
    LocalNotification::CancelAllNotifications();
  } catch (const std::exception& error) {
    Log::Error("NOTIFY EXCEPTION:{}", error.what());
  }
}

}  // namespace tidemates
