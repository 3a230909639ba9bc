// Drives the competition: counts episodes and spent gems towards its goals, keeps that progress on the device and in
// the entrant's document, registers the player's address, and opens the popup on request.
#pragma once

#include <optional>
#include <string>

#include "core/app/signals.h"
#include "engine/scene/component.h"
#include "online/liveops/user_model.h"
#include "online/raffle/raffle_model.h"

namespace tidemates {

class LiveOpsCampaignService;
class RemoteEventStorage;

namespace LiveOps::Data {

// What the device remembers of the competition.
struct RaffleCampaignSnapshot {
  static void Describe(Schema<RaffleCampaignSnapshot>& schema);

  std::string CampaignId() const { return campaign ? campaign->id : std::string(); }

  Models::UserModel user;
  Currency::VirtualWallet claimedWallet;
  std::optional<Models::LiveOpsCampaign> campaign = Models::LiveOpsCampaign::Create();
  UI::UserInfo stats;
};

}  // namespace LiveOps::Data

class RaffleCampaignService : public Component {
 public:
  using CampaignPtr = LiveOps::Models::CampaignPtr;
  using Snapshot = LiveOps::Data::RaffleCampaignSnapshot;
  using UserModel = LiveOps::Models::UserModel;

  static constexpr std::string_view CampaignType = "competition";

  static void Describe(Schema<RaffleCampaignService>& schema);
  static Ref<RaffleCampaignService> Service();
  static UI::RaffleModel& Model() { return UI::RaffleModel::Shared(); }
  static std::string UserId();

  const CampaignPtr& Campaign() const { return campaign_; }
  void SetCampaign(CampaignPtr campaign) { campaign_ = std::move(campaign); }
  bool IsCampaignValid() const { return LiveOps::Models::LiveOpsCampaign::IsValid(campaign_); }
  // By the device's clock.
  bool IsEventRunning() const { return IsCampaignValid() && campaign_->IsOpenAt(EpochTimestamp::Now()); }
  // Takes the running competition, and starts it if it is new to this run.
  void FetchActiveCampaign();

  // Loads the progress, which another campaign or player resets, and joins. Without a `user_id` it does not join.
  Task<> InitCampaign(std::string user_id, CampaignPtr campaign);
  Task<bool> JoinCampaign(std::string user_id, CampaignPtr campaign);
  void TestInit() { Begin("test"); }

  // Up to the goal's last threshold. Saving is the caller's.
  void AddCurrency(const std::string& currency_id, int count);
  Task<bool> UpdateSnapshotAsync();
  // False when the address is another entrant's. Throws when it could not be stored. The report of the sign-up waits
  // for `SignedUp`, or for a later look at the backend's entry. One runs at a time: another throws at once.
  Task<bool> TryRegisterEmailAsync(std::string user_id, std::string email, std::string fullname,
                                   bool opted_into_marketing);
  // The sign-up's answer has been shown: its report leaves from the frame's commit.
  void SignedUp(const std::string& user_id) const;

  // The tokens that have been shown flying into the home icon, and those that have not.
  int DepositedCount() const;
  void SetDepositedCount(int count);
  int TokensToDeposit() const { return std::max(0, Model().CalcTokensEarned() - DepositedCount()); }
  void DepositTokens(int count) { SetDepositedCount(DepositedCount() + count); }
  void ClearPlayerPrefs();

  int PopupVisits() const { return Model().userInfo.popupVisits; }

  RaffleTab SelectBestTab() const;
  void OpenTermsUrl() const;
  void OpenInfoUrl() const;
  void AmendAnalyticsPayload(Json& payload) const;

  // raffle_snapshots.cpp

  // Copies the model into the snapshot and writes it.
  void SaveLocalSnapshot();
  void LoadLocalSnapshot();
  void DeleteLocalSnapshot();
  void SaveRemoteSnapshot();
  bool LoadRemoteSnapshot();
  void ImportLocalSnapshotIntoModel() { ImportSnapshotIntoModel(localSnapshot_, Model()); }
  static void ImportSnapshotIntoModel(const Snapshot& snapshot, UI::RaffleModel& model);
  // Takes the server's entrant, keeping any balance that is larger here.
  bool TryImportRemoteSnapshot(const UserModel& remote);

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void Begin(const std::string& user_id);
  void OnBeginGame(const BeginGameSignal& signal) { Begin(signal.userId); }
  void OnSignedIn(const std::string& user_id);
  // Than the snapshot's. An unknown player, on either side, is no other.
  bool IsAnotherPlayer(const std::string& user_id) const;
  void OnPopupRequested(const RequestPopupSignal& signal);
  void OnTick();
  void Earn(const std::string& currency_id, int count);
  Ref<RemoteEventStorage> StorageOf(const std::string& campaign_id) const;
  void RecordRemote(UserModel remote);
  void AdoptRemote(const UserModel& remote);
  // What the report of a sign-up waits for: the backend's entry of the user in the campaign.
  static std::string EntryOf(const std::string& campaign_id, const std::string& user_id);
  // The backend's entry of the user is known now: the sign-up's report leaves when it holds an address, and never
  // when it holds none.
  void SettleSignUpReport(const std::string& campaign_id, const UserModel& remote);
  Task<bool> RegisterEmail(std::string user_id, std::string email, std::string fullname, bool opted_into_marketing);

  Ref<LiveOpsCampaignService> liveOpsService_;
  CampaignPtr campaign_;
  // Of the campaign for which `InitCampaign` last began.
  std::string started_id_;
  bool joined_ = false;
  bool uploading_ = false;
  // A registration puts back the details it replaced when it fails, and so would undo another's.
  bool registering_ = false;
  // The entrant as last read from or written to the server.
  UserModel remoteSnapshot_;
  Snapshot localSnapshot_;
  RoutineHandle tick_;
};

}  // namespace tidemates
