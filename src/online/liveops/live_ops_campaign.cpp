/*
 * Maps campaigns, goals, tiers and rewards to and from JSON and answers small questions about
 * them. The schemas name the fields, and a goal has its own codec, which adds a derived value when
 * it is written.
 */
#include "online/liveops/live_ops_campaign.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates {
namespace LiveOps::Models {

void LiveOpsReward::Describe(Schema<LiveOpsReward>& schema) {
  schema.Field("currency", &LiveOpsReward::currency);
  schema.Field("amount", &LiveOpsReward::amount);
}

void LiveOpsRewardTier::Describe(Schema<LiveOpsRewardTier>& schema) {
  schema.Field("threshold", &LiveOpsRewardTier::threshold);
  schema.Field("rewards", &LiveOpsRewardTier::rewards);
}

void LiveOpsGoal::Describe(Schema<LiveOpsGoal>& schema) {
  schema.Field("currency", &LiveOpsGoal::currency);
  schema.Field("tiers", &LiveOpsGoal::rewardTiers);
}

// With thresholds 10, 50 and 100, a `current` of 10 gives the first tier, 11 the second and 101
// null. The pointer leads into `rewardTiers` and is good only as long as that list is unchanged.
const LiveOpsRewardTier* LiveOpsGoal::FindTier(std::int64_t current) const {
  const auto tier = std::ranges::find_if(rewardTiers, [&](const auto& any) { return any.threshold >= current; });
  return tier == rewardTiers.end() ? nullptr : &*tier;
}

void LiveOpsCampaign::Describe(Schema<LiveOpsCampaign>& schema) {
  schema.Field("id", &LiveOpsCampaign::id);
  schema.Field("type", &LiveOpsCampaign::type);
  schema.Field("start_time", &LiveOpsCampaign::startTime);
  schema.Field("end_time", &LiveOpsCampaign::endTime);
  schema.Field("goals", &LiveOpsCampaign::goals);
}

bool LiveOpsCampaign::IsValid(const CampaignPtr& campaign) { return campaign && !IsBlank(campaign->id); }

}  // namespace LiveOps::Models

using LiveOps::Models::LiveOpsGoal;

void Codec<LiveOpsGoal>::Read(const Json& json, LiveOpsGoal& goal, const ReadContext& context) {
  TypeOf<LiveOpsGoal>().Read(json, &goal, context);
}

Json Codec<LiveOpsGoal>::Write(const LiveOpsGoal& goal) {
  Json json = TypeOf<LiveOpsGoal>().Write(&goal);
  // Taken from the last tier, so it is the highest only because thresholds rise. The schema has no
  // such field, so reading a goal does not bring it back.
  json["MaxThreshold"] = goal.MaxThreshold();
  return json;
}

}  // namespace tidemates
