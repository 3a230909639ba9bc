// Chooses between scheduling and cancelling the reminders.
#include "core/app/app.h"

namespace tidemates {

// Incomplete: schedules and cancels nothing.
void App::UpdateLocalNotifications(bool /*paused*/) {}

}  // namespace tidemates
