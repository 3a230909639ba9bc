/*
 * Keeps channels and scheduled notifications in the saved state and, in place of showing them,
 * writes those that fall due to the journal. A routine started by the constructor looks for them
 * about once a second, and both cancelling methods look as well before they remove anything.
 */
#include "services/notifications/stand_in_notifications.h"

#include "engine/async/routines.h"
#include "services/result.h"

namespace tidemates::services {
namespace {

const Decision kPlatform("notifications.platform", {"succeed", "fail"});

// The state's objects, each by id.
constexpr const char* kChannels = "channels";
constexpr const char* kScheduled = "scheduled";

}  // namespace

StandInNotifications::StandInNotifications() : StandIn("notifications") {
  // The other methods index and iterate both entries as objects, so one that is missing or of
  // another type becomes an empty object before the routine starts.
  for (const char* key : {kChannels, kScheduled}) {
    if (!state_[key].is_object()) state_[key] = Json::object();
  }
  StartRoutine(this, CR_Watch());
}

std::vector<std::string> StandInNotifications::ChannelIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, channel] : state_.at(kChannels).items()) ids.push_back(id);
  return ids;
}

void StandInNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (OutcomeOf(kPlatform) == "fail") throw ServiceError(ErrorCode::Unavailable, "Notifications are unavailable");
  const Json details = {{"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", channel.importance},
                        {"bypass_do_not_disturb", channel.bypass_do_not_disturb},
                        {"show_badge", channel.show_badge},
                        {"lights", channel.lights},
                        {"vibration", channel.vibration},
                        {"lock_screen_visibility", channel.lock_screen_visibility}};
  Note("register_channel", details);
  // The exchange yields the former entry, null for a new channel, so registering the same details
  // again saves nothing.
  if (std::exchange(state_[kChannels][channel.id], details) != details) SaveState();
}

int StandInNotifications::Schedule(const Notification& notification, const std::string& channel_id) {
  // The channel has to be registered first, in this launch or an earlier one, since channels are
  // read from the saved state.
  if (OutcomeOf(kPlatform) == "fail" || !state_[kChannels].contains(channel_id)) {
    throw ServiceError(ErrorCode::Refused, "Cannot post on the channel " + channel_id);
  }
  // Ids count up from the last one saved: none gives 1, and 7 gives 8. `CancelAll` leaves
  // `last_id` alone, so new notifications do not reuse the ids of cancelled ones.
  const int id = static_cast<int>(AsInteger(Member(state_, "last_id")).value_or(0)) + 1;
  const Json details = {{"id", id},
                        {"channel", channel_id},
                        {"title", notification.title},
                        {"text", notification.text},
                        {"small_icon", notification.small_icon},
                        {"large_icon", notification.large_icon},
                        {"fire_time", EpochMilliseconds(notification.fire_time)}};
  state_["last_id"] = id;
  state_[kScheduled][std::to_string(id)] = details;
  SaveState();
  Note("schedule", details);
  return id;
}

void StandInNotifications::Cancel(int id) {
  // A notification that fell due since the routine last looked counts as delivered, not as
  // cancelled.
  DeliverDue();
  Note("cancel", {{"id", id}});
  if (state_[kScheduled].erase(std::to_string(id)) > 0) SaveState();
}

void StandInNotifications::CancelAll() {
  DeliverDue();
  Note("cancel_all");
  if (!std::exchange(state_[kScheduled], Json::object()).empty()) SaveState();
}

Routine StandInNotifications::CR_Watch() {
  while (true) {
    DeliverDue();
    co_await WaitRealtime(1s);
  }
}

void StandInNotifications::DeliverDue() {
  // The loop walks a copy because it erases from the original.
  const Json scheduled = state_[kScheduled];
  for (const auto& [id, details] : scheduled.items()) {
    // A time equal to now is due. A missing time reads as 0, long past, so that entry is delivered
    // at once instead of staying forever.
    if (AsInteger(Member(details, "fire_time")).value_or(0) > EpochMilliseconds(DeviceClock().Now())) continue;
    Note("delivered", details);
    state_[kScheduled].erase(id);
    SaveState();
  }
}

}  // namespace tidemates::services
