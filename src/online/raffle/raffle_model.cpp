/*
 * Adds up the rewards of goal tiers by currency, and derives from them the tokens earned, the most
 * that can be earned, and whether the goals are complete. Tokens are worked out anew at each call
 * from the wallet's balances and the tiers' thresholds.
 */
#include "online/raffle/raffle_model.h"

namespace tidemates::UI {
namespace {

using Currency::VirtualWallet;

void AddRewards(const LiveOps::Models::LiveOpsRewardTier& tier, VirtualWallet& sum) {
  for (const auto& reward : tier.rewards) sum.Add(reward.currency, reward.amount);
}

}  // namespace

void UserInfo::Describe(Schema<UserInfo>& schema) {
  schema.Field("popupVisits", &UserInfo::popupVisits);
  schema.Field("userVisits", &UserInfo::userVisits);
  schema.Field("registerSkips", &UserInfo::registerSkips);
  schema.Field("signedUp", &UserInfo::signedUp);
  schema.Field("email", &UserInfo::email);
  schema.Field("fullname", &UserInfo::fullname);
  schema.Field("marketingOptIn", &UserInfo::marketingOptIn);
  schema.Field("hasSeenPromoScreen", &UserInfo::hasSeenPromoScreen);
}

RaffleModel& RaffleModel::Shared() {
  // Built at the first call and shared by the whole process from then on.
  static RaffleModel model;
  return model;
}

VirtualWallet RaffleModel::CalcAllRewards(const Goals& goals) {
  VirtualWallet sum;
  for (const Goal& goal : goals) {
    for (const auto& tier : goal.rewardTiers) AddRewards(tier, sum);
  }
  return sum;
}

VirtualWallet RaffleModel::CalcEarnedRewards(VirtualWallet& wallet, const Goals& goals) {
  VirtualWallet sum;
  for (const Goal& goal : goals) {
    const std::int64_t balance = wallet.GetBalance(goal.currency);
    for (const auto& tier : goal.rewardTiers) {
      // Every tier reached pays, not just the highest. With tiers at 10, 20 and 30 that pay 1, 2
      // and 3 tokens, a balance of 20 earns 1 + 2 = 3.
      if (tier.threshold <= balance) AddRewards(tier, sum);
    }
  }
  return sum;
}

std::int64_t RaffleModel::CalcMaxTokens(const Goals& goals) {
  return CalcAllRewards(goals).GetBalance(Constants::Tokens);
}

int RaffleModel::CalcTokensEarned(VirtualWallet& wallet, const Goals& goals) {
  const std::int64_t earned = CalcEarnedRewards(wallet, goals).GetBalance(Constants::Tokens);
  return static_cast<int>(std::min(earned, CalcMaxTokens(goals)));
}

bool RaffleModel::HasCompletedGoals() {
  // `all_of` is true for an empty range, so a model without goals needs its own test. For the same
  // reason a goal without tiers counts as complete.
  return !goals.empty() && std::ranges::all_of(goals, [this](const Goal& goal) {
    const std::int64_t balance = earnedWallet.GetBalance(goal.currency);
    return std::ranges::all_of(goal.rewardTiers, [&](const auto& tier) { return tier.threshold <= balance; });
  });
}

std::optional<RaffleModel::Goal> RaffleModel::FindGoal(std::string_view currency) const {
  // Hands out a copy, so changing the result does not change the model's goal.
  const auto goal = std::ranges::find(goals, currency, &Goal::currency);
  return goal == goals.end() ? std::nullopt : std::optional(*goal);
}

void RaffleModel::CreateWallet() {
  for (const char* currency : {Constants::Gems, Constants::Episodes, Constants::Tokens}) {
    earnedWallet.InitializeCurrency(currency, 0);
  }
}

}  // namespace tidemates::UI
