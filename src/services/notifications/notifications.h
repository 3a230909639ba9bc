// Local notifications. Channels and the schedule outlast the process.
#pragma once

#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "services/services.h"

namespace tidemates::services {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // From 0, none, to 4, high.
  bool bypass_do_not_disturb = false;
  bool show_badge = false;
  bool lights = false;
  bool vibration = false;
  int lock_screen_visibility = 0;  // -1 secret, 0 private, 1 public.
};

struct Notification {
  std::string title;
  std::string text;
  std::string small_icon;
  std::string large_icon;
  TimePoint fire_time{};
};

// Each throws a `ServiceError` when the platform refuses.
class Notifications : public Service {
 public:
  // All of the application's, those made by other services too.
  virtual std::vector<std::string> ChannelIds() const = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;

  // Gives the platform's id of the notification.
  virtual int Schedule(const Notification& notification, const std::string& channel_id) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace tidemates::services
