// Local notifications that are delivered to the journal.
#pragma once

#include "services/notifications/notifications.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

// What fell due while the game was closed is delivered at the next launch, before the game can cancel it.
class StandInNotifications final : public Notifications, private StandIn {
 public:
  StandInNotifications();

  std::vector<std::string> ChannelIds() const override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const Notification& notification, const std::string& channel_id) override;
  void Cancel(int id) override;
  void CancelAll() override;

 private:
  Routine CR_Watch();
  void DeliverDue();
};

}  // namespace tidemates::services
