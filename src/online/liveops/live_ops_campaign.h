// A time-boxed campaign, as the operators write it into the remote configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/time/epoch_timestamp.h"
#include "engine/base/schema.h"

namespace tidemates {
namespace LiveOps::Models {

// The most that one tier of a campaign rewards.
inline constexpr std::int64_t kMostOfATier = 1000;

struct LiveOpsReward {
  static void Describe(Schema<LiveOpsReward>& schema);

  std::string currency;
  std::int64_t amount = 0;
};

struct LiveOpsRewardTier {
  static void Describe(Schema<LiveOpsRewardTier>& schema);

  // The amount of the goal's currency that reaches the tier.
  int threshold = 0;
  std::vector<LiveOpsReward> rewards;
};

struct LiveOpsGoal {
  static void Describe(Schema<LiveOpsGoal>& schema);

  // The last tier's threshold; 0 without tiers.
  std::int64_t MaxThreshold() const { return rewardTiers.empty() ? 0 : rewardTiers.back().threshold; }
  // The first tier whose threshold is at least `current`, or null.
  const LiveOpsRewardTier* FindTier(std::int64_t current) const;

  std::string currency;
  // By rising threshold.
  std::vector<LiveOpsRewardTier> rewardTiers;
};

struct LiveOpsCampaign {
  static void Describe(Schema<LiveOpsCampaign>& schema);

  static LiveOpsCampaign Create() { return {}; }
  static bool IsValid(const std::shared_ptr<const LiveOpsCampaign>& campaign);
  bool IsOpenAt(EpochTimestamp now) const { return EpochTimestamp::IsInRange(now, startTime, endTime); }

  std::string id;
  std::string type;
  EpochTimestamp startTime{0};
  EpochTimestamp endTime{0};
  std::vector<LiveOpsGoal> goals;
};

// A campaign never changes: a new remote record brings new ones.
using CampaignPtr = std::shared_ptr<const LiveOpsCampaign>;

}  // namespace LiveOps::Models

// Also writes "MaxThreshold", which readers ignore.
template <>
struct Codec<LiveOps::Models::LiveOpsGoal> {
  static void Read(const Json& json, LiveOps::Models::LiveOpsGoal& goal, const ReadContext& context);
  static Json Write(const LiveOps::Models::LiveOpsGoal& goal);
};

}  // namespace tidemates
