/*
 * Schedules reminders from a remote JSON list when the player leaves, and later counts the ones
 * that came due. LoadRemote keeps the text and does the counting, using the time and the ids that
 * the last scheduling left in the preferences. SendLapsedPlayerNotifications reads the same text,
 * cancels what is pending, sends what applies, and stores a new time and new ids. The operations
 * that touch the device go through Init first, which sets up the channel once.
 */
#include "integrations/notifications/local_notification.h"

#include <algorithm>

#include "core/app/constants.h"
#include "core/time/network_time.h"
#include "economy/counters/lives_mark.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/rules/business_rules.h"
#include "services/notifications/notifications.h"

namespace tidemates::LocalNotification {
namespace {

constexpr char kDefaultChannel[] = "onesignal_default_channel";
constexpr char kScheduledAtKey[] = "notifications_ts";
// The ids that were scheduled then and have not been counted yet, each followed by a comma.
constexpr char kQueuedKey[] = "notifications_queued";
// A hundred years, 3,153,600,000 seconds. The product does not fit 32 bits, hence the LL. Send
// clamps to it so that a huge remote number cannot overflow the fire time.
constexpr std::int64_t kLongestDelay = 100LL * 365 * 24 * 3600;

struct Reminder {
  // The reminder "day_1" is counted under "count_day_1", so a changed id starts again from zero.
  std::string CounterKey() const { return "count_" + id; }

