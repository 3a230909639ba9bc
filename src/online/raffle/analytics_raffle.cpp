// What every analytics event of the competition says about it.
#include "integrations/analytics/analytics.h"

namespace tidemates {

Json Analytics::CreateCompetitionPayload() {
  // Incomplete: the running competition fills in "registered", "campaignId", "p_gems", "p_episodes" and "p_tokens".
  return Json::object();
}

}  // namespace tidemates
