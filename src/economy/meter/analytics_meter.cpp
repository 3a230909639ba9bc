// The analytics event of the entertainment meter.
#include "core/app/app.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {

void Analytics::SendEntertainmentMeterUpdated(std::string_view choice_id, std::string_view episode_number,
                                              std::string_view season, std::string_view point,
                                              std::string_view option_id, std::string_view point_reset,
                                              std::string_view episode_reset) {
  // Incomplete: the meter's points for "total_points" and the story player's identifier of `option` for "option_id".
  [[maybe_unused]] const int option = FromJson<int>(option_id);
  ProcessEvent("entertainment_meter", {{"currentStepCount", choice_id},
                                       {"episode_number", episode_number},
                                       {"episode_name", App::GetEpisodeName()},
                                       {"season", season},
                                       {"point", point},
                                       {"total_points", "0"},
                                       {"option_id", "0"},
                                       {"point_reset", point_reset},
                                       {"episode_reset", episode_reset}});
}

}  // namespace tidemates
