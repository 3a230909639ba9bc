// Reminders that the device shows while the game is closed.
#pragma once

// Incomplete: registers no channel.
namespace tidemates::LocalNotification {

inline void Init() {}

}  // namespace tidemates::LocalNotification
