// The record that the competition's service and screens share, and the sums that turn earned amounts into tokens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/wallet/virtual_wallet.h"
#include "engine/base/event.h"
#include "online/liveops/live_ops_campaign.h"

namespace tidemates::UI {

struct UserInfo {
  static void Describe(Schema<UserInfo>& schema);

  bool HasSkippedSignup() const { return registerSkips > 0; }
  // All but the marketing consent.
  void ClearData() { *this = {.marketingOptIn = marketingOptIn}; }

  int popupVisits = 0;
  // The visits that the player asked for.
  int userVisits = 0;
  int registerSkips = 0;
  bool signedUp = false;
  std::string email;
  std::string fullname;
  bool marketingOptIn = false;
  bool hasSeenPromoScreen = false;
};

// It lives in memory: whoever changes it calls `Save`, and the service writes its snapshot.
class RaffleModel {
 public:
  using Goal = LiveOps::Models::LiveOpsGoal;
  using Goals = std::vector<Goal>;

  struct Constants {
    static constexpr char Gems[] = "GEMS";
    static constexpr char Episodes[] = "EPISODES";
    static constexpr char Tokens[] = "TOKENS";
  };

  static RaffleModel& Shared();

  // Rewards summed by their currency: of all tiers, or of those that `wallet` has reached.
  static Currency::VirtualWallet CalcAllRewards(const Goals& goals);
  static Currency::VirtualWallet CalcEarnedRewards(Currency::VirtualWallet& wallet, const Goals& goals);
  static std::int64_t CalcMaxTokens(const Goals& goals);
  static int CalcTokensEarned(Currency::VirtualWallet& wallet, const Goals& goals);

  int CalcTokensEarned() { return CalcTokensEarned(earnedWallet, goals); }
  // False without goals.
  bool HasCompletedGoals();
  // The first goal in that currency.
  std::optional<Goal> FindGoal(std::string_view currency) const;

  const Currency::VirtualWallet& Wallet() const { return earnedWallet; }
  void SetWallet(const Currency::VirtualWallet& wallet) { earnedWallet = wallet.Copy(); }
  void CreateWallet();
  const std::optional<EpochTimestamp>& EndTime() const { return endTime; }
  void Save() const { SaveRequested.Raise(); }

  std::string eventId;
  std::optional<EpochTimestamp> startTime;
  std::optional<EpochTimestamp> endTime;
  Goals goals;
  Currency::VirtualWallet earnedWallet;
  // The amounts that the progress view has already shown.
  Currency::VirtualWallet claimedWallet;
  UserInfo userInfo;
  Event<> SaveRequested;
};

}  // namespace tidemates::UI
