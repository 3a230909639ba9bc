// Reads back what the analytics service was told.
#pragma once

#include <vector>

#include "services/stand_in/stand_in.h"

namespace tidemates {

// The parameters of every event of that name, oldest first.
inline std::vector<Json> AnalyticsEvents(std::string_view name) {
  std::vector<Json> events;
  for (const Json& entry : services::Get<services::StandInDesk>().journal.Read()) {
    if (Member(entry, "event") == "analytics.event" && AsText(Member(entry, "name")) == name) {
      events.push_back(Member(entry, "parameters"));
    }
  }
  return events;
}

}  // namespace tidemates
