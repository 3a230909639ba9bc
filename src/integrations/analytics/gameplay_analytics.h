// Turns the story player's choice messages into analytics events, for as long as it exists.
#pragma once

#include "integrations/analytics/message_broker.h"

namespace tidemates::KestrelleAnalytics {

class GameplayAnalytics final : public Kestrelle::Comms::ISubscriber {
 public:
  GameplayAnalytics();
  ~GameplayAnalytics() override;

  bool Receive(const Kestrelle::Comms::Message& message) override;
};

}  // namespace tidemates::KestrelleAnalytics
