// What every analytics event of the competition says about it.
#include "integrations/analytics/analytics.h"
#include "online/raffle/raffle_campaign_service.h"

namespace tidemates {

Json Analytics::CreateCompetitionPayload() {
  Json payload = Json::object();
  if (const auto service = RaffleCampaignService::Service()) service->AmendAnalyticsPayload(payload);
  return payload;
}

}  // namespace tidemates
