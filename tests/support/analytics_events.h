// Reads back what the analytics service was told.
#pragma once

#include <vector>

#include "engine/base/files.h"
#include "services/stand_in/stand_in.h"

namespace tidemates {

// The parameters of every event of that name, oldest first. Events leave once the frame's commit is on disk, so this
// ends the frame first.
inline std::vector<Json> AnalyticsEvents(std::string_view name) {
  FileCommit::EndFrame();
  std::vector<Json> events;
  for (const Json& entry : services::Get<services::StandInDesk>().journal.Read()) {
    if (Member(entry, "event") == "analytics.event" && AsText(Member(entry, "name")) == name) {
      events.push_back(Member(entry, "parameters"));
    }
  }
  return events;
}

}  // namespace tidemates
