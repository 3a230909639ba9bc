// The analytics event of the entertainment meter.
#include "core/app/app.h"
#include "economy/meter/entertainment_ui_handler.h"
#include "integrations/analytics/analytics.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {

// The total is read from the live meter and not passed in, so the caller must set the new points
// first: a meter at 4 that gains 2 sends "point" 2 and "total_points" 6. Without a meter the total
// goes out as 0.
void Analytics::SendEntertainmentMeterUpdated(std::string_view choice_id, std::string_view episode_number,
                                              std::string_view season, std::string_view point,
                                              std::string_view option_id, std::string_view point_reset,
                                              std::string_view episode_reset) {
  // Parsed before the story is looked up, so the text must hold a number even when there is no
  // story; the meter passes "0" then, and "0" is also what is sent.
  const int option = FromJson<int>(option_id);
  const auto meter = EntertainmentUIHandler::instance;
  const auto story = NarrativeCanvas::GetInstance();
  ProcessEvent("entertainment_meter", {{"currentStepCount", choice_id},
                                       {"episode_number", episode_number},
                                       {"episode_name", App::GetEpisodeName()},
                                       {"season", season},
                                       {"point", point},
                                       {"total_points", std::to_string(meter ? meter->GetEntertainmentPoints() : 0)},
                                       {"option_id", story ? story->ChoiceIdentifier(option) : "0"},
                                       {"point_reset", point_reset},
                                       {"episode_reset", episode_reset}});
}

}  // namespace tidemates