  std::string id, title, text, condition;
  std::int64_t time = 0;
  std::int64_t limit = 0;
};

bool is_initialized = false;
std::string channel_id = kDefaultChannel;
// The device's ids of pending notifications. Save mirrors them in the preferences so that the next
// run can cancel them.
std::vector<int> stored_notifications;
std::string notifications_json;

services::Notifications& Device() { return services::Get<services::Notifications>(); }

std::vector<int> ReadStoredIds() {
  if (!Prefs::HasKey(Constants::PREFS_LOCAL_NOTIFICATIONS)) return {};
  const std::optional<Json> stored = TryParseJson(Prefs::GetString(Constants::PREFS_LOCAL_NOTIFICATIONS));
  if (!stored) {
    Log::Warning("The list of pending notifications cannot be read");
    return {};
  }
  std::vector<int> ids;
  for (const Json& item : Member(*stored, "items")) {
    if (const auto id = AsInteger(item)) ids.push_back(static_cast<int>(*id));
  }
  return ids;
}

// None unless the remote text is a list.
std::optional<std::vector<Reminder>> ReadReminders() {
  const std::optional<Json> list = TryParseJson(notifications_json);
  if (!list || !list->is_array()) return std::nullopt;
  std::vector<Reminder> reminders;
  for (const Json& entry : *list) {
    // A missing field becomes an empty text or 0 and does not reject the entry; DelayOf decides
    // what is complete enough.
    const auto text = [&](std::string_view key) { return AsText(Member(entry, key)).value_or(""); };
    const auto number = [&](std::string_view key) { return AsInteger(Member(entry, key)).value_or(0); };
    reminders.push_back({text("id"), text("title"), text("text"), text("condition"), number("time"), number("limit")});
  }
  return reminders;
}

// 0 or less for a reminder that is not to be scheduled.
std::int64_t DelayOf(const Reminder& reminder) {
  if (!reminder.condition.empty() && !BusinessRules::CheckCondition(reminder.condition)) return 0;
  // With a limit of 3, counts of 0 to 2 pass and 3 stops the reminder. A limit of 0 means no cap.
  if (reminder.limit > 0 && Prefs::GetInt(reminder.CounterKey()) >= reminder.limit) return 0;
  const bool complete = !reminder.id.empty() && !reminder.title.empty() && !reminder.text.empty();
  if (reminder.time > 0 && complete) return reminder.time;
  // Reached when the time or one of the texts is missing. Only this id has a delay of its own to
  // fall back on.
  return reminder.id == "out_of_tickets" ? LivesMark::GetTimeLeftForLivesRefill() : 0;
}

void StoreQueued(const std::vector<std::string>& ids) {
  // "day_1" and "day_2" are stored as "day_1,day_2,". The reader drops the empty part after the
  // last comma.
  Prefs::SetString(kQueuedKey, ids.empty() ? "" : Join(ids, ",") + ',');
  Prefs::Save();
}

void processLapsedPlayerNotifications() {
  const std::optional<std::vector<Reminder>> reminders = ReadReminders();
  const std::string stamp = Prefs::GetString(kScheduledAtKey);
  if (!reminders || stamp.empty()) return;
  const std::optional<std::int64_t> scheduled_at = ParseInt64(stamp);
  if (!scheduled_at) {
    return Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_NOTIFICATIONS");
  }
  if (*scheduled_at == 0) return;

  const std::int64_t elapsed = NetworkTime::NowTS() - *scheduled_at;
  std::vector<std::string> queued = Split(Prefs::GetString(kQueuedKey), ',', EmptyParts::Drop);
  for (const Reminder& reminder : *reminders) {
    const bool lapsed = reminder.time > 0 && elapsed >= reminder.time;
    // The order of the tests matters: std::erase comes last, so a reminder that has not lapsed
    // stays queued. It returns how many ids it removed, and 0 means already counted or never
    // scheduled, so a second LoadRemote does not count a reminder twice.
    if (!lapsed || reminder.limit <= 0 || std::erase(queued, reminder.id) == 0) continue;
    Prefs::SetInt(reminder.CounterKey(), Prefs::GetInt(reminder.CounterKey()) + 1);
    // Stored inside the loop, so each raised counter is saved together with the removal of its id.
    StoreQueued(queued);
  }
}

}  // namespace

bool Init() {
  if (is_initialized) return true;
  try {
    // Must come before the cancelling below, which saves the list afterwards and would otherwise
    // overwrite the ids of the earlier run.
    stored_notifications = ReadStoredIds();
    channel_id = GetOneSignalChannelId();
    Log::Info("OneSignal Channel ID: {}", channel_id);
    Device().RegisterChannel(
        {.id = channel_id, .name = "Highward", .description = "Highward Notifications", .importance = 4});
  } catch (const std::exception& error) {
    Log::Warning("[E] Unable to create Channel {}", error.what());
    return false;
  }
  // Set before CancelAllNotifications, which calls Init itself and would recurse without end.
  // After an exception above it stays false, and the next operation tries again.
  is_initialized = true;
  CancelAllNotifications();
  return true;
}

std::string GetOneSignalChannelId() {
  // The first id that contains "onesignal" wins. If there is none, Init registers the default id.
  for (const std::string& id : Device().ChannelIds()) {
    if (!Contains(id, "onesignal")) continue;
    Log::Info("Found OneSignal Channel: {}", id);
    return id;
  }
  return kDefaultChannel;
}

void Send(std::int64_t delay, const std::string& title, const std::string& message) {
  if (!Init()) return;
  const services::Notification notification{
      .title = title,
      .text = message,
      .small_icon = "notify_icon_small",
      .large_icon = "notify_icon_big",
      .fire_time = DeviceClock().Now() + std::chrono::seconds(std::clamp<std::int64_t>(delay, 0, kLongestDelay))};
  try {
    stored_notifications.push_back(Device().Schedule(notification, channel_id));
    // Saved after each notification, so a run that ends abruptly still leaves the ids to cancel.
    Save();
  } catch (const std::exception& error) {
    Log::Warning("[E] <b><color=#00AA00>Notifications</color></b> Unable to send notification:{}\n{}", title,
                 error.what());
  }
}

void CancelAllNotifications() {
  if (!Init()) return;
  try {
    Device().CancelAll();
    for (const int id : stored_notifications) Device().Cancel(id);
    // Reached only if the cancelling did not throw; otherwise the ids are kept for another
    // attempt.
    stored_notifications.clear();
    Save();
  } catch (const std::exception& error) {
    Log::Warning("Error cancelling all local notification: {}", error.what());
  }
}

bool Save() {
  if (!Init()) return false;
  Prefs::SetString(Constants::PREFS_LOCAL_NOTIFICATIONS, DumpJson({{"items", stored_notifications}}));
  Prefs::Save();
  return true;
}

void LoadRemote(std::string_view json) {
  // Stored first, because the counting reads the list from this variable.
  notifications_json = json;
  processLapsedPlayerNotifications();
}

void SendLapsedPlayerNotifications() {
  // Until a list has arrived, pending reminders are left alone.
  if (notifications_json.empty()) return;
  const std::optional<std::vector<Reminder>> reminders = ReadReminders();
  if (!reminders) return Log::Info("Lapsed Notifications is not a valid JSON array");

  // A pause that is followed by a quit comes here twice.
  CancelAllNotifications();
  std::vector<std::string> queued;
  for (const Reminder& reminder : *reminders) {
    const std::int64_t delay = DelayOf(reminder);
    if (delay <= 0) continue;
    Send(delay, reminder.title, reminder.text);
    queued.push_back(reminder.id);
  }
  // Elapsed time is measured from this stamp, and both ends use network time. The ids stored next
  // belong to this stamp.
  Prefs::SetString(kScheduledAtKey, std::to_string(NetworkTime::NowTS()));
  StoreQueued(queued);
  Prefs::Flush();
}

}  // namespace tidemates::LocalNotification
