// Reminders that the device shows while the game is closed. They come from a remote list of
//
//   {"id": "day_1", "title": "...", "text": "...", "time": 86400, "condition": "{gems>=10}", "limit": 3}
//
// where "time" is the seconds after leaving the game, and "limit" how often the reminder may lapse. The reminder
// "out_of_tickets" needs no time: it is due with the next ticket. Platform failures are logged, not thrown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tidemates::LocalNotification {

// Registers the channel and cancels what earlier runs left, once. The operations below call it themselves.
bool Init();
// The push service's channel, which the reminders share.
std::string GetOneSignalChannelId();

// `delay` is in seconds.
void Send(std::int64_t delay, const std::string& title, const std::string& message);
void CancelAllNotifications();
// Stores the ids of the pending notifications.
bool Save();

// Keeps the list, and counts the reminders that have lapsed since they were scheduled.
void LoadRemote(std::string_view json);
// Schedules the reminders that apply to the player now.
void SendLapsedPlayerNotifications();

}  // namespace tidemates::LocalNotification
